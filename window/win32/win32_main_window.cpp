/*
 * Builds the form's window from system controls and carries events between them and `behaviour_`,
 * which decides what happens. Window messages enter through WindowProcedure, and those of the
 * subclassed controls through ControlProcedure; both find the object through window user data and
 * go on to a member handler. `behaviour_` answers through the view methods, which read and change
 * the controls. A run works on `worker_`, and what it hands to PostToWindow is queued under a
 * mutex and run on the window's thread by HandleRunMessages.
 */
#include "win32_main_window.h"

#include <shellapi.h>

#include <utility>
#include <vector>

#include "control_ids.h"
#include "dpi.h"
#include "failure.h"
#include "file_dialog.h"
#include "messages.h"
#include "options_menu.h"
#include "resources.h"
#include "text_dialog.h"

namespace renzoku::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"TForm1";
// Both the creation of the window and the computing of its size from the client area use this
// style; the two must agree or the client area comes out wrong.
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;

// Both character types are 16 bits wide on Windows. The pointer borrows from `text`: a temporary
// string lasts only to the end of the full expression, so don't keep the result.
const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// A control's first text, its lines ended as a Win32 edit box ends them.
std::u16string FirstText(const ControlLayout& layout) {
  std::u16string text;
  for (const char16_t c : layout.first_text) {
    if (c == u'\n') text += u'\r';
    text += c;
  }
  return text;
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour stands in for a brush as its index plus one, which keeps index 0 apart from a
  // null brush.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kWindowClass;
  // Shared icons belong to the system, which frees them.
  window_class.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(RENZOKU_ICON),
                                                     IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  window_class.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(RENZOKU_ICON),
                                                       IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  // A second window of the same program finds the class registered already.
  if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw CannotCreateWindowFailure(GetLastError());
  }
}

// Focus that arrives from another control of the window has moved; focus that comes back
// from nowhere, from another program or from a closed message box or dialog has not.
FocusCause CauseOfFocus(HWND window, HWND previous) {
  if (previous == nullptr || !IsWindow(previous)) return FocusCause::WindowActivated;
  if (IsChild(window, previous)) return FocusCause::MovedFromAnotherControl;
  // The root owner is found by walking up parents and owners, so a control inside a dialog owned
  // by the window counts too. The window itself is its own root owner and also ends here.
  if (GetAncestor(previous, GA_ROOTOWNER) == window) return FocusCause::PopupClosed;
  return FocusCause::WindowActivated;
}

std::u16string WindowText(HWND control) {
  // One extra place for the terminator, then cut to what was really copied: for "abc" the buffer
  // holds 4, the call returns 3 and the string keeps 3. An empty box gives an empty string.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return std::u16string(text.begin(), text.end());
}

}  // namespace

// `behaviour_` is the first member, so it is built before the handles, the mutex and the queue:
// its constructor must not call back into the view it is given.
Win32MainWindow::Win32MainWindow(HINSTANCE instance, std::u16string application_title,
                                 std::u16string settings_path)
    : behaviour_(*this, std::move(application_title), std::move(settings_path)) {
  RegisterWindowClass(instance, WindowProcedure);
  // WM_NCCREATE sets window_.
  const std::u16string caption(kWindowCaption);
  if (!CreateWindowExW(0, kWindowClass, Wide(caption), kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                       CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this)) {
    throw CannotCreateWindowFailure(GetLastError());
  }
  CreateOptionsMenu();
  CreateControls(instance);
  // The dpi can be asked only once the window exists on some display, so the window and controls
  // start with provisional sizes and get their real ones here. LayOut needs the controls made
  // already.
  const UINT dpi = DpiOf(window_);
  LayOut(dpi);
  const SIZE size = WindowSizeForClient(kClientSize, kWindowStyle, 0, dpi);
  SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  DragAcceptFiles(window_, TRUE);
  // The path box has the focus at start, its text selected to be typed over.
  SendMessageW(controls_[0], EM_SETSEL, 0, -1);
}

