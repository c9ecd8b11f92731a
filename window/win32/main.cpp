// renzoku: the window that turns a voice bank's unconfigured oto lines into alias lines.

#include <windows.h>

#include <exception>

#include "application_title.h"
#include "dpi.h"
#include "message_loop.h"
#include "messages.h"
#include "program_path.h"
#include "settings_path.h"
#include "win32_main_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  renzoku::win32::BecomePerMonitorDpiAware();
  const std::u16string program = renzoku::win32::ProgramPath();
  const std::u16string title = renzoku::ApplicationTitle(program);
  try {
    renzoku::win32::Win32MainWindow window(instance, title, renzoku::SettingsPath(program));
    window.Show(show_command);
    return renzoku::win32::RunMessageLoop(window.hwnd());
  } catch (...) {
    // Only a window the system refused to make gets here; the window shows everything else.
    const std::u16string message = renzoku::FailureText(std::current_exception());
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(message.c_str()),
                reinterpret_cast<const wchar_t*>(title.c_str()), MB_ICONERROR | MB_OK);
    return 1;
  }
}
