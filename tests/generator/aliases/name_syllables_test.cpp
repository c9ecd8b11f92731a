// The syllables a recording's name spells: kana as the table reads them, or romaji tokens
// read through the table the other way.

#include "aliases/name_syllables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace renzoku {
namespace {

// Ambiguous romaji stand in the order that would give the wrong kana if the first line
// from the top won: ぢ above じ, ぁ above あ, を above うぉ, ゎ and うぁ above わ, ヴィ above
// ヴぃ.
const std::vector<std::u16string> kTable{
    u"うぁ=wa", u"うぉ=wo",  u"てぃ=ti",  u"とぅ=tu", u"すぃ=si", u"ヴィ=vi", u"ヴぃ=vi",
    u"ぢ=ji",   u"じ=ji",    u"ぁ=a",     u"あ=a",    u"を=wo",   u"ゎ=wa",   u"わ=wa",
    u"か=ka",   u"き=ki",    u"く=ku",    u"け=ke",   u"さ=sa",   u"ん=n",    u"い=i",
    u"ふ=fu",   u"しゃ=sha", u"ちょ=cho", u"じゅ=ju", u"じぇ=je"};

SyllableTable Table(const std::vector<std::u16string>& lines = kTable) {
  SyllableTable table;
  for (const auto& line : lines) table.Add(line);
  return table;
}

struct Reading {
  // Each beat as "kana=romaji", a beat without an alias in brackets, a glottal one after
  // "・".
  std::vector<std::u16string> beats;
  std::vector<std::u16string> unknown;

