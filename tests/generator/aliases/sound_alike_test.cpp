// Which syllables have a kana that sounds alike, and which they have.

#include "aliases/sound_alike.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace renzoku {
namespace {

TEST(SoundAlike, PairsTheKanaThatSingAlike) {
  SyllableTable table;
  for (const auto line : {u"ずぃ=zi", u"づぃ=dzi", u"じゃ=ja", u"ぢゃ=ja", u"じょ=jo", u"じ=ji",
                          u"ぢ=ji", u"ず=zu", u"づ=zu", u"お=o", u"を=wo", u"あ=a"}) {
    table.Add(line);
  }
  const struct {
    std::u16string syllable, sound_alike;
  } cases[] = {
      {u"じ", u"ぢ"},
      {u"ぢ", u"じ"},
      {u"ず", u"づ"},
      {u"づ", u"ず"},
      {u"お", u"を"},
      {u"を", u"お"},
      {u"じゃ", u"ぢゃ"},
      {u"ぢゃ", u"じゃ"},
      // None: the table has no ぢょ (and ぢ is no answer), づぃ is a sound of its own, あ
      // has no pair.
      {u"じょ", u""},
      {u"ずぃ", u""},
      {u"あ", u""},
      {u"", u""},
  };
  for (const auto& [syllable, sound_alike] : cases) {
    SCOPED_TRACE(platform::ToUtf8(syllable));
    const SyllableTable::Entry* other = SoundAlike(table, {syllable, u"x"});
    EXPECT_EQ(other == nullptr ? u"" : other->key, sound_alike);
  }
}

}  // namespace
}  // namespace renzoku
