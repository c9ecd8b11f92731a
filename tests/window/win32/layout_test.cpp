// The window as drawn by the system: its controls' kinds, bounds, texts, fonts and tab order
// as the shared table (form_layout.h) declares them, at 96 dpi and after a change of dpi.

#include "layout.h"

#include <array>
#include <string>

#include "dpi.h"
#include "form_layout.h"
#include "shown_window.h"

namespace renzoku::test {
namespace {

using namespace win32;

// The controls' IDs, by their layout names, in tab order.
const std::pair<const char*, ControlId> kIds[] = {
    {"Edit_filename", Edit_filename},
    {"Button_Browse", Button_Browse},
    {"Button2", Button2},
    {"Memo1", Memo1},
    {"Start_Offset", Start_Offset},
    {"Cutoff", Cutoff},
    {"Consonant", Consonant},
    {"Offset_increment", Offset_increment},
    {"Overlap", Overlap},
    {"Preutterance", Preutterance},
};

const wchar_t* ClassOf(ControlKind kind) {
  return kind == ControlKind::PushButton ? L"Button" : L"Edit";
}

// A text with its lines ended as a Win32 edit box ends them.
std::u16string WithCrLf(std::u16string_view text) {
  std::u16string result;
  for (const char16_t c : text) {
    if (c == u'\n') result += u'\r';
    result += c;
  }
  return result;
}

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

// Every control of the shared table (form_layout.h), drawn as the table says.
TEST_F(Win32Layout, TheControlsStandAsTheSharedTableSaysAt96Dpi) {
  ASSERT_EQ(DpiOf(main()), 96u) << "the test's display must be at 96 dpi";
  const auto table = FormControls();
  ASSERT_EQ(table.size(), std::size(kIds));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const ControlLayout& expected = table[i];
    SCOPED_TRACE(kIds[i].first);
    EXPECT_EQ(expected.name, kIds[i].first);
    EXPECT_EQ(IdOf(i), kIds[i].second);
    const HWND control = Item(kIds[i].second);
    ASSERT_NE(control, nullptr);
    wchar_t kind[32] = L"";
    GetClassNameW(control, kind, 32);
    EXPECT_EQ(CompareStringOrdinal(kind, -1, ClassOf(expected.kind), -1, TRUE), CSTR_EQUAL);
    const ControlBounds& b = expected.bounds;
    ExpectBounds(BoundsInParent(control), {b.left, b.top, b.left + b.width, b.top + b.height});
    EXPECT_EQ(WindowText(control), WithCrLf(expected.first_text));
    const LOGFONTW font = FontOf(control);
    EXPECT_EQ(std::u16string(font.lfFaceName, font.lfFaceName + wcslen(font.lfFaceName)),
              expected.font->face);
    EXPECT_EQ(font.lfHeight, -expected.font->pixels);
    if (expected.kind != ControlKind::PushButton) {
      // No limit beyond the system's own (30,000 characters by default).
      EXPECT_GT(SendMessageW(control, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFF0);
    }
  }
}

// Tab visits every control once, in the table's order, and comes round again.
TEST_F(Win32Layout, TabVisitsTheControlsInTheirOrder) {
  HWND control = Item(Edit_filename);
  for (std::size_t i = 1; i <= std::size(kIds); ++i) {
    SCOPED_TRACE(kIds[i % std::size(kIds)].first);
    control = GetNextDlgTabItem(main(), control, FALSE);
    EXPECT_EQ(control, Item(kIds[i % std::size(kIds)].second));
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
