// Lower case through the C library's Unicode tables, which the "C.UTF-8" locale carries
// whatever locale the process runs in. A C library without that locale lowers ASCII only.

#include <locale.h>
#include <wctype.h>

#include <memory>
#include <type_traits>

#include "lower_case.h"

namespace renzoku {
namespace {

struct LocaleFree {
  void operator()(std::remove_pointer_t<locale_t>* locale) const { freelocale(locale); }
};

}  // namespace

std::u16string LowerCase(std::u16string_view text) {
  const std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleFree> unicode(
      newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{}));
  std::u16string lower;
  lower.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                      text[i + 1] < 0xE000;
    if (pair) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (unicode) {
      c = static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), unicode.get()));
    } else if (c >= U'A' && c <= U'Z') {
      c += U'a' - U'A';
    }
    if (c >= 0x10000) {
      lower += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      lower += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      lower += static_cast<char16_t>(c);
    }
  }
  return lower;
}

}  // namespace renzoku
