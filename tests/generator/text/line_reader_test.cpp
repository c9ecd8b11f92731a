/*
 * Checks how LineReader splits raw bytes into decoded lines. Lines() wraps the bytes in a
 * MemorySource, reads them through a LineReader with a default code page and collects lines until
 * Next returns false. The table cases pin the rules for terminators, Ctrl-Z and code page 932
 * bytes, and the last test takes the same path with lines longer than 64 KiB.
 */
#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace renzoku {
namespace {

std::vector<std::u16string> Lines(const std::string& bytes) {
  platform::CodePage code_page;
  MemorySource source(bytes);
  LineReader reader(source, code_page);
  std::vector<std::u16string> lines;
  std::u16string line;
  while (reader.Next(line)) lines.push_back(line);
  // Bytes may remain after a Ctrl-Z: in CtrlZAtStartEndsFile a second call must not go on to "b".
  EXPECT_FALSE(reader.Next(line)) << "the end of the file must stay the end";
  return lines;
}

struct Case {
  const char* name;
  // A std::string carries its own length, so a NUL can stand among the bytes, as in NulByteKept
  // with its explicit count of 4.
  std::string bytes;
  std::vector<std::u16string> lines;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class LineRules : public testing::TestWithParam<Case> {};

TEST_P(LineRules, SplitAsTheEditorSavedThem) {
  EXPECT_EQ(Lines(GetParam().bytes), GetParam().lines);
}

// Lines are cut at LF and a CR is dropped before decoding: 82 0D A0 joins into 82 A0, one "あ",
// while 82 0A leaves a lone 82, read as U+30FB. Ctrl-Z at a line's start ends the file; inside a
// line it hides the rest up to the LF, and a second one in that rest ends the file.
INSTANTIATE_TEST_SUITE_P(
    Files, LineRules,
    testing::Values(
        Case{"Empty", "", {}}, Case{"CrLf", "a\r\nb\r\n", {u"a", u"b"}},
        Case{"LfOnly", "a\nb\n", {u"a", u"b"}},
        Case{"LastLineWithoutTerminator", "a\r\nb", {u"a", u"b"}},
        Case{"EmptyLinesKept", "\r\n\n\r\nx", {u"", u"", u"", u"x"}},
        Case{"CrOnlyIsOneLine", "a\rb\rc\r", {u"abc"}},
        Case{"LoneCrDroppedMidLine", "a\r\rb\r\r\nc", {u"ab", u"c"}},
        Case{"LoneCrAfterTerminatorIsAnEmptyLine", "a\n\r", {u"a", u""}},
        Case{"CtrlZAtStartEndsFile",
             "a\r\n\x1a"
             "b\r\nc\r\n",
             {u"a"}},
        Case{"CtrlZFirstByte",
             "\x1a"
             "abc",
             {}},
        Case{"CtrlZInsideEndsLineText",
             "ab\x1a"
             "cd\r\nef\r\n",
             {u"ab", u"ef"}},
        Case{"SecondCtrlZInSkippedRestEndsFile",
             "ab\x1a"
             "c\x1a"
             "d\r\nef\r\n",
             {u"ab"}},
        Case{"CtrlZInsideLastLine",
             "ab\x1a"
             "cd",
             {u"ab"}},
        Case{"NulByteKept", std::string("a\0b\n", 4), {std::u16string(u"a\0b", 3)}},
        Case{"TabsAndBlanksKept", " \ta \r\n", {u" \ta "}},
        Case{"Kana", "\x82\xa0\x82\xa9\r\n", {u"あか"}},
        Case{"Utf8ByteOrderMarkIsDecodedAsText", "\xef\xbb\xbfx\r\n", {u"\u30fb\uff7fx"}},
        Case{"LeadByteBeforeLineFeed", "\x82\n\x82\xa0", {u"\u30fb", u"あ"}},
        Case{"LeadByteCrTrailIsOneCharacter", "\x82\r\xa0\n", {u"あ"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineReader, LinesOfAnyLengthAcrossBufferBoundaries) {
  const std::string long_line(300000, 'x');
  // At 300000 bytes, each long line is over four times 64 KiB, so one buffer of that size cannot
  // hold it.
  std::string bytes = long_line + "\r" + "\n" + long_line;
  // Put a CR LF pair exactly across the reader's 64 KiB buffer boundary.
  std::string crossing(65535, 'y');
  bytes += "\r\n" + crossing + "\r\nend";
  const auto lines = Lines(bytes);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].size(), long_line.size());
  EXPECT_EQ(lines[1].size(), long_line.size());
  EXPECT_EQ(lines[2].size(), crossing.size());
  EXPECT_EQ(lines[3], u"end");
}

}  // namespace
}  // namespace renzoku
