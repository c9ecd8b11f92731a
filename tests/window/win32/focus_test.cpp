// Focus and keys as the system delivers them: which arrivals of the focus empty a box, and
// Escape from every kind of control.

#include "dialog_script.h"
#include "shown_window.h"

namespace renzoku::test {
namespace {

using namespace win32;

using Win32Focus = ShownWindow;

TEST_F(Win32Focus, TabEmptiesEveryBoxItEntersAndSelectsThePath) {
  for (const ControlId id : {Button_Browse, Button2, Memo1, Start_Offset, Cutoff, Consonant,
                             Offset_increment, Overlap, Preutterance}) {
    TabTo(id);
  }
  for (const ControlId id :
       {Start_Offset, Cutoff, Consonant, Offset_increment, Overlap, Preutterance}) {
    EXPECT_EQ(TextOf(id), u"") << id;
  }
  // What was typed goes too when the focus comes back, from either side.
  TypeInto(Preutterance, u"250");
  TabTo(Overlap, /*backwards=*/true);
  TypeInto(Overlap, u"80");
  TabTo(Preutterance);
  EXPECT_EQ(TextOf(Preutterance), u"");
  EXPECT_EQ(TextOf(Overlap), u"80");

  // Round to the path box, which keeps its text and has it selected.
  TabTo(Edit_filename);
  EXPECT_EQ(TextOf(Edit_filename), u"Click on the browse button to choose a file.");
  DWORD start = 1, end = 0;
  SendMessageW(Item(Edit_filename), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, TextOf(Edit_filename).size());
  EXPECT_EQ(TextOf(Memo1).substr(0, 14), u"Please choose ");
}

TEST_F(Win32Focus, AClickEmptiesABoxButReactivationAndAMessageBoxDoNot) {
  Click(Item(Cutoff));
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Item(Cutoff); }));
  EXPECT_EQ(TextOf(Cutoff), u"");
  TypeInto(Cutoff, u"-400");

  // Another program's window takes the activation.
  const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                                     300, 300, 200, nullptr, nullptr, nullptr, nullptr);
  Click(other);
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == other; }));
  // A click on the window's background, where no control is, brings it back.
  POINT background{4, 4};
  ClientToScreen(main(), &background);
  ClickAt(background);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Item(Cutoff); }));
  DestroyWindow(other);
  EXPECT_EQ(TextOf(Cutoff), u"-400");

  // A message box ("File not found.") comes and goes while the box has the focus.
  DialogScript script({[](HWND dialog) { PressDialogButton(dialog, IDOK); }});
  PostMessageW(main(), WM_COMMAND, MAKEWPARAM(Button2, BN_CLICKED),
               reinterpret_cast<LPARAM>(Item(Button2)));
  ASSERT_TRUE(PumpUntil([&] { return script.done() && GetFocus() == Item(Cutoff); }));
  PumpUntil([] { return false; }, 100ms);
  EXPECT_EQ(TextOf(Cutoff), u"-400");
}

TEST_F(Win32Focus, EscapeClosesTheWindowFromAnyControl) {
  struct Case {
    const char* name;
    ControlId id;
  };
  // One of each kind: a single-line box, a button, the multi-line box, a parameter box.
  for (const Case& c : {Case{"Edit_filename", Edit_filename}, Case{"Button2", Button2},
                        Case{"Memo1", Memo1}, Case{"Overlap", Overlap}}) {
    SCOPED_TRACE(c.name);
    Open();
    SetFocus(Item(c.id));
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Item(c.id); }));
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return main() == nullptr; })) << "the window is still open";
  }
}

}  // namespace
}  // namespace renzoku::test