Win32MainWindow::~Win32MainWindow() {
  // The order matters. The run is told to stop and its thread joined while the window, queue and
  // mutex still exist, because it may be posting to them; a joinable std::thread destroyed instead
  // would end the program. DestroyWindow then sends its last messages to a still complete object.
  // After an ordinary close `window_` is null already, and nothing is destroyed twice.
  behaviour_.StopRun();
  if (worker_.joinable()) worker_.join();
  if (window_ != nullptr) DestroyWindow(window_);
}

void Win32MainWindow::Show(int show_command) {
  ShowWindow(window_, show_command);
  UpdateWindow(window_);
}

void Win32MainWindow::CreateControls(HINSTANCE instance) {
  const auto controls = FormControls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ControlLayout& layout = controls[i];
    const ControlLook look = LookOf(layout.kind);
    // Created in tab order: the dialog manager tabs through the controls in that order.
    HWND control = CreateWindowExW(
        look.extended_style, look.window_class, Wide(FirstText(layout)), look.style, 0, 0, 0, 0,
        window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdOf(i))), instance, nullptr);
    if (control == nullptr) throw CannotCreateWindowFailure(GetLastError());
    controls_[i] = control;
    if (layout.kind != ControlKind::PushButton) {
      // No length limit beyond the system's own.
      SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
    }
    // The control's own procedure stays reachable through its user data.
    control_procedures_[i] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProcedure)));
    // This index leads ControlProcedure to the control's entries in `controls_` and
    // `control_procedures_`. Until it is stored the user data reads 0, the index of the path box,
    // so it must be set before the control handles another message.
    SetWindowLongPtrW(control, GWLP_USERDATA, static_cast<LONG_PTR>(i));
  }
}

void Win32MainWindow::CreateOptionsMenu() {
  const HMENU bar = CreateMenu();
  options_menu_ = CreatePopupMenu();
  if (bar == nullptr || options_menu_ == nullptr) throw CannotCreateWindowFailure(GetLastError());
  const std::u16string title(kOptionsMenuTitle);
  AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(options_menu_), Wide(title));
  const auto items = OptionsMenuItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // A separator goes wherever the group changes between neighbours, so the items of one group
    // must stand together: groups A, A, B give one separator, before the third item.
    if (i > 0 && items[i - 1].group != items[i].group) {
      AppendMenuW(options_menu_, MF_SEPARATOR, 0, nullptr);
    }
    const std::u16string text(items[i].text);
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
    // The radio type only changes the mark to a bullet. The system doesn't clear the other items
    // of the group; ShowChoices sets each mark.
    item.fType = items[i].kind == MenuItemKind::Radio ? MFT_RADIOCHECK : MFT_STRING;
    // HandleCommand subtracts the same base to get the MenuItemId back, and accepts results from 0
    // up to the item count, so the ids must stay in that range.
    item.wID = kFirstMenuCommand + static_cast<UINT>(items[i].id);
    item.dwTypeData = const_cast<wchar_t*>(Wide(text));
    // With TRUE the second argument is a position; the current item count as position appends the
    // item, after any separator just added.
    InsertMenuItemW(options_menu_, GetMenuItemCount(options_menu_), TRUE, &item);
  }
  // The window owns its menu bar from here on, and destroys it with itself.
  if (!SetMenu(window_, bar)) {
    DestroyMenu(bar);
    throw CannotCreateWindowFailure(GetLastError());
  }
  ShowChoices();
}

void Win32MainWindow::ShowChoices() {
  for (const MenuItem& item : OptionsMenuItems()) {
    // These items have no checked state to show.
    if (item.kind == MenuItemKind::Dialog) continue;
    CheckMenuItem(options_menu_, kFirstMenuCommand + static_cast<UINT>(item.id),
                  MF_BYCOMMAND | (behaviour_.IsChecked(item.id) ? MF_CHECKED : MF_UNCHECKED));
  }
}

