/*
 * Turns UTF-16 text, relative file names and numbers into pieces of an HTML page, appended to the
 * caller's string. Text and names are walked unit by unit, and a surrogate pair is joined into one
 * code point before it is encoded. Bad input is treated differently: text gets U+FFFD in place of
 * a lone surrogate, while a name holding one is refused whole.
 */
#include "review/html_text.h"

#include <charconv>
#include <cmath>

#include "text/utf8_append.h"

namespace renzoku {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

void AppendEscaped(std::string& page, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    switch (c) {
      case u'&':
        page += "&amp;";
        continue;
      case u'<':
        page += "&lt;";
        continue;
      case u'>':
        page += "&gt;";
        continue;
      case u'"':
        page += "&quot;";
        continue;
      case u'\'':
        page += "&#39;";
        continue;
      case u'\t':
        page += ' ';
        continue;
      default:
        break;
    }
    // Tab was handled above, so line breaks are among the controls replaced here.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
      AppendUtf8(page, kReplacement);
    } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      AppendUtf8(page, 0x10000 + ((char32_t{c} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      AppendUtf8(page, kReplacement);
    } else {
      AppendUtf8(page, c);
    }
  }
}

// The address is built apart from the page, so a refused name leaves the page unchanged. An empty
// name and a leading, trailing or doubled slash are refused, as each makes an empty part.
bool AppendRelativeUrl(std::string& page, std::u16string_view name) {
  std::string address;
  std::size_t part_start = 0;
  const auto part_ends = [&]() {
    const std::string_view part = std::string_view(address).substr(part_start);
    // Each dot is kept as it is, so that "%2E%2E" can never stand for "..": a browser
    // reads the two alike.
    return !part.empty() && part != "." && part != "..";
  };
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (c == u'/' || c == u'\\') {
      if (!part_ends()) return false;
      address += '/';
      part_start = address.size();
      continue;
    }
    // A colon further on is percent-encoded below as %3A.
    if (c == u':' && i == 1) return false;  // a drive, as in "C:"
    char32_t code = c;
    if (IsHighSurrogate(c) && i + 1 < name.size() && IsLowSurrogate(name[i + 1])) {
      code = 0x10000 + ((char32_t{c} - 0xD800) << 10) + (name[i + 1] - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      return false;
    }
    const bool unreserved = (code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z') ||
                            (code >= u'0' && code <= u'9') || code == u'-' || code == u'.' ||
                            code == u'_' || code == u'~';
    if (unreserved) {
      address += static_cast<char>(code);
      continue;
    }
    // Escapes go byte by byte over the UTF-8 form: U+00E9 becomes %C3%A9.
    std::string bytes;
    AppendUtf8(bytes, code);
    for (const char byte : bytes) {
      constexpr char kHex[] = "0123456789ABCDEF";
      const auto value = static_cast<unsigned char>(byte);
      address += '%';
      address += kHex[value >> 4];
      address += kHex[value & 0xF];
    }
  }
  if (!part_ends()) return false;
  page += address;
  return true;
}

// Keeps at most one decimal: 2.54 gives "2.5" and 3.04 gives "3".
void AppendNumber(std::string& page, double value) {
  const double tenths = std::round(value * 10.0);
  // Far beyond anything drawn, and not a number at all, both read as 0 rather than as
  // text no page expects.
  if (!std::isfinite(tenths) || std::fabs(tenths) > 1e15) {
    page += '0';
    return;
  }
  auto whole = static_cast<long long>(tenths);
  // The sign is written apart because whole / 10 would lose it: -0.3 is -3 tenths, and -3 / 10 is
  // 0. A value that rounds to zero gets no minus.
  if (whole < 0) {
    page += '-';
    whole = -whole;
  }
  char digits[24];
  page.append(digits, std::to_chars(digits, digits + sizeof digits, whole / 10).ptr);
  if (whole % 10 != 0) {
    page += '.';
    page += static_cast<char>('0' + whole % 10);
  }
}

}  // namespace renzoku
