#include "main_window.h"

#include <exception>
#include <new>
#include <utility>

#include "alias_run.h"
#include "failure.h"
#include "messages.h"
#include "platform.h"

namespace renzoku {
namespace {

bool EndsWithIni(std::u16string_view path) {
  if (path.size() < 4) return false;
  std::u16string_view extension = path.substr(path.size() - 4);
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  return extension[0] == u'.' && lower(extension[1]) == u'i' && lower(extension[2]) == u'n' &&
         lower(extension[3]) == u'i';
}

}  // namespace

std::u16string_view InitialText(Box box) {
  switch (box) {
    case Box::Path:
      return kPathPrompt;
    case Box::StartOffset:
      return kStartOffsetLabel;
    case Box::OffsetIncrement:
      return kOffsetIncrementLabel;
    case Box::Consonant:
      return kConsonantLabel;
    case Box::Cutoff:
      return kCutoffLabel;
    case Box::Preutterance:
      return kPreutteranceLabel;
    case Box::Overlap:
      return kOverlapLabel;
  }
  return {};
}

MainWindow::MainWindow(MainWindowView& view, std::u16string application_title)
    : view_(view), application_title_(std::move(application_title)) {}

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
    RunAliasGeneration(view_.Text(Box::Path), parameters, std::u16string(kDefaultTableName),
                       output_);
  });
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
    std::u16string message;
    try {
      std::rethrow_exception(failure);
    } catch (const Failure& known) {
      message = known.message();
    } catch (const std::bad_alloc&) {
      message = OutOfMemoryFailure().message();
    } catch (const std::exception& error) {
      message = platform::FromUtf8(error.what());
    } catch (...) {
      message = UnexpectedFailure().message();
    }
    view_.ShowError(application_title_, WithFullStop(std::move(message)));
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
