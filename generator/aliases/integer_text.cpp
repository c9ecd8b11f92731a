/*
 * Turns typed text into numbers at two levels of strictness. The strict reader strips spaces and a
 * sign, picks a base from the prefix, then accumulates digits in unsigned types and throws at the
 * first bad one. The lenient reader tries it first, so hexadecimal works there too, and scans for
 * a decimal only after a failure.
 */
#include "aliases/integer_text.h"

#include <charconv>
#include <cmath>
#include <string>

#include "messages.h"

namespace renzoku {
namespace {

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

std::int32_t ParseInteger(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;

  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';

  const auto rest = text.substr(i);
  std::size_t digits_start = 0;
  bool hex = false;
  if (!rest.empty() && (rest[0] == u'$' || rest[0] == u'x' || rest[0] == u'X')) {
    hex = true;
    digits_start = 1;
  } else if (rest.size() >= 2 && rest[0] == u'0' && (rest[1] == u'x' || rest[1] == u'X')) {
    hex = true;
    digits_start = 2;
  }
  const auto digits = rest.substr(digits_start);
  // Catches empty text, a lone sign and a bare prefix such as "0x".
  if (digits.empty()) throw IntegerFailure(text);

  if (hex) {
    // Up to 8 significant digits, read as a 32-bit two's-complement pattern.
    std::uint32_t value = 0;
    int significant = 0;
    for (char16_t c : digits) {
      const int digit = HexDigit(c);
      if (digit < 0) throw IntegerFailure(text);
      // Leading zeros are not counted, so "$00000000FF" still gives 255.
      if (significant > 0 || digit != 0) ++significant;
      if (significant > 8) throw IntegerFailure(text);
      value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    // Unsigned negation wraps: "-$1" becomes 0xFFFFFFFF, which is -1.
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
  }

  // Decimal: the magnitude may reach 2^31 only for a negative number; no wrap-around.
  const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  std::uint64_t magnitude = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') throw IntegerFailure(text);
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - u'0');
    // Checking after every digit keeps the magnitude small enough that the next multiplication by
    // ten cannot overflow 64 bits.
    if (magnitude > limit) throw IntegerFailure(text);
  }
  const auto pattern = static_cast<std::uint32_t>(magnitude);
  return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
}

double LeadingNumber(std::u16string_view text) {
  try {
    return ParseInteger(text);
  } catch (const Failure&) {
  }
  std::string ascii;
  for (const char16_t c : text) {
    if (c > 0x7F) break;
    ascii += static_cast<char>(c);
  }
  const std::size_t first = ascii.find_first_not_of(' ');
  if (first == std::string::npos) return 0.0;
  const char* begin = ascii.data() + first;
  // std::from_chars accepts a minus sign but no plus.
  if (*begin == '+') ++begin;
  double value = 0.0;
  // Stops at the first character that does not fit, so "80ms" gives 80; with no number at all,
  // value stays 0.
  std::from_chars(begin, ascii.data() + ascii.size(), value, std::chars_format::fixed);
  // "nan" and "inf" read as numbers; nothing can be drawn at them.
  return std::isfinite(value) ? value : 0.0;
}

}  // namespace renzoku
