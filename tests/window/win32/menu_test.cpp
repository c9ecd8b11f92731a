// The Options menu as the system draws it: the shared table's items in the window's menu
// bar, reached with Alt and a mnemonic, and a run with its choices that writes what
// renzoku-cli writes with the same options.

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "dialog_script.h"
#include "options_menu.h"
#include "shown_window.h"
#include "test_files.h"
#include "text_dialog.h"
#include "worked_example.h"

namespace renzoku::test {
namespace {

using namespace win32;

struct MenuEntry {
  UINT type;
  UINT id;
  UINT state;
  std::u16string text;
};

MenuEntry EntryOf(HMENU menu, int position) {
  wchar_t text[128] = L"";
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING;
  item.dwTypeData = text;
  item.cch = 128;
  GetMenuItemInfoW(menu, position, TRUE, &item);
  return {item.fType, item.wID, item.fState, std::u16string(text, text + item.cch)};
}

using Win32Menu = ShownWindow;

TEST_F(Win32Menu, TheMenuBarHoldsTheSharedTable) {
  const HMENU bar = GetMenu(main());
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 1);
  EXPECT_EQ(EntryOf(bar, 0).text, u"&Options");
  const HMENU options = GetSubMenu(bar, 0);
  ASSERT_NE(options, nullptr);

  const auto table = OptionsMenuItems();
  int position = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const MenuItem& expected = table[i];
    SCOPED_TRACE(i);
    if (i > 0 && table[i - 1].group != expected.group) {
      EXPECT_TRUE(EntryOf(options, position++).type & MFT_SEPARATOR);
    }
    const MenuEntry entry = EntryOf(options, position++);
    EXPECT_EQ(entry.text, expected.text);
    EXPECT_EQ(entry.id, kFirstMenuCommand + static_cast<UINT>(expected.id));
    EXPECT_EQ((entry.type & MFT_RADIOCHECK) != 0, expected.kind == MenuItemKind::Radio);
    EXPECT_EQ((entry.state & MFS_CHECKED) != 0, window_->behaviour().IsChecked(expected.id));
  }
  EXPECT_EQ(GetMenuItemCount(options), position);
  // The form keeps its size: the window grew by the menu bar.
  RECT client;
  GetClientRect(main(), &client);
  EXPECT_EQ(client.right, 659);
  EXPECT_EQ(client.bottom, 201);
}

class Win32MenuRun : public ShownWindow {
 protected:
  void SetUp() override {
    for (const std::filesystem::path& dir : {bank_, by_command_}) {
      std::filesystem::create_directory(dir);
      WriteBytes(dir / "oto.ini", Cp932Lines({"_あかあか.wav=,,,,,"}));
      WriteBytes(dir / "tableroma.txt", kExampleTable);
    }
    std::filesystem::current_path(bank_);
    ShownWindow::SetUp();
  }

  // Alt+O, then an item's mnemonic.
  void Choose(WORD mnemonic) {
    PressWithAlt('O');
    PressKey(mnemonic);
  }

  TempDir dir_;
  // A Japanese folder, as a bank's often is.
  const std::filesystem::path bank_ = dir_.path() / u8"ボイス";
  const std::filesystem::path by_command_ = dir_.path() / "command";
  // The table is looked up in the current directory.
  CurrentDirectory in_bank_{dir_.path()};
};

TEST_F(Win32MenuRun, ChoicesFromTheKeyboardMakeTheRunOfTheCommandLine) {
  const MainWindow& behaviour = window_->behaviour();
  Choose('K');
  ASSERT_TRUE(PumpUntil([&] { return behaviour.options().naming.style == AliasStyle::VowelKana; }));
  Choose('N');
  ASSERT_TRUE(
      PumpUntil([&] { return behaviour.options().naming.duplicates == Duplicates::Number; }));
  std::u16string asked;
  {
    DialogScript suffix({[&](HWND dialog) {
      asked = WindowText(dialog);
      SetDlgItemTextW(dialog, kTextDialogBox, L"A3");
      PressDialogButton(dialog, IDOK);
    }});
    Choose('S');
    ASSERT_TRUE(PumpUntil([&] { return behaviour.options().naming.suffix == u"A3"; }));
  }
  EXPECT_EQ(asked, u"Pitch suffix");
  Choose('T');
  ASSERT_TRUE(PumpUntil([&] { return behaviour.options().listen; }));
  EXPECT_EQ(GetMenuState(GetSubMenu(GetMenu(main()), 0),
                         kFirstMenuCommand + static_cast<UINT>(MenuItemId::Listen), MF_BYCOMMAND) &
                MF_CHECKED,
            static_cast<UINT>(MF_CHECKED));

  // The focus is back in the path box, its text still selected.
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Item(Edit_filename); }));
  const std::u16string path = (bank_ / "oto.ini").u16string();
  TypeInto(Edit_filename, path);
  EXPECT_EQ(TextOf(Edit_filename), path);
  TabThroughAndTypeTheExampleValues();
  MessageBoxContents heard;
  DialogScript summary({[&](HWND dialog) {
    heard = ReadMessageBox(dialog);
    PressDialogButton(dialog, IDOK);
  }});
  Click(Item(Button2));
  ASSERT_TRUE(PumpUntil([&] { return summary.done() && GetForegroundWindow() == main(); }));

  std::vector<std::string> args = kExampleArguments;
  for (const char* option :
       {"--alias-style=vowel-kana", "--duplicates=number", "--suffix=A3", "--listen", "oto.ini"}) {
    args.push_back(option);
  }
  const ProcessResult command = RunProcess(RENZOKU_CLI, args, by_command_);
  ASSERT_EQ(command.exit_code, 0) << command.err;
  const std::string written = ReadBytes(bank_ / "oto.iniedit");
  EXPECT_EQ(written, ReadBytes(by_command_ / "oto.iniedit"));
  EXPECT_NE(written.find("A3"), std::string::npos);
  // What was heard, as the command prints it after the file's name.
  EXPECT_EQ(heard.caption, u"window_win32_tests");
  EXPECT_TRUE(heard.information_icon);
  const std::string printed = command.out.substr(std::string("oto.ini: ").size());
  EXPECT_EQ(heard.text, std::u16string(printed.begin(), printed.end() - 1) + u".");
}

}  // namespace
}  // namespace renzoku::test
