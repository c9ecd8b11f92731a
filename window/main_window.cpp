#include "main_window.h"

#include <atomic>
#include <exception>
#include <utility>

#include "failure.h"
#include "form_layout.h"
#include "messages.h"
#include "platform/platform.h"
#include "run/alias_run.h"
#include "run/recording_count.h"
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

// Thrown on the run's thread, between two recordings, when the user asked it to stop: it
// unwinds the run as a failure does, so that nothing is written, and never leaves that
// thread.
struct RunStopped {};

}  // namespace

// What the window's thread and the run's thread share.
struct MainWindow::Run {
  std::atomic<bool> stop{false};
  std::atomic<std::size_t> done{0};
  std::atomic<std::size_t> total{0};
  // One progress message at a time waits for the window, however fast recordings go.
  std::atomic<bool> progress_posted{false};
  bool listening = false;
  RunOptions options;
  std::u16string path;
  std::chrono::steady_clock::time_point started;
};

// How a run ended, made on its thread and handed to the window's.
struct MainWindow::RunEnd {
  RunSummary summary;
  OutputList output;
  bool stopped = false;
  std::exception_ptr failure;  // what ended the run otherwise, if anything
};

std::u16string_view InitialText(Box box) {
  for (const ControlLayout& control : FormControls()) {
    if (control.box == box) return control.first_text;
  }
  return {};
}

MainWindow::MainWindow(MainWindowView& view, std::u16string application_title,
                       std::u16string settings_path, Clock clock)
    : view_(view),
      application_title_(std::move(application_title)),
      settings_path_(std::move(settings_path)),
      clock_(std::move(clock)),
      options_(settings_path_.empty() ? RunOptions{} : LoadSettings(settings_path_)) {}

void MainWindow::BrowseClicked() {
  if (running()) return;
  Handle([this] {
    if (std::optional<std::u16string> path = view_.ChooseConfigurationFile(last_chosen_path_)) {
      ChooseFile(*path);
    }
    if (!file_chosen_) throw SelectFileFirstFailure();
  });
}

void MainWindow::AliasClicked() {
  if (running()) return;
  Handle([this] {
    // The six values are read once, when the run starts: nothing can change them during it.
    AliasParameters parameters{
        .start_offset = view_.Text(Box::StartOffset),
        .offset_increment = view_.Text(Box::OffsetIncrement),
        .consonant = view_.Text(Box::Consonant),
        .cutoff = view_.Text(Box::Cutoff),
        .preutterance = view_.Text(Box::Preutterance),
        .overlap = view_.Text(Box::Overlap),
    };
    auto run = std::make_shared<Run>();
    run->path = view_.Text(Box::Path);
    run->options = options_;
    run->listening = options_.listen || options_.review;
    run->started = clock_();
    // The table name stays relative: the current folder cannot move during the run, since
    // no file can be picked or dropped then.
    auto job = [this, run, parameters = std::move(parameters)] {
      auto end = std::make_shared<RunEnd>();
      try {
        run->total = CountRecordings(run->path);
        end->summary = RunAliasGeneration(run->path, parameters, std::u16string(kDefaultTableName),
                                          end->output, run->options, [&](std::size_t done) {
                                            if (run->stop) throw RunStopped{};
                                            run->done = done;
                                            if (!run->progress_posted.exchange(true)) {
                                              view_.PostToWindow([this] { ShowRunProgress(); });
                                            }
                                          });
      } catch (const RunStopped&) {
        end->stopped = true;
      } catch (...) {
        // Carried as data, and made into text on the window's thread.
        end->failure = std::current_exception();
      }
      try {
        view_.PostToWindow([this, end] { EndRun(*end); });
      } catch (...) {
        // No memory left even to say that the run ended; its result, if any, is written.
      }
    };
    view_.ShowBusy(true);
    run_ = run;
    try {
      view_.StartWork(std::move(job));
    } catch (...) {
      run_ = nullptr;
      view_.ShowBusy(false);
      throw;
    }
  });
}

void MainWindow::ShowRunProgress() {
  if (!run_) return;
  run_->progress_posted = false;
  // Once a stop is asked for, the message area says so until the run ends.
  if (run_->stop || clock_() - run_->started < kProgressDelay) return;
  const std::size_t done = run_->done, total = run_->total;
  Handle([&] { SetMessageArea(RunProgressText(run_->listening, done, total)); });
  view_.ShowProgress(done, total);
}

void MainWindow::EndRun(RunEnd& end) {
  const std::shared_ptr<Run> run = std::move(run_);
  output_ = std::move(end.output);
  view_.ShowBusy(false);
  Handle([&] {
    if (end.stopped) {
      SetMessageArea(RunStoppedText(run->done, run->total));
    } else if (message_area_before_) {
      view_.SetMessageAreaText(*message_area_before_);
      message_area_before_.reset();
    }
  });
  if (close_after_run_) {
    Handle([this] { view_.Close(); });
    return;
  }
  if (end.stopped) return;
  if (end.failure) {
    ShowFailure(end.failure);
    return;
  }
  Handle([&] {
    // What renzoku-cli prints after a file: what was heard, and the names it could not read
    // whole or at all. A run with none of these shows no box, as it always did.
    std::u16string information;
    if (run->options.listen) {
      const ListeningSummary& heard = end.summary.listening;
      information = WithFullStop(ListeningSummaryText(heard.aliases, heard.heard, heard.unclear,
                                                      heard.doubtful, heard.recordings_missing,
                                                      heard.recordings_unreadable));
    }
    if (!end.summary.unknown_tokens.empty()) {
      if (!information.empty()) information += u"\n";
      information += WithFullStop(UnknownTokensText(end.summary.unknown_tokens.size(),
                                                    DistinctTokens(end.summary.unknown_tokens)));
    }
    if (!end.summary.names_without_syllables.empty()) {
      if (!information.empty()) information += u"\n";
      information += WithFullStop(NamesWithoutSyllablesText(end.summary.names_without_syllables));
    }
    if (!information.empty()) view_.ShowInformation(application_title_, information);
    if (run->options.review) view_.OpenInBrowser(platform::AbsolutePath(ReviewPath(run->path)));
  });
}

void MainWindow::SetMessageArea(std::u16string_view text) {
  if (!message_area_before_) message_area_before_ = view_.MessageAreaText();
  view_.SetMessageAreaText(text);
}

void MainWindow::StopRun() noexcept {
  if (!run_ || run_->stop) return;
  run_->stop = true;
  Handle([this] { SetMessageArea(kRunStopping); });
}

bool MainWindow::CloseRequested() {
  if (!running()) return true;
  close_after_run_ = true;
  StopRun();
  return false;
}

void MainWindow::MenuItemChosen(MenuItemId id) {
  if (running()) return;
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
      case MenuItemId::SoundAlike:
        chosen.naming.sound_alike = !chosen.naming.sound_alike;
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
    case MenuItemId::SoundAlike:
      return options_.naming.sound_alike;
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
  if (box == Box::Path || cause != FocusCause::MovedFromAnotherControl || running()) return;
  Handle([&] { view_.SetText(box, u""); });
}

void MainWindow::KeyPressed(char16_t character) {
  if (character != u'\x1B') return;
  // Escape during a run stops it, and the window stays to say so.
  if (running()) {
    StopRun();
  } else {
    Handle([this] { view_.Close(); });
  }
}

bool MainWindow::AcceptsDrop(std::span<const std::u16string> paths) {
  return paths.size() == 1 && EndsWithIni(paths.front());
}

bool MainWindow::FilesDropped(std::span<const std::u16string> paths) {
  if (!AcceptsDrop(paths) || running()) return false;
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
