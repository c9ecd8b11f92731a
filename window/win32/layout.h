#pragma once

#include <windows.h>

#include <cstddef>

#include "control_ids.h"
#include "form_layout.h"

// How the system's own controls draw the form of form_layout.h. The window scales all of it
// to the display's dpi.
namespace renzoku::win32 {

inline constexpr SIZE kClientSize{kFormSize.width, kFormSize.height};

struct ControlLook {
  const wchar_t* window_class;
  DWORD style;
  DWORD extended_style;
};

ControlLook LookOf(ControlKind kind);

// The ID of the control at `index` of FormControls(): the IDs run in tab order.
inline ControlId IdOf(std::size_t index) {
  return static_cast<ControlId>(Edit_filename + static_cast<int>(index));
}

}  // namespace renzoku::win32
