#include "dpi.h"

namespace renzoku::win32 {
namespace {

// The calls are looked up by name, so that the program still starts on systems without them.
template <typename Function>
Function User32Function(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

void BecomePerMonitorDpiAware() {
  using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  if (const auto set = User32Function<SetContext>("SetProcessDpiAwarenessContext")) {
    // Version 2 also scales the frame and the system's dialogs; version 1 predates it.
    if (set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) ||
        set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE)) {
      return;
    }
  }
  SetProcessDPIAware();
}

UINT DpiOf(HWND window) {
  using GetForWindow = UINT(WINAPI*)(HWND);
  if (const auto get = User32Function<GetForWindow>("GetDpiForWindow")) {
    if (const UINT dpi = get(window)) return dpi;
  }
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

SIZE WindowSizeForClient(SIZE client, DWORD style, DWORD extended_style, UINT dpi) {
  RECT bounds{0, 0, Scaled(client.cx, dpi), Scaled(client.cy, dpi)};
  using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  const auto adjust = User32Function<AdjustForDpi>("AdjustWindowRectExForDpi");
  if (!adjust || !adjust(&bounds, style, TRUE, extended_style, dpi)) {
    AdjustWindowRectEx(&bounds, style, TRUE, extended_style);
  }
  return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

}  // namespace renzoku::win32
