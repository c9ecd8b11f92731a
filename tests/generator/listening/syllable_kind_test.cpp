// The kind of each syllable, from the romaji of the shipped table and the syllable before.

#include "listening/syllable_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace renzoku {
namespace {

struct KindCase {
  std::u16string previous;
  std::u16string romaji;
  SyllableKind kind;
};

TEST(SyllableKind, FromRomajiPairs) {
  const KindCase cases[] = {
      {u"", u"ka", SyllableKind::AfterSilence},
      {u"", u"a", SyllableKind::AfterSilence},
      {u"", u"n", SyllableKind::AfterSilence},
      {u"ka", u"a", SyllableKind::SameVowel},
      {u"kya", u"a", SyllableKind::SameVowel},
      {u"a", u"a", SyllableKind::SameVowel},
      {u"ki", u"a", SyllableKind::NoConsonant},
      {u"a", u"i", SyllableKind::NoConsonant},
      {u"n", u"a", SyllableKind::NoConsonant},  // after ん: no vowel to repeat
      {u"a", u"n", SyllableKind::SyllabicN},
      {u"n", u"n", SyllableKind::SameVowel},  // ん held on: the same sound again
      {u"a", u"ka", SyllableKind::Plosive},
      {u"a", u"gya", SyllableKind::Plosive},
      {u"a", u"ti", SyllableKind::Plosive},
      {u"a", u"dyu", SyllableKind::Plosive},
      {u"a", u"pa", SyllableKind::Plosive},
      {u"a", u"bo", SyllableKind::Plosive},
      {u"a", u"kwa", SyllableKind::Plosive},
      {u"a", u"sa", SyllableKind::Fricative},
      {u"a", u"shi", SyllableKind::Fricative},
      {u"a", u"za", SyllableKind::Fricative},
      {u"a", u"ha", SyllableKind::Fricative},
      {u"a", u"hya", SyllableKind::Fricative},
      {u"a", u"fu", SyllableKind::Fricative},
      {u"a", u"vi", SyllableKind::Fricative},
      {u"a", u"tsu", SyllableKind::Affricate},
      {u"a", u"tsa", SyllableKind::Affricate},
      {u"a", u"chi", SyllableKind::Affricate},
      {u"a", u"ja", SyllableKind::Affricate},
      {u"a", u"dza", SyllableKind::Affricate},
      {u"a", u"ma", SyllableKind::Nasal},
      {u"a", u"na", SyllableKind::Nasal},
      {u"a", u"nya", SyllableKind::Nasal},
      {u"a", u"nga", SyllableKind::Nasal},
      {u"a", u"ra", SyllableKind::Liquid},
      {u"a", u"ryo", SyllableKind::Liquid},
      {u"a", u"ya", SyllableKind::Glide},
      {u"a", u"ye", SyllableKind::Glide},
      {u"a", u"wa", SyllableKind::Glide},
      {u"a", u"wi", SyllableKind::Glide},
      {u"A", u"KA", SyllableKind::Plosive},  // capitals read like small letters
      {u"KA", u"a", SyllableKind::SameVowel},
      {u"a", u"la", SyllableKind::Liquid},  // an l is spelt a liquid, however it opens
      {u"a", u"ra", SyllableKind::Liquid},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(std::string(c.previous.begin(), c.previous.end()) + " " +
                 std::string(c.romaji.begin(), c.romaji.end()));
    EXPECT_EQ(KindOfSyllable(c.previous, c.romaji), c.kind);
  }
}

// A table whose values are not romaji still gives every syllable a kind: a plain change
// into the vowel, which every syllable has.
TEST(SyllableKind, ValuesThatAreNotRomajiGiveASafeKind) {
  EXPECT_EQ(KindOfSyllable(u"\u304B", u"\u304B"), SyllableKind::NoConsonant);
  EXPECT_EQ(KindOfSyllable(u"a", u"ka1"), SyllableKind::NoConsonant);
  EXPECT_EQ(KindOfSyllable(u"a", u"k-a"), SyllableKind::NoConsonant);
  EXPECT_EQ(KindOfSyllable(u"\u304B", u"a"), SyllableKind::NoConsonant);
  EXPECT_EQ(KindOfSyllable(u"a", u"xa"), SyllableKind::NoConsonant);
  // The first syllable is after silence whatever its value.
  EXPECT_EQ(KindOfSyllable(u"", u"\u304B"), SyllableKind::AfterSilence);
}

// How a syllable starts wherever it stands: what follows the silence of a first syllable.
TEST(SyllableKind, ConsonantKindOfAFirstSyllable) {
  EXPECT_EQ(ConsonantKindOf(u"ma"), SyllableKind::Nasal);
  EXPECT_EQ(ConsonantKindOf(u"ka"), SyllableKind::Plosive);
  EXPECT_EQ(ConsonantKindOf(u"ya"), SyllableKind::Glide);
  // An l's voiced hold before its vowel is found like a nasal's murmur; an r is a tap.
  EXPECT_EQ(ConsonantKindOf(u"lu"), SyllableKind::Nasal);
  EXPECT_EQ(ConsonantKindOf(u"ru"), SyllableKind::Liquid);
  EXPECT_EQ(ConsonantKindOf(u"a"), SyllableKind::NoConsonant);
  EXPECT_EQ(ConsonantKindOf(u"n"), SyllableKind::SyllabicN);
  EXPECT_EQ(ConsonantKindOf(u"\u307E"), SyllableKind::NoConsonant);
  EXPECT_EQ(ConsonantKindOf(u""), SyllableKind::NoConsonant);
}

// How the noise is made moves where the vowel is placed: voiced frication buzzes under the
// consonant, h breathes through the vowel's own formants.
TEST(SyllableKind, FricationOfTheConsonant) {
  const std::pair<std::u16string, Frication> cases[] = {
      {u"sa", Frication::Voiceless},  {u"shi", Frication::Voiceless}, {u"fu", Frication::Voiceless},
      {u"tsu", Frication::Voiceless}, {u"chi", Frication::Voiceless}, {u"za", Frication::Voiced},
      {u"ji", Frication::Voiced},     {u"dzu", Frication::Voiced},    {u"vi", Frication::Voiced},
      {u"JA", Frication::Voiced},     {u"ha", Frication::Glottal},    {u"hya", Frication::Glottal},
      {u"ka", Frication::None},       {u"da", Frication::None},       {u"ma", Frication::None},
      {u"ya", Frication::None},       {u"a", Frication::None},        {u"n", Frication::None},
      {u"\u3056", Frication::None},   {u"", Frication::None},
  };
  for (const auto& [romaji, frication] : cases) {
    SCOPED_TRACE(std::string(romaji.begin(), romaji.end()));
    EXPECT_EQ(FricationOf(romaji), frication);
  }
}

// A y between the consonant and its vowel moves where a palatal r's vowel is placed.
TEST(SyllableKind, PalatalConsonants) {
  const std::pair<std::u16string, bool> cases[] = {
      {u"rya", true}, {u"ryu", true}, {u"RYO", true},           {u"kye", true}, {u"nyo", true},
      {u"ra", false}, {u"ya", false}, {u"yu", false},           {u"n", false},  {u"a", false},
      {u"ry", false}, {u"ie", false}, {u"\u308a\u3083", false}, {u"", false},
  };
  for (const auto& [romaji, palatal] : cases) {
    SCOPED_TRACE(std::string(romaji.begin(), romaji.end()));
    EXPECT_EQ(IsPalatal(romaji), palatal);
  }
}

// y before e and w before o start near their vowel, which moves where it is heard.
TEST(SyllableKind, GlidesNearTheirVowel) {
  const std::pair<std::u16string, bool> cases[] = {
      {u"ye", true},  {u"wo", true},
      {u"YE", true},  {u"yi", true},
      {u"wu", true},  {u"ya", false},
      {u"yu", false}, {u"yo", false},
      {u"wa", false}, {u"wi", false},
      {u"we", false}, {u"kye", false},
      {u"o", false},  {u"\u3044\u3047", false},
      {u"", false},
  };
  for (const auto& [romaji, near_vowel] : cases) {
    SCOPED_TRACE(std::string(romaji.begin(), romaji.end()));
    EXPECT_EQ(GlideNearItsVowel(romaji), near_vowel);
  }
}

TEST(SyllableKind, EveryKindHasAName) {
  for (int k = 0; k <= static_cast<int>(SyllableKind::SyllabicN); ++k) {
    EXPECT_FALSE(KindName(static_cast<SyllableKind>(k)).empty()) << k;
  }
}

}  // namespace
}  // namespace renzoku
