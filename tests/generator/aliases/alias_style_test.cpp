// The alias names UTAU's VCV conversion and OpenUtau's Japanese VCV phonemizer look up:
// each style, the pitch suffix, repeats kept, dropped or numbered, and endings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failure.h"
#include "run/alias_run.h"
#include "run/underscore_names.h"

namespace renzoku {
namespace {

// Offsets start at 0 and step by 1, and the four copied texts stay empty, so a line reads
// "NAME=ALIAS,BEAT,,,,".
const AliasParameters kBeats{.start_offset = u"0",
                             .offset_increment = u"1",
                             .consonant = u"",
                             .cutoff = u"",
                             .preutterance = u"",
                             .overlap = u""};

// One of each kind: ん, two and three kana as one syllable, a katakana syllable.
const std::vector<std::u16string> kTable{u"でぃぇ=dye", u"きゃ=kya", u"あ=a",  u"か=ka",
                                         u"さ=sa",      u"ん=n",     u"ガ=nga"};

// The aliases and beats of the lines, configured ones included. The names joined by "_" are
// read from the same lines again, as a run reads its file again.
std::vector<std::u16string> Aliases(const std::u16string& configuration,
                                    const AliasOptions& options,
                                    const std::vector<std::u16string>& table = kTable) {
  OutputList output;
  platform::CodePage code_page(Charset::Utf8);
  const std::string bytes = platform::ToUtf8(configuration);
  AliasGenerator generator(
      kBeats,
      [&] {
        SyllableTable syllables;
        for (const auto& line : table) syllables.Add(line);
        return syllables;
      },
      output, options, {},
      [&] {
        MemorySource again(bytes);
        LineReader lines(again, code_page);
        return UnderscoreJoinedNames(lines);
      });
  MemorySource source(bytes);
  LineReader lines(source, code_page);
  generator.ProcessConfiguration(lines);
  std::vector<std::u16string> aliases;
  for (const auto line : output) {
    const auto fields = line.substr(line.find(u'=') + 1);
    aliases.emplace_back(fields.substr(0, fields.find(u",,")));
  }
  return aliases;
}

const std::u16string kRecording = u"_あかんきゃでぃぇガさ.wav=,,,,,\n";

struct Case {
  const char* name;
  std::u16string configuration;
  AliasOptions options;
  std::vector<std::u16string> aliases;
};

const Case kCases[] = {
    {"KanaRomajiIsTheDefault",
     kRecording,
     {},
     {u"- a,0", u"あ ka,1", u"か n,2", u"ん kya,3", u"ゃ dye,4", u"ぇ nga,5", u"ガ sa,6"}},
    {"VowelKana",
     kRecording,
     {.style = AliasStyle::VowelKana},
     {u"- あ,0", u"a か,1", u"a ん,2", u"n きゃ,3", u"a でぃぇ,4", u"e ガ,5", u"a さ,6"}},
    {"VowelRomaji",
     kRecording,
     {.style = AliasStyle::VowelRomaji},
     {u"- a,0", u"a ka,1", u"a n,2", u"n kya,3", u"a dye,4", u"e nga,5", u"a sa,6"}},
    {"SuffixOnEveryAlias",
     u"_あか.wav=,,,,,\n",
     {.style = AliasStyle::VowelKana, .suffix = u"A3"},
     {u"- あA3,0", u"a かA3,1"}},
    {"EndingAtTheNextBeatFromTheLastVowel",
     u"_かきゃ.wav=,,,,,\n_あん.wav=,,,,,\n",
     {.style = AliasStyle::VowelRomaji, .ending = u"R"},
     {u"- ka,0", u"a kya,1", u"a R,2", u"- a,0", u"a n,1", u"n R,2"}},
    {"EndingInKanaRomajiNamesTheLastKana",
     u"_あか.wav=,,,,,\n",
     {.ending = u"R"},
     {u"- a,0", u"あ ka,1", u"か R,2"}},
    {"NoEndingForARecordingWithoutSyllables",
     u"_x.wav=,,,,,\n",
     {.style = AliasStyle::VowelRomaji, .ending = u"R"},
     {}},
    // UTAU takes the first line of an alias: a repeat, of a configured line above or of an
    // alias generated before, is left out, and the beats go on. Copied lines stay, repeats
    // or not.
    {"DropLeavesOutRepeatsOfLinesAbove",
     u"あ.wav=a か,1,2,3,4,5\n_かかあか.wav=,,,,,\n_か.wav=,,,,,\nz.wav=- か,1,2,3,4,5\n",
     {.style = AliasStyle::VowelKana, .duplicates = Duplicates::Drop},
     {u"a か,1,2,3,4,5", u"- か,0", u"a あ,2", u"- か,1,2,3,4,5"}},
    {"NumberCountsOnBeforeTheSuffix",
     u"あ.wav=a かA3,1,2,3,4,5\n_あかあか.wav=,,,,,\n_あか.wav=,,,,,\n",
     {.style = AliasStyle::VowelKana, .suffix = u"A3", .duplicates = Duplicates::Number},
     {u"a かA3,1,2,3,4,5", u"- あA3,0", u"a か2A3,1", u"a あA3,2", u"a か3A3,3", u"- あ2A3,0",
      u"a か4A3,1"}},
    {"NumberSkipsANumberAlreadyTaken",
     u"x.wav=a ka2,1\n_あかあか.wav=,,,,,\n",
     {.style = AliasStyle::VowelRomaji, .duplicates = Duplicates::Number},
     {u"a ka2,1", u"- a,0", u"a ka,1", u"a a,2", u"a ka3,3"}},
    {"AllCombinedOnRepeatedEndings",
     u"_あか.wav=,,,,,\n_さ.wav=,,,,,\n",
     {.style = AliasStyle::VowelRomaji,
      .suffix = u"_C4",
      .duplicates = Duplicates::Number,
      .ending = u"R"},
     {u"- a_C4,0", u"a ka_C4,1", u"a R_C4,2", u"- sa_C4,0", u"a R2_C4,1"}},
};

TEST(AliasStyle, NamesEachAliasAsAsked) {
  for (const auto& [name, configuration, options, aliases] : kCases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Aliases(configuration, options), aliases);
  }
}

// A table with the kana that share a romaji (じ and ぢ are both ji) and that sound alike
// (お and を).
const std::vector<std::u16string> kRomajiTable{
    u"うぉ=wo", u"てぃ=ti", u"じゃ=ja", u"ぢゃ=ja", u"あ=a",  u"お=o", u"を=wo",
    u"か=ka",   u"じ=ji",   u"ぢ=ji",   u"ず=zu",   u"づ=zu", u"ん=n"};

// A name in romaji gives, in every style, the aliases of the same name in kana.
TEST(AliasStyle, ARomajiNameGivesTheAliasesOfItsKana) {
  for (const auto style :
       {AliasStyle::KanaRomaji, AliasStyle::VowelKana, AliasStyle::VowelRomaji}) {
    SCOPED_TRACE(static_cast<int>(style));
    const AliasOptions options{.style = style, .suffix = u"A3", .ending = u"R"};
    EXPECT_EQ(Aliases(u"ka_n_ti_wo_ji_a.wav=,,,,,\n", options, kRomajiTable),
              Aliases(u"_かんてぃうぉじあ.wav=,,,,,\n", options, kRomajiTable));
  }
}

struct RomajiCase {
  const char* name;
  std::u16string configuration;
  AliasOptions options;
  std::vector<std::u16string> aliases;
};

const RomajiCase kRomajiCases[] = {
    // A token no line gives keeps its romaji, and names the vowel after it.
    {"KanaRomaji",
     u"_ka_n_ti_wo_la_a.wav=,,,,,\n",
     {},
     {u"- ka,0", u"か n,1", u"ん ti,2", u"ぃ wo,3", u"ぉ la,4", u"a a,5"}},
    {"VowelKana",
     u"_ka_n_ti_wo_la_a.wav=,,,,,\n",
     {.style = AliasStyle::VowelKana},
     {u"- か,0", u"a ん,1", u"n てぃ,2", u"i うぉ,3", u"o la,4", u"a あ,5"}},
    {"VowelRomaji",
     u"_ka_n_ti_wo_la_a.wav=,,,,,\n",
     {.style = AliasStyle::VowelRomaji},
     {u"- ka,0", u"a n,1", u"n ti,2", u"i wo,3", u"o la,4", u"a a,5"}},
    // A closing consonant has a beat but no alias: the ending stands on its beat.
    {"SuffixRepeatsAndEnding",
     u"ka_ka_a_ka_k.wav=,,,,,\n",
     {.style = AliasStyle::VowelKana,
      .suffix = u"A3",
      .duplicates = Duplicates::Number,
      .ending = u"R"},
     {u"- かA3,0", u"a かA3,1", u"a あA3,2", u"a か2A3,3", u"a RA3,4"}},
    // After a breath or a hum the next syllable starts a phrase.
    {"ABeatWithoutAnAliasStartsAPhrase",
     u"a_h_ka_m_a.wav=,,,,,\n",
     {.style = AliasStyle::VowelRomaji},
     {u"- a,0", u"- ka,2", u"- a,4"}},
    // The kana of each syllable that sounds alike, at the same point: in romaji styles only
    // where its romaji differs (ぢ is ji like じ).
    {"SoundAlikeInVowelKana",
     u"o_ji_zu_ja_wo.wav=,,,,,\n",
     {.style = AliasStyle::VowelKana, .sound_alike = true},
     {u"- お,0", u"- を,0", u"o じ,1", u"o ぢ,1", u"i ず,2", u"i づ,2", u"u じゃ,3", u"u ぢゃ,3",
      u"a うぉ,4"}},
    {"SoundAlikeInVowelRomaji",
     u"o_ji_zu_ja_wo.wav=,,,,,\n",
     {.style = AliasStyle::VowelRomaji, .sound_alike = true},
     {u"- o,0", u"- wo,0", u"o ji,1", u"i zu,2", u"u ja,3", u"a wo,4"}},
    {"SoundAlikeInKanaRomaji",
     u"_おじ.wav=,,,,,\n",
     {.sound_alike = true},
     {u"- o,0", u"- wo,0", u"お ji,1"}},
    {"SoundAlikeOfAKanaName",
     u"_をぢ.wav=,,,,,\n",
     {.style = AliasStyle::VowelKana, .sound_alike = true},
     {u"- を,0", u"- お,0", u"o ぢ,1", u"o じ,1"}},
    // Repeats are told apart or left out among the lines of sound-alike kana too.
    {"SoundAlikeRepeatsNumbered",
     u"_おお.wav=,,,,,\n_お.wav=,,,,,\n",
     {.style = AliasStyle::VowelKana, .duplicates = Duplicates::Number, .sound_alike = true},
     {u"- お,0", u"- を,0", u"o お,1", u"o を,1", u"- お2,0", u"- を2,0"}},
    {"SoundAlikeRepeatsDropped",
     u"_おお.wav=,,,,,\n_お.wav=,,,,,\n",
     {.style = AliasStyle::VowelKana, .duplicates = Duplicates::Drop, .sound_alike = true},
     {u"- お,0", u"- を,0", u"o お,1", u"o を,1"}},
    {"NoSoundAlikeWithoutTheOption",
     u"o_ji.wav=,,,,,\n",
     {.style = AliasStyle::VowelKana},
     {u"- お,0", u"o じ,1"}},
};

TEST(AliasStyle, NamesTheAliasesOfRomajiNamesAndSoundAlikeKana) {
  for (const auto& [name, configuration, options, aliases] : kRomajiCases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Aliases(configuration, options, kRomajiTable), aliases);
  }
}

