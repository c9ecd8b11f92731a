#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string_view>

#include "control_ids.h"
#include "main_window.h"

// What the window is made of, at 96 dpi: its size, caption, fonts and controls in tab
// order. The window scales all of it to the display's dpi.
namespace renzoku::win32 {

inline constexpr SIZE kClientSize{659, 201};

struct FontChoice {
  const wchar_t* face;
  int pixels;  // the height of the characters, not of the cell
};
inline constexpr FontChoice kFormFont{L"MS Sans Serif", 11};
inline constexpr FontChoice kInstructionsFont{L"ＭＳ Ｐ明朝", 13};

struct ControlLayout {
  ControlId id;
  const wchar_t* window_class;
  DWORD style;
  DWORD extended_style;
  RECT bounds;  // left, top, right, bottom
  // The caption of a button; a box of the behaviour starts with its InitialText(), the
  // instructions box with the instructions.
  std::u16string_view text;
  const FontChoice* font;
  // The box of the behaviour that the control is; none for buttons and the instructions.
  std::optional<Box> box;
};

// Every control, in tab order.
std::span<const ControlLayout> Form1Controls();

}  // namespace renzoku::win32
