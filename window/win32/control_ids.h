#pragma once

// The control IDs of the window, named after its layout: GetDlgItem(window, Memo1) finds
// the instructions box, for the window itself and for tests and tools that drive it.
// They start above IDOK and IDCANCEL, which the dialog keys send.
namespace renzoku::win32 {

enum ControlId : int {
  Edit_filename = 101,
  Button_Browse,
  Button2,
  Memo1,
  Start_Offset,
  Cutoff,
  Consonant,
  Offset_increment,
  Overlap,
  Preutterance,
};

// The command of an item of the Options menu: kFirstMenuCommand plus its MenuItemId.
inline constexpr int kFirstMenuCommand = 201;

}  // namespace renzoku::win32
