#pragma once

// The window's Options menu, declared once for every front-end: each item's identity, its
// text with the mnemonic after "&", and its kind. Front-ends draw the items in this order,
// with a separator wherever the group changes; the radio items of a group exclude each
// other. What choosing an item does is MainWindow's.

#include <span>
#include <string_view>

namespace renzoku {

enum class MenuItemId {
  KanaRomaji,
  VowelKana,
  VowelRomaji,
  KeepRepeats,
  DropRepeats,
  NumberRepeats,
  Suffix,
  Ending,
  SoundAlike,
  Listen,
  Review,
};

enum class MenuItemKind {
  Radio,   // one choice of its group, marked with a dot
  Check,   // on or off, marked with a tick
  Dialog,  // opens a small dialog ("..." ends its text)
};

struct MenuItem {
  MenuItemId id;
  std::u16string_view text;
  MenuItemKind kind;
  int group;
};

std::span<const MenuItem> OptionsMenuItems();

}  // namespace renzoku