void Win32MainWindow::LayOut(UINT dpi) {
  Font form_font = MakeFont(kFormFont, dpi);
  Font instructions_font = MakeFont(kInstructionsFont, dpi);
  const auto controls = FormControls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ControlBounds& bounds = controls[i].bounds;
    // Both edges are scaled and the size is their difference, rather than scaling the width by
    // itself. Controls that share an edge on the form therefore share it at any dpi, with no gap
    // or overlap from rounding.
    const int left = Scaled(bounds.left, dpi), top = Scaled(bounds.top, dpi);
    SetWindowPos(controls_[i], nullptr, left, top, Scaled(bounds.left + bounds.width, dpi) - left,
                 Scaled(bounds.top + bounds.height, dpi) - top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Fonts are told apart by address: a layout must point at kInstructionsFont itself, as an
    // equal copy would get the form's font.
    HFONT font = controls[i].font == &kInstructionsFont ? instructions_font.get() : form_font.get();
    SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  // The old fonts go only once no control uses them.
  form_font_ = std::move(form_font);
  instructions_font_ = std::move(instructions_font);
}

HWND Win32MainWindow::Control(Box box) const {
  const auto controls = FormControls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    // A control without a box holds an empty optional, which equals no Box.
    if (controls[i].box == box) return controls_[i];
  }
  return nullptr;
}

std::u16string Win32MainWindow::Text(Box box) const {
  return WindowText(Control(box));
}

void Win32MainWindow::SetText(Box box, std::u16string_view text) {
  // The copy supplies the terminating null that a string_view need not have.
  SetWindowTextW(Control(box), Wide(std::u16string(text)));
}

std::optional<std::u16string> Win32MainWindow::ChooseConfigurationFile(
    const std::u16string& last_path) {
  return ChooseOtoFile(window_, last_path);
}

void Win32MainWindow::ShowError(const std::u16string& caption, const std::u16string& message) {
  // The message box runs its own message loop until it is dismissed, so run messages and other
  // window messages can still reach `behaviour_` before this call returns.
  MessageBoxW(window_, Wide(message), Wide(caption), MB_ICONERROR | MB_OK);
}

void Win32MainWindow::Close() {
  // Takes the same way as the user's close button, including the CloseRequested check. Since the
  // message is sent, not posted, the window may be gone and `window_` null on return.
  SendMessageW(window_, WM_CLOSE, 0, 0);
}

std::optional<std::u16string> Win32MainWindow::AskText(const std::u16string& caption,
                                                       const std::u16string& prompt,
                                                       const std::u16string& current) {
  return win32::AskText(window_, caption, prompt, current);
}

void Win32MainWindow::ShowInformation(const std::u16string& caption,
                                      const std::u16string& message) {
  MessageBoxW(window_, Wide(message), Wide(caption), MB_ICONINFORMATION | MB_OK);
}

