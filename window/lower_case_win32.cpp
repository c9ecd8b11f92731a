// Lower case through user32, as every Windows program sees it.

#include <windows.h>

#include "lower_case.h"

namespace renzoku {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 text is UTF-16");

std::u16string LowerCase(std::u16string_view text) {
  std::u16string lower(text);
  if (!lower.empty()) {
    CharLowerBuffW(reinterpret_cast<wchar_t*>(lower.data()), static_cast<DWORD>(lower.size()));
  }
  return lower;
}

}  // namespace renzoku
