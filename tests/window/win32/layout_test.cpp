// The window as drawn by the system: its controls' kinds, bounds, texts, fonts and tab order,
// at 96 dpi and after a change of dpi.

#include <array>
#include <string>

#include "dpi.h"
#include "shown_window.h"

namespace renzoku::test {
namespace {

using namespace win32;

struct ExpectedControl {
  const char* name;
  ControlId id;
  const wchar_t* kind;
  RECT bounds;  // left, top, right, bottom at 96 dpi
  std::u16string text;
  const wchar_t* font;
  LONG font_height;
};

// Tab order. The six boxes stand top to bottom as Start Offset, Offset increment, Consonant,
// Cutoff, Preutterance, Overlap.
const std::array<ExpectedControl, 10> kControls{{
    {"Edit_filename",
     Edit_filename,
     L"Edit",
     {8, 8, 521, 29},
     u"Click on the browse button to choose a file.",
     L"MS Sans Serif",
     -11},
    {"Button_Browse", Button_Browse, L"Button", {528, 8, 553, 33}, u"...", L"MS Sans Serif", -11},
    {"Button2", Button2, L"Button", {559, 8, 651, 33}, u"Alias", L"MS Sans Serif", -11},
    {"Memo1",
     Memo1,
     L"Edit",
     {8, 40, 553, 194},
     u"Please choose your file and click on \"Alias\".\r\nThis only works with VCV in hiragana.",
     L"ＭＳ Ｐ明朝",
     -13},
    {"Start_Offset",
     Start_Offset,
     L"Edit",
     {559, 39, 651, 60},
     u"Start Offset",
     L"MS Sans Serif",
     -11},
    {"Cutoff", Cutoff, L"Edit", {559, 120, 651, 141}, u"Cutoff", L"MS Sans Serif", -11},
    {"Consonant", Consonant, L"Edit", {559, 93, 651, 114}, u"Consonant", L"MS Sans Serif", -11},
    {"Offset_increment",
     Offset_increment,
     L"Edit",
     {559, 66, 651, 87},
     u"Offset increment",
     L"MS Sans Serif",
     -11},
    {"Overlap", Overlap, L"Edit", {559, 173, 651, 194}, u"Overlap", L"MS Sans Serif", -11},
    {"Preutterance",
     Preutterance,
     L"Edit",
     {559, 146, 651, 167},
     u"Preutterance",
     L"MS Sans Serif",
     -11},
}};

LOGFONTW FontOf(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

void ExpectBounds(const RECT& actual, const RECT& expected) {
  EXPECT_EQ(actual.left, expected.left);
  EXPECT_EQ(actual.top, expected.top);
  EXPECT_EQ(actual.right, expected.right);
  EXPECT_EQ(actual.bottom, expected.bottom);
}

using Win32Layout = ShownWindow;

TEST_F(Win32Layout, TheControlsStandAsDesignedAt96Dpi) {
  ASSERT_EQ(DpiOf(main()), 96u) << "the test's display must be at 96 dpi";
  for (const ExpectedControl& expected : kControls) {
    SCOPED_TRACE(expected.name);
    const HWND control = Item(expected.id);
    ASSERT_NE(control, nullptr);
    wchar_t kind[32] = L"";
    GetClassNameW(control, kind, 32);
    EXPECT_EQ(CompareStringOrdinal(kind, -1, expected.kind, -1, TRUE), CSTR_EQUAL);
    ExpectBounds(BoundsInParent(control), expected.bounds);
    EXPECT_EQ(WindowText(control), expected.text);
    const LOGFONTW font = FontOf(control);
    EXPECT_STREQ(font.lfFaceName, expected.font);
    EXPECT_EQ(font.lfHeight, expected.font_height);
    if (std::wstring(expected.kind) == L"Edit") {
      // No limit beyond the system's own (30,000 characters by default).
      EXPECT_GT(SendMessageW(control, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFF0);
    }
  }
}

TEST_F(Win32Layout, TabVisitsTheControlsInTheirOrder) {
  HWND control = Item(Edit_filename);
  for (std::size_t i = 1; i <= kControls.size(); ++i) {
    const ExpectedControl& expected = kControls[i % kControls.size()];
    SCOPED_TRACE(expected.name);
    control = GetNextDlgTabItem(main(), control, FALSE);
    EXPECT_EQ(control, Item(expected.id));
  }
}

TEST_F(Win32Layout, TheWindowIsASizeableClassicForm) {
  EXPECT_EQ(WindowText(main()), u"Form1");
  RECT client;
  GetClientRect(main(), &client);
  EXPECT_EQ(client.right, 659);
  EXPECT_EQ(client.bottom, 201);
  const LONG_PTR style = GetWindowLongPtrW(main(), GWL_STYLE);
  for (const LONG_PTR part :
       {WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX}) {
    EXPECT_EQ(style & part, part) << std::hex << part;
  }
  EXPECT_EQ(GetClassLongPtrW(main(), GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
  EXPECT_TRUE(GetWindowLongPtrW(main(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  // The program scales itself, per monitor, instead of being stretched.
  EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(main())),
            DPI_AWARENESS_PER_MONITOR_AWARE);

  // The instructions wrap at the box's width and scroll down.
  const LONG_PTR memo = GetWindowLongPtrW(Item(Memo1), GWL_STYLE);
  EXPECT_TRUE(memo & ES_MULTILINE);
  EXPECT_TRUE(memo & WS_VSCROLL);
  EXPECT_FALSE(memo & (ES_AUTOHSCROLL | WS_HSCROLL));

  // At start the path box has the focus, its text selected to be typed over.
  EXPECT_EQ(GetFocus(), Item(Edit_filename));
  DWORD start = 1, end = 0;
  SendMessageW(Item(Edit_filename), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, TextOf(Edit_filename).size());
}

TEST_F(Win32Layout, AChangeOfDpiScalesControlsAndFonts) {
  struct Case {
    const char* name;
    UINT dpi;
    RECT memo, alias;
    LONG form_font, instructions_font;
  };
  // Lengths scale with the dpi, rounded to the nearest pixel.
  const Case cases[] = {
      {"150 %", 144, {12, 60, 830, 291}, {839, 12, 977, 50}, -17, -20},
      {"back to 100 %", 96, {8, 40, 553, 194}, {559, 8, 651, 33}, -11, -13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Where the system would put the window: it goes there, whatever its own size.
    RECT suggested{10, 20, 710, 320};
    SendMessageW(main(), WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    ExpectBounds(BoundsInParent(Item(Memo1)), c.memo);
    ExpectBounds(BoundsInParent(Item(Button2)), c.alias);
    EXPECT_EQ(FontOf(Item(Start_Offset)).lfHeight, c.form_font);
    EXPECT_EQ(FontOf(Item(Memo1)).lfHeight, c.instructions_font);
    RECT window;
    GetWindowRect(main(), &window);
    EXPECT_EQ(window.left, suggested.left);
    EXPECT_EQ(window.right, suggested.right);
  }
}

}  // namespace
}  // namespace renzoku::test