  bool operator==(const Reading&) const = default;
};

void PrintTo(const Reading& reading, std::ostream* out) {
  for (const auto& beat : reading.beats) *out << platform::ToUtf8(beat) << " ";
  *out << "| unknown:";
  for (const auto& token : reading.unknown) *out << " " << platform::ToUtf8(token);
}

// `twins`: the names the file joins by "_" (as JoinedTokens gives them); `asked` counts the
// questions about them.
Reading Read(std::u16string_view name, const std::vector<std::u16string>& choices = {},
             const std::set<std::u16string>& twins = {}, int* asked = nullptr) {
  const SyllableTable table = Table();
  const RomajiSyllables romaji(table, choices);
  const std::u16string line = std::u16string(name) + u".wav=,,,,,";
  NameSyllables syllables;
  syllables.Read(line, name.size(), table, romaji, [&](std::u16string_view tokens) {
    if (asked != nullptr) ++*asked;
    return twins.contains(std::u16string(tokens));
  });
  Reading reading;
  for (const NameBeat& beat : syllables.beats()) {
    const std::u16string text = beat.syllable->key + u"=" + beat.syllable->value;
    reading.beats.push_back(beat.alias ? (beat.glottal ? u"・" + text : text) : u"[" + text + u"]");
  }
  reading.unknown = syllables.unknown_tokens();
  return reading;
}

struct NameCase {
  const char* name;
  std::u16string file_name;
  Reading expected;
};

const NameCase kNames[] = {
    {"KanaAsAlways", u"_あかさ", {{u"あ=a", u"か=ka", u"さ=sa"}, {}}},
    {"UnderscoresAndLeadingUnderscore", u"_ka_sa_n", {{u"か=ka", u"さ=sa", u"ん=n"}, {}}},
    {"WithoutTheLeadingUnderscore", u"ka_ki_ku", {{u"か=ka", u"き=ki", u"く=ku"}, {}}},
    {"Hyphens", u"a-ka-i", {{u"あ=a", u"か=ka", u"い=i"}, {}}},
    {"SeparatorsMixedAndDoubled", u"__ka-_sa__", {{u"か=ka", u"さ=sa"}, {}}},
    {"ASingleSyllable", u"_a", {{u"あ=a"}, {}}},
    {"NAloneIsSyllabicN", u"n_ka_n", {{u"ん=n", u"か=ka", u"ん=n"}, {}}},
    {"ThePathBeforeTheNameIsNoToken", u"sub\\ka_sa", {{u"か=ka", u"さ=sa"}, {}}},
    {"TwoKanaSyllables", u"ti_tu_si", {{u"てぃ=ti", u"とぅ=tu", u"すぃ=si"}, {}}},
    // Several kana share these romaji: the one a VCV list writes a sung syllable with.
    {"AmbiguousJiIsJi", u"ji_ji", {{u"じ=ji", u"じ=ji"}, {}}},
    {"AmbiguousAIsTheFullSizeKana", u"a_a", {{u"あ=a", u"あ=a"}, {}}},
    {"AmbiguousWoIsTheWSound", u"wo", {{u"うぉ=wo"}, {}}},
    {"AmbiguousWaIsTheOneKana", u"wa", {{u"わ=wa"}, {}}},
    {"AmbiguousViIsHiraganaAfterVu", u"vi", {{u"ヴぃ=vi"}, {}}},
    // Other ways of spelling romaji, where the table has a syllable of that sound; the
    // table's own romaji wins (ti is てぃ, not ち).
    {"OtherSpellings",
     u"hu_sya_tyo_zyu_jye_ti",
     {{u"ふ=fu", u"しゃ=sha", u"ちょ=cho", u"じゅ=ju", u"じぇ=je", u"てぃ=ti"}, {}}},
    {"OtherSpellingWithoutASyllable", u"tyu_ka", {{u"tyu=tyu", u"か=ka"}, {u"tyu"}}},
    // A syllable no line gives keeps its romaji; consonants alone keep their beat.
    {"UnknownSyllableKeepsItsRomaji",
     u"la_ka_lo",
     {{u"la=la", u"か=ka", u"lo=lo"}, {u"la", u"lo"}}},
    {"ConsonantsAloneKeepABeat",
     u"ka_ka_ki_ka_ku_ka_ke_k",
     {{u"か=ka", u"か=ka", u"き=ki", u"か=ka", u"く=ku", u"か=ka", u"け=ke", u"[k=k]"}, {u"k"}}},
    {"BreathAndHum", u"h_a_m_a", {{u"[h=h]", u"あ=a", u"[m=m]", u"あ=a"}, {u"h", u"m"}}},
    {"OtherTokensHaveNoBeat", u"ka_sa_A3", {{u"か=ka", u"さ=sa"}, {u"A3"}}},
    // A rest ("R") keeps its beat between syllables; before the first and after the last
    // it is none.
    {"RestsBetweenKana", u"_あRかＲさR", {{u"あ=a", u"[R=]", u"か=ka", u"[R=]", u"さ=sa"}, {}}},
    {"RestsInRomaji", u"R_a_R_R_ka_R", {{u"あ=a", u"[R=]", u"[R=]", u"か=ka"}, {u"R"}}},
    {"AnRBeforeTheFirstSyllableIsNoRest", u"Rec\\_あか", {{u"あ=a", u"か=ka"}, {}}},
    {"OnlyUnknownSyllables", u"la_li", {{u"la=la", u"li=li"}, {u"la", u"li"}}},
    // Kana names stay as they were, the romaji after them left out.
    {"KanaThenRomajiGivesEachSyllableOnce",
     u"_かんかかきかくか_ka_n_ka_ka_ki_ka_ku_ka",
     {{u"か=ka", u"ん=n", u"か=ka", u"か=ka", u"き=ki", u"か=ka", u"く=ku", u"か=ka"}, {}}},
    // Names that are not romaji spell nothing and report nothing, as before.
    {"ABreathNameIsNotRomaji", u"_br1", {{}, {}}},
    {"AWordIsNotRomaji", u"breath", {{}, {}}},
    {"ConsonantsOnlyIsNotRomaji", u"_x", {{}, {}}},
    {"UpperCaseIsNotRomaji", u"KA_SA", {{}, {}}},
    {"DigitsAreNotRomaji", u"_01", {{}, {}}},
    {"EmptyName", u"", {{}, {}}},
};

class NameSyllablesTest : public testing::TestWithParam<NameCase> {};

TEST_P(NameSyllablesTest, SpellsTheBeatsOfTheName) {
  EXPECT_EQ(Read(GetParam().file_name), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, NameSyllablesTest, testing::ValuesIn(kNames),
                         [](const auto& info) { return info.param.name; });

// A take joined by "-" beside its twin joined by "_": every syllable that starts with its
// vowel, ん included, is sung after a glottal stop; a consonant's is not, nor a beat without
// an alias.
struct GlottalCase {
  const char* name;
  std::u16string file_name;
  std::set<std::u16string> twins;
  Reading expected;
};

const GlottalCase kGlottalCases[] = {
    {"VowelsAndNAfterAStop",
     u"a-ka-i-n-a",
     {u"a_ka_i_n_a"},
     {{u"・あ=a", u"か=ka", u"・い=i", u"・ん=n", u"・あ=a"}, {}}},
    {"WithoutATwinHyphensAreSeparators", u"a-ka-i", {u"a_ka"}, {{u"あ=a", u"か=ka", u"い=i"}, {}}},
    {"TheFolderAndALeadingUnderscoreAreNoToken",
     u"sub\\_a-i",
     {u"a_i"},
     {{u"・あ=a", u"・い=i"}, {}}},
    {"ABeatWithoutAnAliasHasNoStop",
     u"a-h-a",
     {u"a_h_a"},
     {{u"・あ=a", u"[h=h]", u"・あ=a"}, {u"h"}}},
    // The table gives no え here: e keeps its romaji, and its stop.
    {"AnUnknownSyllableByItsSpelling", u"la-e", {u"la_e"}, {{u"la=la", u"・e=e"}, {u"la", u"e"}}},
    {"MixedSeparatorsAreNoTake", u"a-i_a", {u"a_i_a"}, {{u"あ=a", u"い=i", u"あ=a"}, {}}},
    {"AnUnderscoreNameIsTheSmoothTake", u"a_i", {u"a_i"}, {{u"あ=a", u"い=i"}, {}}},
};

TEST(GlottalTakes, MarkTheSyllablesSungAfterAStop) {
  for (const auto& [name, file_name, twins, expected] : kGlottalCases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Read(file_name, {}, twins), expected);
  }
}

// The twin is looked for only for a romaji name joined by "-", so that a bank of other
// names never pays for the search.
TEST(GlottalTakes, OnlyARomajiNameJoinedByHyphensAsksForItsTwin) {
  for (const std::u16string_view name :
       {u"_あかさ", u"_あ-か", u"a_ka_i", u"_a", u"br-1", u"-", u"a-i_u"}) {
    SCOPED_TRACE(platform::ToUtf8(name));
    int asked = 0;
    Read(name, {}, {u"a_i"}, &asked);
    EXPECT_EQ(asked, 0);
  }
  int asked = 0;
  Read(u"a-ka", {}, {}, &asked);
  EXPECT_EQ(asked, 1);
}

TEST(JoinedTokens, PairATakeJoinedByHyphensWithItsTwin) {
  const struct {
    std::u16string_view name;
    char16_t joint;
    std::u16string_view tokens;
  } cases[] = {
      {u"a-a-i", u'-', u"a_a_i"},  {u"_a_a_i", u'_', u"a_a_i"},
      {u"a_a_i", u'_', u"a_a_i"},  {u"x\\a-i", u'-', u"a_i"},
      {u"x/__a_i", u'_', u"a_i"},  {u"a--i-", u'-', u"a_i"},
      {u"_a-i", u'-', u"a_i"},     {u"a-i_u", u'-', u""},
      {u"a-i_u", u'_', u""},       {u"a_i", u'-', u""},
      {u"a-i", u'_', u""},         {u"_a", u'_', u""},
      {u"a-", u'-', u""},          {u"", u'-', u""},
      {u"_あ_か", u'_', u"あ_か"},
  };
  for (const auto& [name, joint, tokens] : cases) {
    SCOPED_TRACE(platform::ToUtf8(name));
    EXPECT_EQ(JoinedTokens(name, joint), tokens);
  }
}

// A maker's choices win over the usual spelling, the first line of a romaji first; a
// choice may name a kana the table does not have, and makes its romaji known.
TEST(RomajiChoices, WinOverTheUsualSpelling) {
  EXPECT_EQ(Read(u"ji_wo_a_la", {u"ji=ぢ", u"wo=を", u"wo=お", u"la=ら"}),
            (Reading{{u"ぢ=ji", u"を=wo", u"あ=a", u"ら=la"}, {}}));
}

TEST(RomajiChoices, LinesThatChooseNothingAreLeftOut) {
  EXPECT_EQ(Read(u"ji_wo", {u"", u"ji", u"=ぢ", u"wo="}), (Reading{{u"じ=ji", u"うぉ=wo"}, {}}));
}

// Which kana a VCV list spells a romaji with, whatever the order of the table.
TEST(PreferredSpelling, IsTheKanaOfASungSyllable) {
  const struct {
    std::u16string_view preferred, other;
  } pairs[] = {
      {u"あ", u"ぁ"},   {u"じ", u"ぢ"},     {u"ず", u"づ"},         {u"じゃ", u"ぢゃ"},
      {u"うぉ", u"を"}, {u"うぃ", u"ゐ"},   {u"うぇ", u"ゑ"},       {u"わ", u"うぁ"},
      {u"わ", u"ゎ"},   {u"ヴぃ", u"ヴィ"}, {u"ヴぃぇ", u"ヴィェ"},
  };
  for (const auto& [preferred, other] : pairs) {
    SCOPED_TRACE(platform::ToUtf8(preferred));
    EXPECT_TRUE(IsPreferredSpelling(preferred, other));
    EXPECT_FALSE(IsPreferredSpelling(other, preferred));
  }
}

TEST(TokenShape, TellsSyllablesConsonantsAndWords) {
  EXPECT_EQ(ShapeOfToken(u"a"), TokenShape::Syllable);
  EXPECT_EQ(ShapeOfToken(u"la"), TokenShape::Syllable);
  EXPECT_EQ(ShapeOfToken(u"ngwa"), TokenShape::Syllable);
  EXPECT_EQ(ShapeOfToken(u"h"), TokenShape::Consonants);
  EXPECT_EQ(ShapeOfToken(u"br"), TokenShape::Consonants);
  EXPECT_EQ(ShapeOfToken(u"strn"), TokenShape::Other);
  EXPECT_EQ(ShapeOfToken(u"kaa"), TokenShape::Other);
  EXPECT_EQ(ShapeOfToken(u"breath"), TokenShape::Other);
  EXPECT_EQ(ShapeOfToken(u"br1"), TokenShape::Other);
  EXPECT_EQ(ShapeOfToken(u"Ka"), TokenShape::Other);
  EXPECT_EQ(ShapeOfToken(u""), TokenShape::Other);
}

}  // namespace
}  // namespace renzoku
