#include "main_window.h"

#include <exception>
#include <utility>

#include "failure.h"
#include "form_layout.h"
#include "messages.h"
#include "platform/platform.h"
#include "run/alias_run.h"
#include "settings_file.h"

namespace renzoku {
namespace {

bool EndsWithIni(std::u16string_view path) {
  if (path.size() < 4) return false;
  std::u16string_view extension = path.substr(path.size() - 4);
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  return extension[0] == u'.' && lower(extension[1]) == u'i' && lower(extension[2]) == u'n' &&
         lower(extension[3]) == u'i';
}

// The wait cursor for as long as it lives, however the run ends.
class BusyCursor {
 public:
  explicit BusyCursor(MainWindowView& view) : view_(view) { view_.ShowBusy(true); }
  ~BusyCursor() { view_.ShowBusy(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  MainWindowView& view_;
};

}  // namespace

std::u16string_view InitialText(Box box) {
  for (const ControlLayout& control : FormControls()) {
    if (control.box == box) return control.first_text;
  }
  return {};
}

MainWindow::MainWindow(MainWindowView& view, std::u16string application_title,
                       std::u16string settings_path)
    : view_(view),
      application_title_(std::move(application_title)),
      settings_path_(std::move(settings_path)),
      options_(settings_path_.empty() ? RunOptions{} : LoadSettings(settings_path_)) {}

void MainWindow::BrowseClicked() {
  Handle([this] {
    if (std::optional<std::u16string> path = view_.ChooseConfigurationFile(last_chosen_path_)) {
      ChooseFile(*path);
    }
    if (!file_chosen_) throw SelectFileFirstFailure();
  });
}

void MainWindow::AliasClicked() {
  Handle([this] {
    // The six values are read once, when the run starts: nothing can change them during it.
    const AliasParameters parameters{
        .start_offset = view_.Text(Box::StartOffset),
        .offset_increment = view_.Text(Box::OffsetIncrement),
        .consonant = view_.Text(Box::Consonant),
        .cutoff = view_.Text(Box::Cutoff),
        .preutterance = view_.Text(Box::Preutterance),
        .overlap = view_.Text(Box::Overlap),
    };
    const std::u16string path = view_.Text(Box::Path);
    const RunOptions options = options_;
    RunSummary summary;
    {
      BusyCursor busy(view_);
      summary = RunAliasGeneration(path, parameters, std::u16string(kDefaultTableName), output_,
                                   options, [this](std::size_t) { view_.KeepPainted(); });
    }
    if (options.listen) {
      const ListeningSummary& heard = summary.listening;
      view_.ShowInformation(application_title_,
                            WithFullStop(ListeningSummaryText(
                                heard.aliases, heard.heard, heard.unclear, heard.doubtful,
                                heard.recordings_missing, heard.recordings_unreadable)));
    }
    if (options.review) view_.OpenInBrowser(platform::AbsolutePath(ReviewPath(path)));
  });
}

void MainWindow::MenuItemChosen(MenuItemId id) {
  Handle([&] {
    RunOptions chosen = options_;
    switch (id) {
      case MenuItemId::KanaRomaji:
        chosen.naming.style = AliasStyle::KanaRomaji;
        break;
      case MenuItemId::VowelKana:
        chosen.naming.style = AliasStyle::VowelKana;
        break;
      case MenuItemId::VowelRomaji:
        chosen.naming.style = AliasStyle::VowelRomaji;
        break;
      case MenuItemId::KeepRepeats:
        chosen.naming.duplicates = Duplicates::Keep;
        break;
      case MenuItemId::DropRepeats:
        chosen.naming.duplicates = Duplicates::Drop;
        break;
      case MenuItemId::NumberRepeats:
        chosen.naming.duplicates = Duplicates::Number;
        break;
      case MenuItemId::Suffix:
        if (!AskText(kSuffixCaption, kSuffixPrompt, chosen.naming.suffix)) return;
        break;
      case MenuItemId::Ending:
        if (!AskText(kEndingCaption, kEndingPrompt, chosen.naming.ending)) return;
        break;
      case MenuItemId::Listen:
        chosen.listen = !chosen.listen;
        break;
      case MenuItemId::Review:
        chosen.review = !chosen.review;
        break;
    }
    if (chosen == options_) return;
    // The choice holds for this session even when it cannot be kept.
    options_ = std::move(chosen);
    if (!settings_path_.empty()) SaveSettings(settings_path_, options_);
  });
}

bool MainWindow::IsChecked(MenuItemId id) const {
  switch (id) {
    case MenuItemId::KanaRomaji:
      return options_.naming.style == AliasStyle::KanaRomaji;
    case MenuItemId::VowelKana:
      return options_.naming.style == AliasStyle::VowelKana;
    case MenuItemId::VowelRomaji:
      return options_.naming.style == AliasStyle::VowelRomaji;
    case MenuItemId::KeepRepeats:
      return options_.naming.duplicates == Duplicates::Keep;
    case MenuItemId::DropRepeats:
      return options_.naming.duplicates == Duplicates::Drop;
    case MenuItemId::NumberRepeats:
      return options_.naming.duplicates == Duplicates::Number;
    case MenuItemId::Listen:
      return options_.listen;
    case MenuItemId::Review:
      return options_.review;
    case MenuItemId::Suffix:
    case MenuItemId::Ending:
      break;
  }
  return false;
}

bool MainWindow::AskText(std::u16string_view caption, std::u16string_view prompt,
                         std::u16string& text) {
  std::optional<std::u16string> answer =
      view_.AskText(std::u16string(caption), std::u16string(prompt), text);
  if (!answer) return false;
  text = std::move(*answer);
  return true;
}

void MainWindow::BoxEntered(Box box, FocusCause cause) {
  if (box == Box::Path || cause != FocusCause::MovedFromAnotherControl) return;
  Handle([&] { view_.SetText(box, u""); });
}

void MainWindow::KeyPressed(char16_t character) {
  if (character == u'\x1B') Handle([this] { view_.Close(); });
}

bool MainWindow::AcceptsDrop(std::span<const std::u16string> paths) {
  return paths.size() == 1 && EndsWithIni(paths.front());
}

bool MainWindow::FilesDropped(std::span<const std::u16string> paths) {
  if (!AcceptsDrop(paths)) return false;
  Handle([&] { ChooseFile(paths.front()); });
  return true;
}

template <typename Handler>
void MainWindow::Handle(Handler&& handler) noexcept {
  // No exception may leave a handler: no toolkit's event loop can carry it.
  try {
    handler();
  } catch (...) {
    ShowFailure(std::current_exception());
  }
}

void MainWindow::ShowFailure(const std::exception_ptr& failure) noexcept {
  try {
    view_.ShowError(application_title_, FailureText(failure));
  } catch (...) {
    // The message box itself failed (no memory left for it, say): there is nothing left
    // to show the failure with, and the window goes on as after any failure.
  }
}

void MainWindow::ChooseFile(const std::u16string& path) {
  last_chosen_path_ = path;
  view_.SetText(Box::Path, path);
  file_chosen_ = true;
  // "tableroma.txt" is looked up in the current directory, so it is read from beside the
  // file picked.
  platform::ChangeToFolderOf(path);
}

}  // namespace renzoku