// A take recorded with a glottal stop before each vowel, joined by "-" beside its smooth
// twin joined by "_" (before or after it, set up or not): "・" stands as the context of a
// first syllable and before a later one that starts with its vowel (ん too); a consonant
// is sung without a stop.
const RomajiCase kGlottalCases[] = {
    {"VowelKana",
     u"a-ka-o-n-a.wav=,,,,,\na_ka_o_n_a.wav=,,,,,\n",
     {.style = AliasStyle::VowelKana},
     {u"・ あ,0", u"a か,1", u"a ・お,2", u"o ・ん,3", u"n ・あ,4", u"- あ,0", u"a か,1", u"a お,2",
      u"o ん,3", u"n あ,4"}},
    {"VowelRomaji",
     u"a-ka-o-n.wav=,,,,,\na_ka_o_n.wav=,,,,,\n",
     {.style = AliasStyle::VowelRomaji},
     {u"・ a,0", u"a ka,1", u"a ・o,2", u"o ・n,3", u"- a,0", u"a ka,1", u"a o,2", u"o n,3"}},
    // The context is the kana before, the stop is before the romaji.
    {"KanaRomaji",
     u"a-ka-o.wav=,,,,,\n_a_ka_o.wav=,,,,,\n",
     {},
     {u"・ a,0", u"あ ka,1", u"か ・o,2", u"- a,0", u"あ ka,1", u"か o,2"}},
    {"TheTwinMayBeSetUpAlready",
     u"a-i.wav=,,,,,\na_i.wav=- a,1,2,3,4,5\n",
     {.style = AliasStyle::VowelRomaji},
     {u"・ a,0", u"a ・i,1", u"- a,1,2,3,4,5"}},
    {"WithoutATwinAsEver",
     u"a-ka-o.wav=,,,,,\na_o.wav=,,,,,\n",
     {.style = AliasStyle::VowelRomaji},
     {u"- a,0", u"a ka,1", u"a o,2", u"- a,0", u"a o,1"}},
    // The suffix, numbered repeats and the ending as on any line; the ending needs no stop.
    {"SuffixRepeatsAndEnding",
     u"a-a-a.wav=,,,,,\na_a_a.wav=,,,,,\na-a-a.wav=,,,,,\n",
     {.style = AliasStyle::VowelKana,
      .suffix = u"A3",
      .duplicates = Duplicates::Number,
      .ending = u"R"},
     {u"・ あA3,0", u"a ・あA3,1", u"a ・あ2A3,2", u"a RA3,3", u"- あA3,0", u"a あA3,1",
      u"a あ2A3,2", u"a R2A3,3", u"・ あ2A3,0", u"a ・あ3A3,1", u"a ・あ4A3,2", u"a R3A3,3"}},
    // The sound-alike kana carries the stop as its syllable does.
    {"SoundAlike",
     u"o-o.wav=,,,,,\no_o.wav=x,1\n",
     {.style = AliasStyle::VowelKana, .sound_alike = true},
     {u"・ お,0", u"・ を,0", u"o ・お,1", u"o ・を,1", u"x,1"}},
    {"SoundAlikeInKanaRomaji",
     u"o-o.wav=,,,,,\no_o.wav=x,1\n",
     {.sound_alike = true},
     {u"・ o,0", u"・ wo,0", u"お ・o,1", u"お ・wo,1", u"x,1"}},
};

