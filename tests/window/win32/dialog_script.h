#pragma once

#include <windows.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

// Answers the modal dialogs (#32770) that this thread's windows open, from inside their own
// modal loops: a window timer keeps running there and finds each new dialog.
namespace renzoku::test {

class DialogScript {
 public:
  // Each step reads and closes one dialog, in the order the dialogs appear.
  using Step = std::function<void(HWND dialog)>;
  explicit DialogScript(std::vector<Step> steps);
  ~DialogScript();
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  bool done() const { return next_ == steps_.size(); }
  // The captions of dialogs beyond the steps, which were closed unread.
  const std::vector<std::u16string>& unexpected() const { return unexpected_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void Look();

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::vector<std::u16string> unexpected_;
  std::set<HWND> answered_;
  HWND timer_window_ = nullptr;
};

// What a message box shows.
struct MessageBoxContents {
  std::u16string caption;
  std::u16string text;
  bool error_icon = false;
  bool information_icon = false;
  std::vector<std::u16string> buttons;
};
MessageBoxContents ReadMessageBox(HWND dialog);

// Presses a dialog's button by its ID (IDOK, IDCANCEL).
void PressDialogButton(HWND dialog, int id);

}  // namespace renzoku::test
