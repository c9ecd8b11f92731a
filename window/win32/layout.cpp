#include "layout.h"

namespace renzoku::win32 {

ControlLook LookOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::SingleLineEdit:
      // Scrolls sideways instead of refusing text wider than itself.
      return {L"EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::PushButton:
      return {L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::MultiLineEdit:
      // No horizontal scrolling: lines wrap at the box's width.
      return {L"EDIT",
              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                  ES_WANTRETURN,
              WS_EX_CLIENTEDGE};
  }
  return {};
}

}  // namespace renzoku::win32
