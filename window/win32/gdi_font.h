#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>

#include "form_layout.h"

namespace renzoku::win32 {

struct FontDeleter {
  void operator()(HFONT font) const { DeleteObject(font); }
};
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// The font at `dpi`; a face the system lacks gets the nearest one the system has.
inline Font MakeFont(const FontChoice& choice, UINT dpi) {
  const std::wstring face(choice.face.begin(), choice.face.end());
  return Font(CreateFontW(-MulDiv(choice.pixels, static_cast<int>(dpi), 96), 0, 0, 0, FW_NORMAL,
                          FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                          face.c_str()));
}

}  // namespace renzoku::win32
