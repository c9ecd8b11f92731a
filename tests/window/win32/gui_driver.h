#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

// Drives windows of this thread as a user does: real keyboard and mouse input through
// SendInput, handed to the windows by a message loop like the program's own.
namespace renzoku::test {

using namespace std::chrono_literals;

// Runs the thread's message loop, with `dialog_window`'s dialog keys, until `done` holds or
// the time is up; gives whether it held.
bool PumpUntil(HWND dialog_window, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = 30s);

void PressKey(WORD virtual_key);
void PressShiftTab();
// A key with Alt held, as a menu's mnemonic is typed.
void PressWithAlt(WORD virtual_key);
// Types text as characters, whatever the keyboard layout.
void Type(std::u16string_view text);
// Moves the pointer to a point of the screen; PumpUntil sees it arrive.
void MovePointer(POINT screen_point);
void ClickLeftButton();

std::u16string WindowText(HWND window);
// A control's bounds in the client coordinates of its parent.
RECT BoundsInParent(HWND control);

}  // namespace renzoku::test
