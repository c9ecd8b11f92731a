// The names a configuration file joins by "_", looked up for the twin of a take joined by
// "-": set up or not, in any folder, with ".wav" in any case.

#include "run/underscore_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/platform.h"

namespace renzoku {
namespace {

std::set<std::u16string> NamesOf(const std::u16string& configuration) {
  platform::CodePage code_page(Charset::Utf8);
  const std::string bytes = platform::ToUtf8(configuration);
  MemorySource source(bytes);
  LineReader lines(source, code_page);
  const auto names = UnderscoreJoinedNames(lines);
  return {names.begin(), names.end()};
}

TEST(UnderscoreJoinedNames, AreTheTokensOfEachLinesName) {
  EXPECT_EQ(NamesOf(u"a_ka_i.wav=,,,,,\n"
                    u"_o_n.wav=- お,1,2,3,4,5\n"
                    u"sub\\u_e.WAV=- う,1,2,3,4,5\n"
                    u"e_a=- え,1,2,3,4,5\n"
                    u"a-ka-i.wav=,,,,,\n"
                    u"_a.wav=,,,,,\n"
                    u"[#SETTING] a_i\n"
                    u"_あかさ.wav=,,,,,\n"),
            (std::set<std::u16string>{u"a_ka_i", u"o_n", u"u_e", u"e_a"}));
}

// An unconfigured line's name ends at its marker, though an "=" stands in it.
TEST(UnderscoreJoinedNames, AnUnconfiguredNameEndsAtItsMarker) {
  EXPECT_EQ(NamesOf(u"a=i_u.wav=,,,,,\n"), std::set<std::u16string>{u"a=i_u"});
}

}  // namespace
}  // namespace renzoku
