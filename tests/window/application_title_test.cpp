/*
 * Checks ApplicationTitle() against a table of program paths and the titles expected from them.
 */
#include "application_title.h"

#include <gtest/gtest.h>

#include <string>

namespace renzoku {
namespace {

TEST(ApplicationTitle, IsTheProgramsNameCutAtItsFirstDotAndLoweredAfterItsFirstCharacter) {
  // A dot counts only after the last separator, so "/odd.dir/ÄÖÜ" keeps its whole name, while
  // ".hidden" is cut at its very start and leaves nothing. The first character keeps its case:
  // "renzoku.exe" gives "renzoku", not "Renzoku".
  const struct {
    const char* name;
    std::u16string program;
    std::u16string title;
  } cases[] = {
      {"Linux program", u"/usr/bin/renzoku", u"renzoku"},
      {"upper case with extension", u"C:/Tools/RENZOKU.EXE", u"Renzoku"},
      {"backslashes", u"C:\\Tools\\RENZOKU.EXE", u"Renzoku"},
      {"lower case", u"C:/Tools/renzoku.exe", u"renzoku"},
      {"two dots", u"/opt/Renzoku.Tool.exe", u"Renzoku"},
      {"mixed case", u"/home/u/MyRenzoku", u"Myrenzoku"},
      {"dot in the folder, letters beyond ASCII", u"/odd.dir/ÄÖÜ", u"Äöü"},
      {"Greek and full-width letters", u"/opt/ΑΒΓＡＢ", u"Αβγａｂ"},
      {"kana have no case", u"C:\\連続音\\レンゾク.EXE", u"レンゾク"},
      {"hidden file", u"/opt/.hidden", u""},
      {"one letter, no folder", u"R", u"R"},
      {"nothing", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ApplicationTitle(c.program), c.title);
  }
}

}  // namespace
}  // namespace renzoku