void Win32MainWindow::OpenInBrowser(const std::u16string& path) {
  // The system's program for .html files, which is the user's browser.
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(window_, L"open", Wide(path), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports success with a value above 32; the handle it returns is only a number to
  // compare.
  if (result <= 32) throw CannotOpenPageFailure(path);
}

void Win32MainWindow::ShowBusy(bool busy) noexcept {
  // The window answers during a run: the pointer says that work goes on behind it, and
  // WM_SETCURSOR keeps it so.
  busy_ = busy;
  if (!busy) taskbar_.End(window_);
  POINT pointer;
  if (!GetCursorPos(&pointer)) return;
  const HWND under = WindowFromPoint(pointer);
  // WM_SETCURSOR comes only with mouse activity, so a pointer at rest is changed here at once, but
  // only over this window: elsewhere it belongs to another window.
  if (under == window_ || IsChild(window_, under)) {
    SetCursor(LoadCursorW(nullptr, busy ? IDC_APPSTARTING : IDC_ARROW));
  }
}

void Win32MainWindow::ShowProgress(std::size_t done, std::size_t total) noexcept {
  taskbar_.Show(window_, done, total);
}

std::u16string Win32MainWindow::MessageAreaText() const {
  // The box ends its lines in CR LF; the behaviour's texts end them in LF.
  std::u16string text;
  for (const char16_t c : WindowText(GetDlgItem(window_, Memo1))) {
    if (c != u'\r') text += c;
  }
  return text;
}

void Win32MainWindow::SetMessageAreaText(std::u16string_view text) {
  std::u16string lines;
  // Expects lines ended by a bare LF, the form MessageAreaText gives back: "a\nb" goes into the
  // box as "a\r\nb".
  for (const char16_t c : text) {
    if (c == u'\n') lines += u'\r';
    lines += c;
  }
  SetWindowTextW(GetDlgItem(window_, Memo1), Wide(lines));
}

// To be called on the window's thread once the previous job is finishing, since the join blocks
// the window until then. The join can't be dropped: assigning to a joinable std::thread ends the
// program, as does an exception that leaves `job`.
void Win32MainWindow::StartWork(std::function<void()> job) {
  // The last run's thread has posted its end already; it only has to return.
  if (worker_.joinable()) worker_.join();
  worker_ = std::thread(std::move(job));
}

// Callable from the run's thread. The entry is queued before the window is woken; the other way
// round, the window could find the queue empty and leave the entry waiting for the next wake-up.
void Win32MainWindow::PostToWindow(std::function<void()> message) {
  {
    const std::lock_guard lock(posted_mutex_);
    posted_.push_back(std::move(message));
  }
  // One message may carry several: the window runs all that wait when it gets one.
  PostMessageW(window_, kRunMessage, 0, 0);
}

void Win32MainWindow::HandleRunMessages() {
  std::deque<std::function<void()>> posted;
  {
    const std::lock_guard lock(posted_mutex_);
    // Taking the whole queue lets the messages run without the lock, which matters because one may
    // post again or open a box whose loop comes back here, and std::mutex can't be locked twice by
    // one thread. If three entries wait, the first kRunMessage runs all three and the other two
    // find nothing.
    posted.swap(posted_);
  }
  for (const auto& message : posted) message();
}

LRESULT CALLBACK Win32MainWindow::WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                                  LPARAM lparam) {
  if (message == WM_NCCREATE) {
    // The `this` given to CreateWindowExW arrives here, early enough for `window_` to be valid in
    // the messages that follow during creation.
    auto* self =
        static_cast<Win32MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Some messages, such as WM_GETMINMAXINFO, come before WM_NCCREATE, when no object is attached
  // yet.
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  // The last message a window gets. Clearing both links makes hwnd() null and tells the destructor
  // that there is nothing left to destroy.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
  }
  return self->HandleWindowMessage(message, wparam, lparam);
}

