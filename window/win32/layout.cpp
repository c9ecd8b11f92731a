#include "layout.h"

#include <array>

#include "messages.h"

namespace renzoku::win32 {
namespace {

constexpr RECT Bounds(LONG left, LONG top, LONG width, LONG height) {
  return {left, top, left + width, top + height};
}

// Single-line boxes scroll sideways instead of refusing text wider than themselves.
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// No horizontal scrolling: lines wrap at the box's width.
constexpr DWORD kMemoStyle =
    WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;

// Top to bottom on screen the boxes run Start Offset, Offset increment, Consonant, Cutoff,
// Preutterance, Overlap; their tab order is the one below.
const std::array<ControlLayout, 10> kControls{{
    {Edit_filename,
     L"EDIT",
     kEditStyle,
     WS_EX_CLIENTEDGE,
     Bounds(8, 8, 513, 21),
     {},
     &kFormFont,
     Box::Path},
    {Button_Browse, L"BUTTON", kButtonStyle, 0, Bounds(528, 8, 25, 25), kBrowseCaption, &kFormFont,
     std::nullopt},
    {Button2, L"BUTTON", kButtonStyle, 0, Bounds(559, 8, 92, 25), kAliasCaption, &kFormFont,
     std::nullopt},
    {Memo1,
     L"EDIT",
     kMemoStyle,
     WS_EX_CLIENTEDGE,
     Bounds(8, 40, 545, 154),
     {},
     &kInstructionsFont,
     std::nullopt},
    {Start_Offset,
     L"EDIT",
     kEditStyle,
     WS_EX_CLIENTEDGE,
     Bounds(559, 39, 92, 21),
     {},
     &kFormFont,
     Box::StartOffset},
    {Cutoff,
     L"EDIT",
     kEditStyle,
     WS_EX_CLIENTEDGE,
     Bounds(559, 120, 92, 21),
     {},
     &kFormFont,
     Box::Cutoff},
    {Consonant,
     L"EDIT",
     kEditStyle,
     WS_EX_CLIENTEDGE,
     Bounds(559, 93, 92, 21),
     {},
     &kFormFont,
     Box::Consonant},
    {Offset_increment,
     L"EDIT",
     kEditStyle,
     WS_EX_CLIENTEDGE,
     Bounds(559, 66, 92, 21),
     {},
     &kFormFont,
     Box::OffsetIncrement},
    {Overlap,
     L"EDIT",
     kEditStyle,
     WS_EX_CLIENTEDGE,
     Bounds(559, 173, 92, 21),
     {},
     &kFormFont,
     Box::Overlap},
    {Preutterance,
     L"EDIT",
     kEditStyle,
     WS_EX_CLIENTEDGE,
     Bounds(559, 146, 92, 21),
     {},
     &kFormFont,
     Box::Preutterance},
}};

}  // namespace

std::span<const ControlLayout> Form1Controls() {
  return kControls;
}

}  // namespace renzoku::win32
