/*
 * A 20 ms timer on a message-only window drives the script: each tick looks through the current
 * thread's windows for a visible dialog not yet answered and hands it to the next step. Once the
 * steps have run out, a further dialog has its caption recorded and is sent both Cancel and OK.
 * The script must live on the thread that opens the dialogs, and that thread must be dispatching
 * messages.
 */
#include "dialog_script.h"

#include <utility>

#include "gui_driver.h"

namespace renzoku::test {
namespace {

constexpr wchar_t kTimerWindowClass[] = L"renzoku.DialogScript";

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

struct Search {
  const std::set<HWND>* answered;
  HWND found = nullptr;
};

// A dialog that is still hidden is passed over without being recorded, so a later tick can find
// it. Returning FALSE ends the enumeration at the first match.
BOOL CALLBACK FindNewDialog(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<Search*>(data);
  if (ClassOf(window) == L"#32770" && IsWindowVisible(window) && !search.answered->count(window)) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

DialogScript::DialogScript(std::vector<Step> steps) : steps_(std::move(steps)) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = Procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = kTimerWindowClass;
  // For a second script in the process this fails because the class exists already, and the
  // earlier registration serves.
  RegisterClassExW(&window_class);
  timer_window_ = CreateWindowExW(0, kTimerWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
  // The pointer is stored before the timer starts, so the first tick finds it.
  SetWindowLongPtrW(timer_window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetTimer(timer_window_, 1, 20, nullptr);
}

DialogScript::~DialogScript() {
  DestroyWindow(timer_window_);
}

LRESULT CALLBACK DialogScript::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER) {
    if (auto* self = reinterpret_cast<DialogScript*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
      self->Look();
    }
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void DialogScript::Look() {
  Search search{&answered_};
  EnumThreadWindows(GetCurrentThreadId(), FindNewDialog, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return;
  // Recorded before the step runs: the dialog can stay visible for some ticks after its button
  // press is posted, and would otherwise be answered twice.
  answered_.insert(search.found);
  if (done()) {
    unexpected_.push_back(WindowText(search.found));
    PressDialogButton(search.found, IDCANCEL);
    PressDialogButton(search.found, IDOK);
    return;
  }
  // `next_` moves on before the call, so a tick that arrives while the step pumps messages takes
  // the following step. It also means done() is already true while the last step runs.
  steps_[next_++](search.found);
}

MessageBoxContents ReadMessageBox(HWND dialog) {
  MessageBoxContents contents{WindowText(dialog), {}, false, false, {}};
  // The system's icons are shared, so comparing handles is enough to tell which one the box shows.
  const HICON error_icon = LoadIconW(nullptr, IDI_ERROR);
  const HICON information_icon = LoadIconW(nullptr, IDI_INFORMATION);
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    const std::wstring kind = ClassOf(child);
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    if (kind == L"Button") {
      contents.buttons.push_back(WindowText(child));
    } else if (kind == L"Static" && (style & SS_TYPEMASK) == SS_ICON) {
      const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
      contents.error_icon = icon == error_icon;
      contents.information_icon = icon == information_icon;
    } else if (kind == L"Static") {
      contents.text += WindowText(child);
    }
  }
  return contents;
}

void PressDialogButton(HWND dialog, int id) {
  // Posted, not sent, so a step returns before the dialog handles the press.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

}  // namespace renzoku::test
