// The report's lines: valid JSON whatever the names hold, one object a line, keys in order.

#include "run/alias_report.h"

#include <gtest/gtest.h>

#include <string>

namespace renzoku {
namespace {

// One parameter set: an alias to report and the exact line it must become. The alias is filled by
// position, in the order in which the keys appear in the line, with the unknown tokens last and
// optional.
struct LineCase {
  // Becomes the suffix of the test's name, so it has to be unique among the cases and made of
  // ASCII letters and digits.
  const char* name;
  ReportedAlias alias;
  // Compared byte for byte, so the key order, the spacing and the closing line break all count.
  std::string expected;
};

// Empty because the cases bring all the data; TEST_P still needs a fixture class to take its
// parameter from.
class ReportLine : public testing::TestWithParam<LineCase> {};

// A name's unknown tokens, a quote among them to show they are escaped like every text.
const std::u16string kUnknownTokens[] = {u"la", u"\"", u"h"};

TEST_P(ReportLine, IsOneJsonObjectWithEveryTextEscaped) {
  EXPECT_EQ(AliasReportLine(GetParam().alias), GetParam().expected);
}

// Line breaks and tabs get their short escapes, other control characters four hex digits. Markup
// passes unchanged. A surrogate pair becomes four UTF-8 bytes, while a lone surrogate, which UTF-8
// cannot hold, stays a hex escape. The unknown_tokens key appears only in the case that gives
// tokens. WrappedOffsets writes the lowest 32-bit value as -2147483647 - 1 because 2147483648 does
// not fit an int; 250 more is the note start, -2147483398, printed with all its digits and no
// exponent.
INSTANTIATE_TEST_SUITE_P(
    Names, ReportLine,
    testing::Values(
        LineCase{"Kana",
                 {u"_かんか.wav", u"a か", 1250, 1500, u"plosive", u"clear", false},
                 "{\"recording\":\"_かんか.wav\",\"alias\":\"a か\",\"offset\":1250,"
                 "\"note_start_ms\":1500,\"kind\":\"plosive\",\"heard\":\"clear\","
                 "\"doubtful\":false}\n"},
        LineCase{"QuotesAndBackslashes",
                 {u"a\"b\\c.wav", u"\"", -5, 245.5, u"vowel", u"unclear", true},
                 "{\"recording\":\"a\\\"b\\\\c.wav\",\"alias\":\"\\\"\",\"offset\":-5,"
                 "\"note_start_ms\":245.5,\"kind\":\"vowel\",\"heard\":\"unclear\","
                 "\"doubtful\":true}\n"},
        LineCase{"ControlCharactersAndALineBreak",
                 {u"a\nb\r\t\x01\x1f.wav", u"x", 0, 0, u"ending", u"no recording", true},
                 "{\"recording\":\"a\\nb\\r\\t\\u0001\\u001f.wav\",\"alias\":\"x\",\"offset\":0,"
                 "\"note_start_ms\":0,\"kind\":\"ending\",\"heard\":\"no recording\","
                 "\"doubtful\":true}\n"},
        LineCase{
            "MarkupAndAPairOfSurrogates",
            {u"<b>&\U0001F3B5</b>.wav", u"a \U00020B9F", 7, 257, u"nasal", u"unreadable", true},
            "{\"recording\":\"<b>&\xF0\x9F\x8E\xB5</b>.wav\",\"alias\":\"a \xF0\xA0\xAE\x9F\","
            "\"offset\":7,\"note_start_ms\":257,\"kind\":\"nasal\",\"heard\":\"unreadable\","
            "\"doubtful\":true}\n"},
        LineCase{"LoneSurrogatesStayEscaped",
                 {std::u16string_view(u"\xD800x\xDC00.wav", 7), u"a", 1, 1.25, u"glide", u"clear",
                  false},
                 "{\"recording\":\"\\ud800x\\udc00.wav\",\"alias\":\"a\",\"offset\":1,"
                 "\"note_start_ms\":1.25,\"kind\":\"glide\",\"heard\":\"clear\","
                 "\"doubtful\":false}\n"},
        LineCase{
            "UnknownTokensOfTheName",
            {u"la_\"_h.wav", u"- la", 0, 250, u"after silence", u"clear", false, kUnknownTokens},
            "{\"recording\":\"la_\\\"_h.wav\",\"alias\":\"- la\",\"offset\":0,"
            "\"note_start_ms\":250,\"kind\":\"after silence\",\"heard\":\"clear\","
            "\"doubtful\":false,\"unknown_tokens\":[\"la\",\"\\\"\",\"h\"]}\n"},
        LineCase{"WrappedOffsets",
                 {u"w.wav", u"a", -2147483647 - 1, -2147483398.0, u"plosive", u"clear", false},
                 "{\"recording\":\"w.wav\",\"alias\":\"a\",\"offset\":-2147483648,"
                 "\"note_start_ms\":-2147483398,\"kind\":\"plosive\",\"heard\":\"clear\","
                 "\"doubtful\":false}\n"}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace renzoku
