// A run behind "Alias" as the window's behaviour drives it off the window's thread: how far
// it is, a stop asked for by Escape or by closing the window, and what can and cannot
// happen meanwhile.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "fake_view.h"
#include "main_window.h"
#include "messages.h"
#include "test_files.h"
#include "worked_example.h"

namespace renzoku {
namespace {

using namespace std::chrono_literals;
using test::FakeView;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using Progress = FakeView::Progress;

// A clock that moves on by `step` each time it is read: a run of several recordings lasts
// long enough to show how far it is.
struct SteppingClock {
  std::chrono::steady_clock::duration step;
  std::chrono::steady_clock::time_point now{};
  std::chrono::steady_clock::time_point operator()() { return now += step; }
};

// Four recordings, each of one alias, and a line set up already.
const std::string kFourRecordings =
    test::Cp932Lines({"_あ.wav=,,,,,", "_か.wav=,,,,,", "keep.wav=k,1,2,3,4,5", "_あか.wav=,,,,,",
                      "_かあ.wav=,,,,,"});

struct Bank {
  explicit Bank(std::chrono::steady_clock::duration step = 1s)
      : window(view, test::kTitle, {}, SteppingClock{step}) {
    WriteBytes(dir / "oto.ini", kFourRecordings);
    WriteBytes(dir / "tableroma.txt", test::kExampleTable);
    const AliasParameters& example = test::kExampleParameters;
    view.texts[Box::Path] = (dir / "oto.ini").u16string();
    view.texts[Box::StartOffset] = example.start_offset;
    view.texts[Box::OffsetIncrement] = example.offset_increment;
    view.texts[Box::Consonant] = example.consonant;
    view.texts[Box::Cutoff] = example.cutoff;
    view.texts[Box::Preutterance] = example.preutterance;
    view.texts[Box::Overlap] = example.overlap;
  }
  std::filesystem::path Result() const { return dir / "oto.iniedit"; }

