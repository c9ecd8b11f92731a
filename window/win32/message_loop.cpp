/*
 * Pumps the thread's messages until WM_QUIT and returns its exit code.
 */
#include "message_loop.h"

namespace renzoku::win32 {

void DispatchWindowMessage(HWND window, MSG& message) {
  if (window != nullptr && IsDialogMessageW(window, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

int RunMessageLoop(HWND window) {
  MSG message;
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    // GetMessageW gives -1 on failure; treated as a message, it would dispatch unfilled data.
    if (got == -1) return 1;
    DispatchWindowMessage(window, message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace renzoku::win32
