// A run started with a click on "Alias", and its failures in real message boxes.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "dialog_script.h"
#include "options_menu.h"
#include "platform/platform.h"
#include "shown_window.h"
#include "slow_bank.h"
#include "test_files.h"
#include "worked_example.h"

namespace renzoku::test {
namespace {

using namespace win32;

class Win32Run : public ShownWindow {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(bank_);
    WriteBytes(bank_ / "oto.ini", kExampleConfiguration);
    WriteBytes(bank_ / "tableroma.txt", kExampleTable);
    ShownWindow::SetUp();
  }
  std::u16string ConfigPath() const { return (bank_ / "oto.ini").u16string(); }

  TempDir dir_;
  // A Japanese folder, as a bank's often is.
  const std::filesystem::path bank_ = dir_.path() / u8"ボイス";
  // The table is looked up in the current directory.
  CurrentDirectory in_bank_{dir_.path()};
};

TEST_F(Win32Run, TypedValuesAndAClickOnAliasWriteTheResult) {
  std::filesystem::current_path(bank_);
  // The path box starts with its text selected: typing replaces it.
  TypeInto(Edit_filename, ConfigPath());
  EXPECT_EQ(TextOf(Edit_filename), ConfigPath());
  TabThroughAndTypeTheExampleValues();
  DialogScript no_message_box({});
  Click(Item(Button2));
  // The run's worker renames the result into place; under Wine, with the machine busy, the
  // name has been seen a moment before the file would open.
  ASSERT_TRUE(PumpUntil([&] { return std::ifstream(bank_ / "oto.iniedit").good(); }));
  EXPECT_EQ(ReadBytes(bank_ / "oto.iniedit"), kExampleResult);
  EXPECT_EQ(ReadBytes(bank_ / "oto.ini"), kExampleConfiguration);
  EXPECT_TRUE(no_message_box.unexpected().empty());
}

TEST_F(Win32Run, FailuresShowInAnErrorMessageBoxCaptionedWithTheProgramsTitle) {
  struct Case {
    const char* name;
    bool type_path;
    std::u16string message;
  };
  const Case cases[] = {
      // The path box still holds its label, and no such file exists.
      {"no file chosen", false, u"File not found."},
      // The first value still holds its label when the unconfigured line is reached.
      {"a label for a value", true, u"''Start Offset'' is not a valid integer value."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.type_path) SetWindowTextW(Item(Edit_filename), (bank_ / "oto.ini").c_str());
    MessageBoxContents shown;
    DialogScript script({[&](HWND dialog) {
      shown = ReadMessageBox(dialog);
      PressDialogButton(dialog, IDOK);
    }});
    Click(Item(Button2));
    ASSERT_TRUE(PumpUntil([&] { return script.done() && GetForegroundWindow() == main(); }));
    // The program file is window_win32_tests.exe.
    EXPECT_EQ(shown.caption, u"window_win32_tests");
    EXPECT_EQ(shown.text, c.message);
    EXPECT_TRUE(shown.error_icon);
    EXPECT_EQ(shown.buttons.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(bank_ / "oto.iniedit"));
  }
}

// A run over a bank made to take a minute: listening on, the example's values typed, and
// "Alias" pressed. SendMessage returns only once the click's handler has: the run goes on.
class Win32LongRun : public ShownWindow {
 protected:
  void SetUp() override {
    WriteSlowBank(dir_.path());
    ShownWindow::SetUp();
    SendMessageW(main(), WM_COMMAND, kFirstMenuCommand + static_cast<int>(MenuItemId::Listen), 0);
    ASSERT_TRUE(window_->behaviour().options().listen);
    SetWindowTextW(Item(Edit_filename), (dir_.path() / "oto.ini").c_str());
    const std::pair<ControlId, const wchar_t*> values[] = {
        {Start_Offset, L"100"}, {Offset_increment, L"250"}, {Consonant, L"80"},
        {Cutoff, L"-300"},      {Preutterance, L"120"},     {Overlap, L"40"}};
    for (const auto& [id, value] : values) SetWindowTextW(Item(id), value);
    SendMessageW(main(), WM_COMMAND, MAKEWPARAM(Button2, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(Button2)));
    ASSERT_TRUE(window_->behaviour().running());
  }
  bool Running() const {
    return window_ != nullptr && main() != nullptr && window_->behaviour().running();
  }

  TempDir dir_;
  CurrentDirectory in_bank_{dir_.path()};
};

// The system asks a window whether it answers as SendMessageTimeout does, from another
// thread: during the run the window answers, shows how far the run is, and Escape stops
// it; the earlier result stays and the message area says so.
TEST_F(Win32LongRun, TheWindowAnswersAndEscapeStopsTheRun) {
  std::atomic<bool> asked = false;
  std::atomic<LRESULT> answered = 0;
  std::thread system([&] {
    DWORD_PTR result = 0;
    answered = SendMessageTimeoutW(main(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
    asked = true;
  });
  const bool returned = PumpUntil([&] { return asked.load(); }, 10s);
  system.join();
  ASSERT_TRUE(returned);
  EXPECT_NE(answered.load(), 0) << "the window did not answer";
  EXPECT_TRUE(Running()) << "the run ended before the window was asked";

  ASSERT_TRUE(PumpUntil([&] { return TextOf(Memo1).starts_with(u"Listening: "); }, 10s))
      << "the message area holds: " << platform::ToUtf8(TextOf(Memo1));
  EXPECT_TRUE(TextOf(Memo1).ends_with(u" of 3000 recordings"));
  EXPECT_TRUE(Running());

  SetFocus(Item(Start_Offset));
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return !Running(); }, 10s));
  ASSERT_NE(main(), nullptr) << "Escape during a run closed the window";
  EXPECT_TRUE(TextOf(Memo1).starts_with(u"Stopped after "));
  EXPECT_EQ(TextOf(Start_Offset), u"100");
  EXPECT_EQ(ReadBytes(dir_ / "oto.iniedit"), kEarlierResult);
  EXPECT_EQ(FileNames(dir_.path()).size(), 4u);
}

// Closing the window during the run stops the run, then the window goes.
TEST_F(Win32LongRun, ClosingStopsTheRunFirst) {
  // As the close box sends it: the window stays until the run has stopped.
  SendMessageW(main(), WM_CLOSE, 0, 0);
  ASSERT_NE(main(), nullptr);
  EXPECT_TRUE(window_->behaviour().running());
  ASSERT_TRUE(PumpUntil([&] { return main() == nullptr; }, 10s));
  EXPECT_EQ(ReadBytes(dir_ / "oto.iniedit"), kEarlierResult);
}

}  // namespace
}  // namespace renzoku::test