  TempDir dir;
  test::CurrentDirectory inside{dir.path()};
  FakeView view;
  MainWindow window;
};

// A long run shows each recording done, in order, with the total, in the message area and
// wherever else the system shows progress; once it ends the message area holds what it
// held before, and the result is written.
TEST(RunProgress, ALongRunShowsHowFarItIsInOrder) {
  Bank bank;
  bank.view.message_area = u"typed by the user";
  bank.window.AliasClicked();
  EXPECT_EQ(bank.view.progress, (std::vector<Progress>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
  EXPECT_EQ(bank.view.message_area_texts,
            (std::vector<std::u16string>{RunProgressText(false, 1, 4), RunProgressText(false, 2, 4),
                                         RunProgressText(false, 3, 4), RunProgressText(false, 4, 4),
                                         u"typed by the user"}));
  EXPECT_EQ(bank.view.message_area, u"typed by the user");
  EXPECT_EQ(bank.view.messages, std::vector<std::u16string>{});
  EXPECT_TRUE(std::filesystem::exists(bank.Result()));
  EXPECT_FALSE(bank.view.busy);
  EXPECT_EQ(bank.view.busy_changes, 2);
  EXPECT_FALSE(bank.window.running());
}

TEST(RunProgress, ProgressSaysListeningWhenTheRunListens) {
  Bank bank;
  bank.window.MenuItemChosen(MenuItemId::Listen);
  bank.window.AliasClicked();
  ASSERT_FALSE(bank.view.message_area_texts.empty());
  EXPECT_EQ(bank.view.message_area_texts.front(), u"Listening: 1 of 4 recordings");
  // What was heard is told once the message area holds its own text again.
  EXPECT_EQ(bank.view.message_area, kInstructions);
  EXPECT_EQ(bank.view.informations.size(), 1u);
}

// A run shorter than the delay looks as it always did: nothing in the message area, nothing
// on the taskbar.
TEST(RunProgress, AShortRunShowsNoProgress) {
  Bank bank(1ms);
  bank.window.AliasClicked();
  EXPECT_EQ(bank.view.progress, std::vector<Progress>{});
  EXPECT_EQ(bank.view.message_area_texts, std::vector<std::u16string>{});
  EXPECT_EQ(ReadBytes(bank.Result()).empty(), false);
}

// Escape during a run stops it after the recording it is at: no result and no temporary
// file are left, an earlier result stays byte for byte, and the message area says so. The
// window stays open.
TEST(RunProgress, EscapeStopsTheRunAndKeepsAnEarlierResult) {
  for (const bool review : {false, true}) {
    SCOPED_TRACE(review ? "with a review page" : "without a review page");
    Bank bank;
    if (review) bank.window.MenuItemChosen(MenuItemId::Review);
    WriteBytes(bank.Result(), "an earlier result\r\n");
    bank.view.progress_shown = [&] {
      if (bank.view.progress.size() == 2) bank.window.KeyPressed(u'\x1B');
    };
    bank.window.AliasClicked();
    EXPECT_EQ(bank.view.progress, (std::vector<Progress>{{1, 4}, {2, 4}}));
    EXPECT_EQ(bank.view.message_area, RunStoppedText(2, 4));
    EXPECT_EQ(bank.view.message_area_texts.at(2), kRunStopping);
    EXPECT_EQ(ReadBytes(bank.Result()), "an earlier result\r\n");
    EXPECT_EQ(test::FileNames(bank.dir.path()),
              (std::vector<std::string>{"oto.ini", "oto.iniedit", "tableroma.txt"}));
    EXPECT_EQ(bank.view.messages, std::vector<std::u16string>{});
    EXPECT_EQ(bank.view.opened, std::vector<std::u16string>{});
    EXPECT_EQ(bank.view.closes, 0);
    EXPECT_FALSE(bank.view.busy);
    EXPECT_FALSE(bank.window.running());

    // The next run goes to its end, and gives the message area back its own text.
    bank.view.progress_shown = nullptr;
    bank.window.AliasClicked();
    EXPECT_EQ(bank.view.message_area, kInstructions);
    EXPECT_NE(ReadBytes(bank.Result()), "an earlier result\r\n");
  }
}

// Closing the window during a run stops the run; the window closes once it has ended, and
// nothing is written.
TEST(RunProgress, ClosingDuringARunStopsItThenCloses) {
  Bank bank;
  bank.view.hold_work = true;
  bank.window.AliasClicked();
  ASSERT_TRUE(bank.window.running());
  EXPECT_FALSE(bank.window.CloseRequested());
  EXPECT_EQ(bank.view.closes, 0);
  bank.view.RunHeldWork();
  EXPECT_EQ(bank.view.closes, 1);
  EXPECT_FALSE(std::filesystem::exists(bank.Result()));
  EXPECT_TRUE(bank.window.CloseRequested());
}

// While a run goes on, nothing can start another one or change what it runs with.
TEST(RunProgress, NothingChangesTheRunWhileItGoesOn) {
  Bank bank;
  bank.view.hold_work = true;
  bank.window.AliasClicked();
  ASSERT_TRUE(bank.window.running());
  bank.view.reads.clear();

  bank.window.AliasClicked();
  bank.window.MenuItemChosen(MenuItemId::VowelRomaji);
  bank.window.MenuItemChosen(MenuItemId::Suffix);
  bank.view.answers = {(bank.dir / "other.ini").u16string()};
  bank.window.BrowseClicked();
  const std::u16string dropped[] = {(bank.dir / "other.ini").u16string()};
  EXPECT_FALSE(bank.window.FilesDropped(dropped));
  for (const Box box : test::kParameterBoxes) {
    bank.window.BoxEntered(box, FocusCause::MovedFromAnotherControl);
  }

  EXPECT_EQ(bank.view.jobs, 1);
  EXPECT_EQ(bank.view.reads, (std::map<Box, int>{}));
  EXPECT_EQ(bank.view.asked.size(), 0u);
  EXPECT_EQ(bank.view.dialog_start_paths.size(), 0u);
  EXPECT_EQ(bank.window.options(), RunOptions{});
  EXPECT_EQ(bank.view.texts[Box::Path], (bank.dir / "oto.ini").u16string());
  EXPECT_EQ(bank.view.texts[Box::StartOffset], test::kExampleParameters.start_offset);

  bank.view.RunHeldWork();
  EXPECT_FALSE(bank.window.running());
  EXPECT_TRUE(std::filesystem::exists(bank.Result()));
  // Once it has ended, "Alias" starts the next.
  bank.window.AliasClicked();
  EXPECT_EQ(bank.view.jobs, 2);
}

// A failure on the run's thread is shown on the window's, with the full-stop rule, and the
// message area gets its own text back.
TEST(RunProgress, AFailureOfTheRunIsShownOnTheWindowsThread) {
  Bank bank;
  bank.view.texts[Box::OffsetIncrement] = u"x";
  bank.window.AliasClicked();
  EXPECT_EQ(bank.view.messages,
            std::vector<std::u16string>{u"''x'' is not a valid integer value."});
  EXPECT_EQ(bank.view.message_area, kInstructions);
  EXPECT_FALSE(std::filesystem::exists(bank.Result()));
  EXPECT_FALSE(bank.view.busy);
}

}  // namespace
}  // namespace renzoku
