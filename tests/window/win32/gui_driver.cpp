/*
 * Input goes through SendInput to whichever window has the focus or lies under the pointer, not to
 * a window named by the caller. The key and mouse functions return once the input is queued; the
 * windows react only when PumpUntil dispatches the messages. A test therefore sends input first
 * and then pumps until the expected state shows.
 */
#include "gui_driver.h"

#include "message_loop.h"

namespace renzoku::test {
namespace {

void Send(INPUT input) {
  SendInput(1, &input, sizeof input);
}

// For KEYEVENTF_UNICODE the virtual key must be 0 and the character travels in the scan code
// field; for ordinary keys the character is 0.
INPUT Key(WORD virtual_key, wchar_t character, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtual_key;
  input.ki.wScan = character;
  input.ki.dwFlags = flags;
  return input;
}

INPUT Mouse(LONG dx, LONG dy, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = dx;
  input.mi.dy = dy;
  input.mi.dwFlags = flags;
  return input;
}

// Absolute positions run from 0 to 65535 across the screen.
INPUT PointerAt(POINT screen_point, DWORD flags) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  // Dividing by the size less one puts the last pixel at the very end: on a screen 1920 wide, x =
  // 1919 gives 65535 and x = 0 gives 0.
  return Mouse(MulDiv(screen_point.x, 65535, width - 1), MulDiv(screen_point.y, 65535, height - 1),
               flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
}

}  // namespace

// `done` is tested after the queue is drained and before the deadline, so it is tested at least
// once even with a timeout of zero.
bool PumpUntil(HWND dialog_window, const std::function<bool()>& done,
               std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // A closed window ends the program's loop; this loop goes on for the next one.
      if (message.message == WM_QUIT) continue;
      // A message may destroy the dialog window, so the handle is checked again for each one.
      win32::DispatchWindowMessage(IsWindow(dialog_window) ? dialog_window : nullptr, message);
    }
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Waits for input, but at most 10 ms, so a condition that changes without a message is still
    // noticed.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

void PressKey(WORD virtual_key) {
  Send(Key(virtual_key, 0, 0));
  Send(Key(virtual_key, 0, KEYEVENTF_KEYUP));
}

void PressShiftTab() {
  Send(Key(VK_SHIFT, 0, 0));
  PressKey(VK_TAB);
  Send(Key(VK_SHIFT, 0, KEYEVENTF_KEYUP));
}

void PressWithAlt(WORD virtual_key) {
  Send(Key(VK_MENU, 0, 0));
  PressKey(virtual_key);
  Send(Key(VK_MENU, 0, KEYEVENTF_KEYUP));
}

void Type(std::u16string_view text) {
  // Goes by UTF-16 units, so a character beyond the basic plane is sent as its two surrogates in
  // order.
  for (const char16_t unit : text) {
    Send(Key(0, unit, KEYEVENTF_UNICODE));
    Send(Key(0, unit, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
  }
}

void MovePointer(POINT screen_point) {
  Send(PointerAt(screen_point, 0));
}

void ClickLeftButton() {
  // The buttons carry the position too: without it Wine sometimes delivers them where the
  // pointer was before its last move.
  POINT now;
  GetCursorPos(&now);
  Send(PointerAt(now, MOUSEEVENTF_LEFTDOWN));
  Send(PointerAt(now, MOUSEEVENTF_LEFTUP));
}

std::u16string WindowText(HWND window) {
  // The extra place is for the closing NUL, which the resize then drops: "Form1" needs 6 units and
  // gives 5.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return {text.begin(), text.end()};
}

RECT BoundsInParent(HWND control) {
  RECT bounds;
  GetWindowRect(control, &bounds);
  // The RECT is mapped as two points, its top left and bottom right corners.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
  return bounds;
}

}  // namespace renzoku::test
