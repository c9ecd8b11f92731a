// The form as it was designed, which both front-ends draw from one table: a change here is
// a change of what every user sees.

#include "form_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace renzoku {
namespace {

// Holds the form's sizes, texts and fonts a second time, written out as plain values, so that an
// edit of the table fails until it is repeated here.
TEST(FormLayout, IsTheDesignedForm) {
  // The right-hand column starts at 559 and is 92 wide, so it ends at 651 and leaves 8 of the 659
  // pixels free.
  EXPECT_EQ(kFormSize.width, 659);
  EXPECT_EQ(kFormSize.height, 201);
  // Follows the order of the table, not the order on screen: Cutoff, at top 120, comes before
  // Consonant, at 93. Entries are matched by index, so a reordered table fails.
  const struct {
    const char* name;
    ControlKind kind;
    ControlBounds bounds;
    const FontChoice* font;
    std::u16string text;
  } expected[] = {
      {"Edit_filename",
       ControlKind::SingleLineEdit,
       {8, 8, 513, 21},
       &kFormFont,
       u"Click on the browse button to choose a file."},
      {"Button_Browse", ControlKind::PushButton, {528, 8, 25, 25}, &kFormFont, u"..."},
      {"Button2", ControlKind::PushButton, {559, 8, 92, 25}, &kFormFont, u"Alias"},
      {"Memo1",
       ControlKind::MultiLineEdit,
       {8, 40, 545, 154},
       &kInstructionsFont,
       u"Please choose your file and click on \"Alias\".\nThis only works with VCV in hiragana."},
      {"Start_Offset", ControlKind::SingleLineEdit, {559, 39, 92, 21}, &kFormFont, u"Start Offset"},
      {"Cutoff", ControlKind::SingleLineEdit, {559, 120, 92, 21}, &kFormFont, u"Cutoff"},
      {"Consonant", ControlKind::SingleLineEdit, {559, 93, 92, 21}, &kFormFont, u"Consonant"},
      {"Offset_increment",
       ControlKind::SingleLineEdit,
       {559, 66, 92, 21},
       &kFormFont,
       u"Offset increment"},
      {"Overlap", ControlKind::SingleLineEdit, {559, 173, 92, 21}, &kFormFont, u"Overlap"},
      {"Preutterance",
       ControlKind::SingleLineEdit,
       {559, 146, 92, 21},
       &kFormFont,
       u"Preutterance"},
  };
  const auto table = FormControls();
  // ASSERT, because the loop runs to the table's size and would read past the end of `expected` if
  // the table were longer.
  ASSERT_EQ(table.size(), std::size(expected));
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(table[i].name, expected[i].name);
    EXPECT_EQ(table[i].kind, expected[i].kind);
    EXPECT_EQ(table[i].bounds.left, expected[i].bounds.left);
    EXPECT_EQ(table[i].bounds.top, expected[i].bounds.top);
    EXPECT_EQ(table[i].bounds.width, expected[i].bounds.width);
    EXPECT_EQ(table[i].bounds.height, expected[i].bounds.height);
    // Compares addresses: an entry must point at the shared font object itself, and an equal copy
    // would fail.
    EXPECT_EQ(table[i].font, expected[i].font);
    EXPECT_EQ(table[i].first_text, expected[i].text);
    // A box of the behaviour starts with its own text.
    if (table[i].box) {
      EXPECT_EQ(InitialText(*table[i].box), table[i].first_text);
    }
  }
  // The loop only checks which font an entry uses, so the contents of the two fonts are checked
  // here.
  EXPECT_EQ(kFormFont.face, u"MS Sans Serif");
  EXPECT_EQ(kFormFont.pixels, 11);
  EXPECT_EQ(kInstructionsFont.face, u"ＭＳ Ｐ明朝");
  EXPECT_EQ(kInstructionsFont.pixels, 13);
}

}  // namespace
}  // namespace renzoku