LRESULT Win32MainWindow::HandleWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  // A case that returns has dealt with the message; one that breaks leaves it to the system's
  // default handling below.
  switch (message) {
    case WM_COMMAND:
      HandleCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_ACTIVATE:
      // A minimised window takes no focus.
      if (HIWORD(wparam) != 0) break;
      HandleActivation(wparam);
      return 0;
    case WM_SETFOCUS:
      // The window itself has nothing to type into: the focus goes on to its control.
      SetFocus(focus_before_deactivation_ != nullptr ? focus_before_deactivation_ : controls_[0]);
      return 0;
    case WM_DPICHANGED: {
      LayOut(HIWORD(wparam));
      const RECT& suggested = *reinterpret_cast<const RECT*>(lparam);
      // The system's suggested rectangle is already sized for the new dpi and placed to suit the
      // display the window moved to.
      SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DROPFILES:
      HandleDrop(reinterpret_cast<HDROP>(wparam));
      return 0;
    case kRunMessage:
      HandleRunMessages();
      return 0;
    case WM_SETCURSOR:
      // Controls pass this message to their parent first, so TRUE here also overrides the text
      // pointer over the edit boxes. Outside the client area the borders keep their resize arrows.
      if (busy_ && LOWORD(lparam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
        return TRUE;
      }
      break;
    case WM_CLOSE:
      // During a run the window goes only once the run has stopped.
      if (!behaviour_.CloseRequested()) return 0;
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

void Win32MainWindow::HandleCommand(int id, int notification) {
  // Menu commands and control IDs arrive through the same message, so the menu's range must not
  // overlap the control IDs, IDOK or IDCANCEL. The command kFirstMenuCommand + 2 gives item 2; an
  // ID below the base gives a negative number and goes on to the switch.
  const int menu_item = id - kFirstMenuCommand;
  if (menu_item >= 0 && static_cast<std::size_t>(menu_item) < OptionsMenuItems().size()) {
    behaviour_.MenuItemChosen(static_cast<MenuItemId>(menu_item));
    // The marks are read back from the behaviour, not toggled here, so they show what it actually
    // holds after the choice.
    ShowChoices();
    return;
  }
  switch (id) {
    case Button_Browse:
      if (notification == BN_CLICKED) behaviour_.BrowseClicked();
      break;
    case Button2:
      if (notification == BN_CLICKED) behaviour_.AliasClicked();
      break;
    case IDCANCEL:
      // Escape, from whichever control has the focus: the dialog manager sends it.
      behaviour_.KeyPressed(u'\x1B');
      break;
    case IDOK: {
      // Enter on a button presses it; elsewhere Enter does nothing.
      const HWND focus = GetFocus();
      // Indexes 1 and 2 are the buttons in FormControls() order; a change to that order must be
      // matched here. BM_CLICK comes back to this method as BN_CLICKED with the button's ID.
      if (focus == controls_[1] || focus == controls_[2]) SendMessageW(focus, BM_CLICK, 0, 0);
      break;
    }
    default:
      break;
  }
}

void Win32MainWindow::HandleActivation(WPARAM wparam) {
  if (LOWORD(wparam) == WA_INACTIVE) {
    const HWND focus = GetFocus();
    // Only a control of this window is remembered; with the focus elsewhere, the earlier one is
    // kept.
    if (focus != nullptr && IsChild(window_, focus)) focus_before_deactivation_ = focus;
    return;
  }
  SetFocus(focus_before_deactivation_ != nullptr ? focus_before_deactivation_ : controls_[0]);
}

void Win32MainWindow::HandleDrop(HDROP drop) {
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  std::vector<std::u16string> paths(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0));
  for (UINT i = 0; i < paths.size(); ++i) {
    // Without a buffer the call gives the length without its terminator, hence the extra place;
    // the second call returns the characters copied, which trims it again.
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
    paths[i].assign(path.begin(), path.end());
  }
  // This frees the drop's memory, so the paths are copied out beforehand.
  DragFinish(drop);
  behaviour_.FilesDropped(paths);
}

LRESULT CALLBACK Win32MainWindow::ControlProcedure(HWND control, UINT message, WPARAM wparam,
                                                   LPARAM lparam) {
  // No null check is needed at the window's end: its controls are destroyed before it gets the
  // WM_NCDESTROY that clears this pointer.
  auto* self =
      reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(GetParent(control), GWLP_USERDATA));
  const auto index = static_cast<std::size_t>(GetWindowLongPtrW(control, GWLP_USERDATA));
  return self->HandleControlMessage(index, message, wparam, lparam);
}

LRESULT Win32MainWindow::HandleControlMessage(std::size_t index, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
  const HWND control = controls_[index];
  const WNDPROC own_procedure = control_procedures_[index];
  const ControlLayout& layout = FormControls()[index];
  switch (message) {
    case WM_GETDLGCODE:
      if (layout.kind == ControlKind::MultiLineEdit) {
        // The instructions box keeps Enter for new lines but lets Tab and Escape reach the
        // dialog manager, like every other control.
        const auto* key = reinterpret_cast<const MSG*>(lparam);
        const LRESULT code = CallWindowProcW(own_procedure, control, message, wparam, lparam) &
                             ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
        // `lparam` is null when the dialog manager asks in general rather than about one key.
        const bool enter = key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN;
        return enter ? code | DLGC_WANTMESSAGE : code;
      }
      break;
    case WM_SETFOCUS:
      if (layout.box && *layout.box != Box::Path) {
        // The control's own procedure goes first, so that the box has finished taking the focus
        // before the behaviour reacts to it. For this message `wparam` is the window that lost the
        // focus, or null.
        const LRESULT result = CallWindowProcW(own_procedure, control, message, wparam, lparam);
        behaviour_.BoxEntered(*layout.box, CauseOfFocus(window_, reinterpret_cast<HWND>(wparam)));
        return result;
      }
      break;
    default:
      break;
  }
  // The saved procedure must be called through CallWindowProcW, because SetWindowLongPtrW may
  // return a special handle rather than a real function address.
  return CallWindowProcW(own_procedure, control, message, wparam, lparam);
}

}  // namespace renzoku::win32
