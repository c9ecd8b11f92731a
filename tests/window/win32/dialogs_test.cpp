// The system's file dialog, opened by a click on "...", and files dropped on the window.

#include <shlobj.h>

#include <filesystem>
#include <vector>

#include "dialog_script.h"
#include "shown_window.h"
#include "test_files.h"

namespace renzoku::test {
namespace {

using namespace win32;

BOOL CALLBACK FindEdit(HWND window, LPARAM found) {
  wchar_t kind[16] = L"";
  GetClassNameW(window, kind, 16);
  if (std::wstring(kind) != L"Edit") return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The edit box of the file name's combo box (cmb13).
HWND FileNameBox(HWND dialog) {
  HWND edit = nullptr;
  EnumChildWindows(GetDlgItem(dialog, 0x47c), FindEdit, reinterpret_cast<LPARAM>(&edit));
  return edit;
}

std::u16string SelectedFilter(HWND dialog) {
  const HWND filters = GetDlgItem(dialog, 0x470 /* cmb1 */);
  const LRESULT selected = SendMessageW(filters, CB_GETCURSEL, 0, 0);
  std::wstring text(static_cast<std::size_t>(SendMessageW(filters, CB_GETLBTEXTLEN, selected, 0)),
                    L'\0');
  text.resize(static_cast<std::size_t>(
      SendMessageW(filters, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text.data()))));
  return {text.begin(), text.end()};
}

class Win32Dialogs : public ShownWindow {
 protected:
  // Each dialog that the click opens is answered by one step.
  void Browse(std::vector<DialogScript::Step> steps) {
    DialogScript script(std::move(steps));
    Click(Item(Button_Browse));
    ASSERT_TRUE(PumpUntil([&] { return script.done() && GetForegroundWindow() == main(); }));
    PumpUntil([] { return false; }, 100ms);
    EXPECT_TRUE(script.unexpected().empty());
  }

  TempDir dir_;
  CurrentDirectory in_dir_{dir_.path()};
};

TEST_F(Win32Dialogs, TheFileDialogTakesANewNameAndCancelsKeepTheFirstPick) {
  const std::filesystem::path bank = dir_.path() / u8"ボイス";
  std::filesystem::create_directory(bank);
  const std::u16string picked = (bank / u8"あ.ini").u16string();

  // Cancelled before any pick: "Select a file first".
  std::u16string filter;
  MessageBoxContents shown;
  Browse({[&](HWND dialog) {
            filter = SelectedFilter(dialog);
            PressDialogButton(dialog, IDCANCEL);
          },
          [&](HWND dialog) {
            shown = ReadMessageBox(dialog);
            PressDialogButton(dialog, IDOK);
          }});
  EXPECT_EQ(filter, u"UTAU oto file (*.ini)");
  EXPECT_EQ(shown.text, u"Select a file first.");
  EXPECT_EQ(TextOf(Edit_filename), u"Click on the browse button to choose a file.");

  // A name that does not exist yet is taken whole, and its folder becomes the current one.
  Browse({[&](HWND dialog) {
    // Typed, as a user types it: the box has the focus when the dialog opens.
    SetFocus(FileNameBox(dialog));
    Type(picked);
    PressKey(VK_RETURN);
  }});
  EXPECT_EQ(TextOf(Edit_filename), picked);
  EXPECT_EQ(std::filesystem::current_path(), bank);

  // The next dialog starts at that file; cancelling it shows nothing and changes nothing.
  std::u16string offered;
  Browse({[&](HWND dialog) {
    offered = WindowText(FileNameBox(dialog));
    PressDialogButton(dialog, IDCANCEL);
  }});
  EXPECT_TRUE(offered.ends_with(u"あ.ini")) << std::filesystem::path(offered);
  EXPECT_EQ(TextOf(Edit_filename), picked);
}

// A drop as the shell makes it: a DROPFILES block with the names, each ending in NUL, and
// one more NUL after the last.
HGLOBAL DropOf(const std::vector<std::u16string>& paths) {
  std::u16string names;
  for (const auto& path : paths) names += path + u'\0';
  names += u'\0';
  const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(char16_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::copy(names.begin(), names.end(), reinterpret_cast<char16_t*>(drop + 1));
  GlobalUnlock(memory);
  return memory;
}

TEST_F(Win32Dialogs, ADroppedOtoFileCountsAsPickedAndOtherDropsAreRefused) {
  const std::filesystem::path bank = dir_.path() / u8"ボイス";
  std::filesystem::create_directory(bank);
  const std::u16string dropped = (bank / "OTO.INI").u16string();
  const std::u16string other = (bank / "other.ini").u16string();

  SendMessageW(main(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({dropped})), 0);
  EXPECT_EQ(TextOf(Edit_filename), dropped);
  EXPECT_EQ(std::filesystem::current_path(), bank);
  EXPECT_TRUE(window_->behaviour().file_chosen());

  struct Case {
    const char* name;
    std::vector<std::u16string> paths;
  };
  for (const Case& c : {Case{"two files", {other, other}},
                        Case{"not an oto file", {(bank / "a.wav").u16string()}}}) {
    SCOPED_TRACE(c.name);
    SendMessageW(main(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(c.paths)), 0);
    EXPECT_EQ(TextOf(Edit_filename), dropped);
  }
}

}  // namespace
}  // namespace renzoku::test
