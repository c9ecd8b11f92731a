#pragma once

// The form below the menu bar, declared once for every front-end: each control's layout
// name, kind, bounds at 96 dpi, font and first text, in tab order. The Qt and Win32
// front-ends draw exactly this, and their layout tests check what they drew against it.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "main_window.h"

namespace renzoku {

// The form's client area at 96 dpi; front-ends scale it with the display.
struct FormSize {
  int width;
  int height;
};
inline constexpr FormSize kFormSize{659, 201};

enum class ControlKind { SingleLineEdit, PushButton, MultiLineEdit };

struct FontChoice {
  std::u16string_view face;
  // About as wide as the face, for systems without it (empty: none).
  std::u16string_view fallback;
  int pixels;  // the height of the characters, not of the cell
  bool serif;  // the kind of font to take where neither is found
};
// "MS Sans Serif" is on Windows only; Liberation Sans is about as wide, so that every label
// fits its box.
inline constexpr FontChoice kFormFont{u"MS Sans Serif", u"Liberation Sans", 11, false};
inline constexpr FontChoice kInstructionsFont{u"ＭＳ Ｐ明朝", u"", 13, true};

struct ControlBounds {
  int left;
  int top;
  int width;
  int height;
};

struct ControlLayout {
  // The control's object name, and on Windows the name of its ID (control_ids.h).
  std::string_view name;
  ControlKind kind;
  ControlBounds bounds;
  const FontChoice* font;
  // What it shows when the window opens; lines end in "\n".
  std::u16string_view first_text;
  // The box of the behaviour that the control is; none for the buttons and instructions.
  std::optional<Box> box;
};

// Every control of the form, in tab order.
std::span<const ControlLayout> FormControls();

}  // namespace renzoku
