#pragma once

#include <windows.h>

namespace renzoku::win32 {

// Hands one message of the thread to its window. The dialog keys of `window` (Tab and
// Shift+Tab between controls, Escape, Enter) go through the system's dialog manager first,
// as in any dialog.
void DispatchWindowMessage(HWND window, MSG& message);

// Runs until the window is closed; gives the exit code it posted.
int RunMessageLoop(HWND window);

}  // namespace renzoku::win32
