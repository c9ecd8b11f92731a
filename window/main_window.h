#pragma once

// What the window does, apart from drawing it: which box empties when, the file pick and its
// flag, the drop of a file, the run behind "Alias" and the one place where failures are
// shown. Both front-ends (Qt on Linux, native Win32 on Windows) draw the controls, translate
// their toolkit's events into the calls below and show what MainWindowView asks for.
//
// The window's layout names its controls and handlers; the code says what they are:
//
//   layout name          code name
//   TForm1               MainWindow (this class) with a front-end's window
//   Edit_filename        Box::Path
//   Button_Browse        BrowseClicked()
//   Button2              AliasClicked()
//   Memo1                the message area: the instructions, and how far a long run is
//   Memo2                output()
//   Start_Offset         Box::StartOffset
//   Offset_increment     Box::OffsetIncrement
//   Consonant, Cutoff,   Box::Consonant, Box::Cutoff,
//   Preutterance,        Box::Preutterance,
//   Overlap              Box::Overlap
//   Start_OffsetEnter    BoxEntered()
//   FormKeyPress         KeyPressed()
//   FileChosen           file_chosen()
//
// Beyond the form, a menu bar holds the Options menu (options_menu.h): renzoku-cli's
// options for the next run, kept between starts in the settings file (settings_file.h).
//
// The front-ends keep the layout names as the controls' object names, so that tests and
// tools find them.

#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "options_menu.h"
#include "run/alias_run.h"
#include "text/output_list.h"

namespace renzoku {

// The boxes whose text the window reads or writes.
enum class Box { Path, StartOffset, OffsetIncrement, Consonant, Cutoff, Preutterance, Overlap };

// What a box holds when the window opens: the path box asks for a file, and each parameter
// box shows its own name, standing in for a label.
std::u16string_view InitialText(Box box);

// Why the focus arrived in a box. Only a move from another control of the window empties a
// parameter box: focus that comes back when the window is re-activated, or when a message
// box or menu closes, keeps what the box holds.
enum class FocusCause { MovedFromAnotherControl, WindowActivated, PopupClosed };

// What the behaviour asks of a front-end. Every call is made on the GUI thread, but for
// PostToWindow, which the run's own thread makes.
class MainWindowView {
 public:
  virtual ~MainWindowView() = default;

  virtual std::u16string Text(Box box) const = 0;
  virtual void SetText(Box box, std::u16string_view text) = 0;
  // The system's file dialog for an oto file ("UTAU oto file (*.ini)", matching "*.INI"),
  // opened at `last_path` (empty: the current directory). Gives the full path picked, which
  // need not exist, or nothing when the user cancels.
  virtual std::optional<std::u16string> ChooseConfigurationFile(
      const std::u16string& last_path) = 0;
  // A modal message box with the error icon and one OK button.
  virtual void ShowError(const std::u16string& caption, const std::u16string& message) = 0;
  // Closes the window, which ends the program.
  virtual void Close() = 0;
  // A small modal dialog with one text box, which starts with `current` selected. Gives what
  // the box holds when the user presses OK, nothing on Cancel.
  virtual std::optional<std::u16string> AskText(const std::u16string& caption,
                                                const std::u16string& prompt,
                                                const std::u16string& current) = 0;
  // A modal message box with the information icon and one OK button.
  virtual void ShowInformation(const std::u16string& caption, const std::u16string& message) = 0;
  // Opens a local file, given by its absolute path, in the user's browser. Throws
  // renzoku::Failure when the system cannot.
  virtual void OpenInBrowser(const std::u16string& path) = 0;
  // Shows the busy cursor over the window while a run goes on, and the usual one after;
  // the end of a run also ends what ShowProgress showed.
  virtual void ShowBusy(bool busy) noexcept = 0;
  // How far a long run is, where the system shows it beyond the message area (the taskbar
  // button on Windows); nothing where it has no such place.
  virtual void ShowProgress(std::size_t done, std::size_t total) noexcept = 0;
  // The text of the message area, Memo1.
  virtual std::u16string MessageAreaText() const = 0;
  virtual void SetMessageAreaText(std::u16string_view text) = 0;
  // Runs `job` on a thread of its own and returns at once. The front-end keeps that thread
  // until the job has ended, and joins it before the window goes; a new job starts only
  // after the last one has posted its end.
  virtual void StartWork(std::function<void()> job) = 0;
  // Called on the job's thread: runs `message` on the window's thread, soon and in the
  // order posted. A message that arrives when the window is gone is dropped.
  virtual void PostToWindow(std::function<void()> message) = 0;
};

class MainWindow {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // `application_title` is the caption of every message box. The menu's choices are read
  // from the settings file at `settings_path` and written back whenever one changes; with
  // an empty path they start at their defaults and are not kept. `clock` tells when a run
  // has lasted long enough to show how far it is.
  MainWindow(MainWindowView& view, std::u16string application_title,
             std::u16string settings_path = {}, Clock clock = std::chrono::steady_clock::now);