TEST(AliasStyle, NamesTheSyllablesOfAGlottalTake) {
  for (const auto& [name, configuration, options, aliases] : kGlottalCases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Aliases(configuration, options, kRomajiTable), aliases);
  }
}

// A rest ("R") in a name is a beat of silence: the syllable before ends there, with an
// ending of its own when endings are asked for, and the one after starts a phrase again.
TEST(AliasStyle, ARestEndsTheSyllableBeforeIt) {
  const struct {
    const char* name;
    std::u16string configuration;
    AliasOptions options;
    std::vector<std::u16string> aliases;
  } cases[] = {
      {"WithEndings",
       u"_あRかRさR.wav=,,,,,\n",
       {.style = AliasStyle::VowelKana, .ending = u"R"},
       {u"- あ,0", u"a R,1", u"- か,2", u"a R,3", u"- さ,4", u"a R,5"}},
      {"WithoutEndings",
       u"_あRかRさR.wav=,,,,,\n",
       {.style = AliasStyle::VowelKana},
       {u"- あ,0", u"- か,2", u"- さ,4"}},
      {"TwoRestsTwoBeatsOneEnding",
       u"_あかRRさ.wav=,,,,,\n",
       {.style = AliasStyle::VowelRomaji, .suffix = u"A3", .ending = u"-"},
       {u"- aA3,0", u"a kaA3,1", u"a -A3,2", u"- saA3,4", u"a -A3,5"}},
  };
  for (const auto& [name, configuration, options, aliases] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Aliases(configuration, options), aliases);
  }
}

TEST(AliasStyle, AValueThatEndsInNoVowelGivesTheStartOfAPhrase) {
  // A table of kana values, and a romaji that ends in a consonant (a glottal stop).
  const std::vector<std::u16string> table{u"あ=あ", u"っ=cl", u"か=ka"};
  EXPECT_EQ(Aliases(u"_あかっか.wav=,,,,,\n", {.style = AliasStyle::VowelRomaji}, table),
            (std::vector<std::u16string>{u"- あ,0", u"- ka,1", u"a cl,2", u"- ka,3"}));
}

}  // namespace
}  // namespace renzoku
