#include "text/output_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace renzoku {
namespace {

TEST(OutputList, KeepsEveryLineWholeAcrossBlocks) {
  // Lines of growing length, empty ones and one larger than any block, so that lines
  // land at the ends of blocks, in new blocks and in a block of their own.
  std::vector<std::u16string> expected;
  for (std::size_t i = 0; i < 3000; ++i) {
    expected.push_back(i % 7 == 0 ? u""
                                  : std::u16string(i % 1500, static_cast<char16_t>(u'a' + i % 26)));
  }
  expected.push_back(std::u16string(3'000'000, u'あ'));
  expected.push_back(u"after");

  OutputList list;
  for (const auto& line : expected) list.Add(line);
  ASSERT_EQ(list.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(list[i], expected[i]) << i;

  const OutputList copy = list;
  EXPECT_EQ(copy, list);
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(copy[expected.size() - 1], u"after");
  EXPECT_NE(copy, list);
}

}  // namespace
}  // namespace renzoku
