// A run started with a click on "Alias", and its failures in real message boxes.

#include <filesystem>

#include "dialog_script.h"
#include "shown_window.h"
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
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(bank_ / "oto.iniedit"); }));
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

}  // namespace
}  // namespace renzoku::test
