#pragma once

#include <windows.h>

// The display's dots per inch, where the system can tell them per monitor. Older systems
// (before Windows 10 1607) get the system-wide dpi and the classic calls instead.
namespace renzoku::win32 {

inline constexpr UINT kDesignDpi = 96;

// Asks the system to leave the scaling to the program, per monitor: the window then draws
// sharp text at any dpi instead of being stretched as a bitmap.
void BecomePerMonitorDpiAware();

UINT DpiOf(HWND window);

// The window size that gives `client` at `dpi`, below a menu bar of one line.
SIZE WindowSizeForClient(SIZE client, DWORD style, DWORD extended_style, UINT dpi);

// A length given at 96 dpi, at `dpi`.
inline int Scaled(int length, UINT dpi) {
  return MulDiv(length, static_cast<int>(dpi), kDesignDpi);
}

}  // namespace renzoku::win32