  // A run that lasts longer than this shows how far it is; a shorter one looks as if it
  // took no time at all.
  static constexpr std::chrono::milliseconds kProgressDelay{500};

  // The event handlers. None of them throws: a failure ends the handler and is shown in a
  // message box, and the window goes on.
  void BrowseClicked();
  void AliasClicked();
  void BoxEntered(Box box, FocusCause cause);
  // A character typed anywhere in the window, seen before the control with the focus.
  void KeyPressed(char16_t character);
  // The window is asked to close (its close box, the system menu): gives whether it may
  // close now. During a run it asks the run to stop, and closes the window once it has.
  bool CloseRequested();
  // Asks a run that goes on to stop after the recording it is at; nothing otherwise. A
  // front-end calls it before it goes, then joins the run's thread.
  void StopRun() noexcept;
  // Whether a run goes on: "Alias", the Options menu, the file pick and drop, and entering
  // a box then do nothing, so that the run keeps the values it started with.
  bool running() const { return run_ != nullptr; }
  // Files dropped onto the window; returns whether the drop was taken. Only one oto file
  // (a name ending in ".ini", in any case) is taken, as if it had been picked.
  bool FilesDropped(std::span<const std::u16string> paths);
  // Whether a drag of these files would be taken: front-ends show the drop cursor then.
  static bool AcceptsDrop(std::span<const std::u16string> paths);

  // An item of the Options menu chosen: a radio item is taken, a check item turns over, a
  // dialog item asks for its text.
  void MenuItemChosen(MenuItemId id);
  // Whether a radio or check item shows its mark; front-ends ask after every choice.
  bool IsChecked(MenuItemId id) const;
  // What the next run does beyond the six values, as the menu's choices make it.
  const RunOptions& options() const { return options_; }

  bool file_chosen() const { return file_chosen_; }
  // The lines of the last run; never shown.
  const OutputList& output() const { return output_; }

 private:
  struct Run;
  struct RunEnd;

  template <typename Handler>
  void Handle(Handler&& handler) noexcept;
  void ShowFailure(const std::exception_ptr& failure) noexcept;
  // On the window's thread, as the run's thread posts them.
  void ShowRunProgress();
  void EndRun(RunEnd& end);
  // Writes into the message area, keeping what it held before the run's first word.
  void SetMessageArea(std::u16string_view text);
  void ChooseFile(const std::u16string& path);
  // Asks for one of the menu's texts; gives whether it changed.
  bool AskText(std::u16string_view caption, std::u16string_view prompt, std::u16string& text);

  MainWindowView& view_;
  std::u16string application_title_;
  std::u16string settings_path_;
  Clock clock_;
  // The run that goes on, shared with its thread; null between runs.
  std::shared_ptr<Run> run_;
  // What the message area held before a run wrote into it; it comes back once a run has
  // ended without being stopped.
  std::optional<std::u16string> message_area_before_;
  // The window was closed during a run: it closes as the run ends.
  bool close_after_run_ = false;
  RunOptions options_;
  OutputList output_;
  // Set by the first file picked (or dropped), never cleared.
  bool file_chosen_ = false;
  // The file dialog opens where the last pick was made.
  std::u16string last_chosen_path_;
};

}  // namespace renzoku
