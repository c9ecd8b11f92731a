#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "gdi_font.h"
#include "layout.h"
#include "main_window.h"
#include "taskbar_progress.h"

namespace renzoku::win32 {

// The program's one window drawn with the system's own controls: the Options menu in its
// menu bar and, in the client area below, a path box with its browse button, the "Alias"
// button, the instructions, and six boxes for the values that go into every alias line. It
// translates the system's messages into MainWindow's handlers. Find a control with
// GetDlgItem(hwnd(), ControlId).
class Win32MainWindow final : public MainWindowView {
 public:
  // Creates the window, hidden, laid out for the display's dpi. `application_title` is the
  // caption of its message boxes; the menu's choices are kept in the settings file at
  // `settings_path` (none: not kept). Throws renzoku::Failure when the system refuses.
  Win32MainWindow(HINSTANCE instance, std::u16string application_title,
                  std::u16string settings_path = {});
  ~Win32MainWindow() override;
  Win32MainWindow(const Win32MainWindow&) = delete;
  Win32MainWindow& operator=(const Win32MainWindow&) = delete;

  // The private message that carries the run's messages to the window's thread.
  static constexpr UINT kRunMessage = WM_APP + 1;

  // Null once the window is closed.
  HWND hwnd() const { return window_; }
  void Show(int show_command);
  const MainWindow& behaviour() const { return behaviour_; }

  std::u16string Text(Box box) const override;
  void SetText(Box box, std::u16string_view text) override;
  std::optional<std::u16string> ChooseConfigurationFile(const std::u16string& last_path) override;
  void ShowError(const std::u16string& caption, const std::u16string& message) override;
  void Close() override;
  std::optional<std::u16string> AskText(const std::u16string& caption, const std::u16string& prompt,
                                        const std::u16string& current) override;
  void ShowInformation(const std::u16string& caption, const std::u16string& message) override;
  void OpenInBrowser(const std::u16string& path) override;
  void ShowBusy(bool busy) noexcept override;
  void ShowProgress(std::size_t done, std::size_t total) noexcept override;
  std::u16string MessageAreaText() const override;
  void SetMessageAreaText(std::u16string_view text) override;
  void StartWork(std::function<void()> job) override;
  void PostToWindow(std::function<void()> message) override;

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK ControlProcedure(HWND control, UINT message, WPARAM wparam,
                                           LPARAM lparam);
  LRESULT HandleWindowMessage(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleControlMessage(std::size_t index, UINT message, WPARAM wparam, LPARAM lparam);
  void HandleCommand(int id, int notification);
  void HandleActivation(WPARAM wparam);
  void HandleDrop(HDROP drop);
  // Runs what the run's thread posted, in order.
  void HandleRunMessages();
  void CreateControls(HINSTANCE instance);
  void CreateOptionsMenu();
  // Marks the radio and check items as the behaviour's choices stand.
  void ShowChoices();
  // Places the controls and sets their fonts for `dpi`.
  void LayOut(UINT dpi);
  HWND Control(Box box) const;

  MainWindow behaviour_;
  HWND window_ = nullptr;
  // In the order of FormControls(), which is the tab order.
  std::vector<HWND> controls_ = std::vector<HWND>(FormControls().size());
  std::vector<WNDPROC> control_procedures_ = std::vector<WNDPROC>(FormControls().size());
  Font form_font_;
  Font instructions_font_;
  // Where the focus was when the window last lost activation; it goes back there.
  HWND focus_before_deactivation_ = nullptr;
  // The Options menu, owned by the window's menu bar, which the window destroys.
  HMENU options_menu_ = nullptr;
  bool busy_ = false;
  TaskbarProgress taskbar_;
  // What the run's thread posted and the window has not run yet.
  std::mutex posted_mutex_;
  std::deque<std::function<void()>> posted_;
  // The thread of the last run, kept until the next starts or the window goes.
  std::thread worker_;
};

}  // namespace renzoku::win32
