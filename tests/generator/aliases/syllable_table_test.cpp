/*
 * Pins down how a line of text becomes a key and value, and which entry a lookup returns, using
 * small tables built in memory from literal lines.
 */
#include "aliases/syllable_table.h"

#include <gtest/gtest.h>

namespace renzoku {
namespace {

// Adds the lines in the order given, which matters because Match prefers the earlier of two
// fitting entries.
SyllableTable TableOf(std::initializer_list<std::u16string_view> lines) {
  SyllableTable table;
  for (const auto line : lines) table.Add(line);
  return table;
}

TEST(SyllableTable, SplitsAtTheFirstEqualsSign) {
  // Only the first sign splits, so か=ka=x keeps "ka=x" as its value; a line without one is its own
  // value, and spaces stay.
  const auto table = TableOf({u"あ=a", u"か=ka=x", u"ん", u" き = ki "});
  ASSERT_EQ(table.entries().size(), 4u);
  EXPECT_EQ(table.entries()[0].key, u"あ");
  EXPECT_EQ(table.entries()[0].value, u"a");
  EXPECT_EQ(table.entries()[1].value, u"ka=x");
  EXPECT_EQ(table.entries()[2].key, u"ん");
  EXPECT_EQ(table.entries()[2].value, u"ん");
  EXPECT_EQ(table.entries()[3].key, u" き ");
  EXPECT_EQ(table.entries()[3].value, u" ki ");
}

TEST(SyllableTable, LeavesOutEntriesWithAnEmptyKey) {
  // An empty key would be a prefix of any text and so hide the entries below it.
  const auto table = TableOf({u"", u"=x", u"あ=a"});
  ASSERT_EQ(table.entries().size(), 1u);
  EXPECT_EQ(table.entries()[0].key, u"あ");
}

TEST(SyllableTable, FirstMatchFromTheTopWins) {
  struct Case {
    std::initializer_list<std::u16string_view> lines;
    std::u16string_view text;
    std::size_t position;
    const char16_t* value;  // nullptr: no match
  };
  // The first two rows swap the same lines: with き on top, きゃ yields ki and its longer key is
  // never reached.
  const Case cases[] = {
      {{u"き=ki", u"きゃ=kya"}, u"きゃ", 0, u"ki"},
      {{u"きゃ=kya", u"き=ki"}, u"きゃ", 0, u"kya"},
      {{u"きゃ=kya", u"き=ki"}, u"きあ", 0, u"ki"},
      {{u"あ=a", u"あ=other"}, u"あ", 0, u"a"},
      {{u"あ=a"}, u"かあ", 1, u"a"},
      {{u"あ=a"}, u"か", 0, nullptr},
      {{u"あい=ai"}, u"あ", 0, nullptr},  // the key must fit in what is left
      {{u"A=a"}, u"a", 0, nullptr},       // case-sensitive
      {{u"\u30fb\uff7fあ=bom"}, u"あ", 0, nullptr},
  };
  for (const auto& c : cases) {
    const auto table = TableOf(c.lines);
    const auto* entry = table.Match(c.text, c.position);
    if (c.value == nullptr) {
      EXPECT_EQ(entry, nullptr);
    } else {
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->value, c.value);
    }
  }
}

}  // namespace
}  // namespace renzoku
