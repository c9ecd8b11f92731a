// The finder on recordings made here with known onsets (a crude synthetic singer), and on
// a few real ones against where the bank's maker put each note start.

#include "listening/syllable_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "listening/wave_reader.h"
#include "platform/platform.h"
#include "synthetic_voice.h"

namespace renzoku {
namespace {

using test::SungSyllable;

// The tempo typed: start offset 1000, preutterance 250, a beat of 500 ms.
constexpr double kFirstGridMs = 1250.0;
constexpr double kBeatMs = 500.0;

std::vector<ExpectedSyllable> Expected(const std::vector<SungSyllable>& sung, double beat_ms,
                                       SyllableKind first_consonant = SyllableKind::AfterSilence) {
  std::vector<ExpectedSyllable> expected;
  for (std::size_t k = 0; k < sung.size(); ++k) {
    expected.push_back({k == 0 ? SyllableKind::AfterSilence : sung[k].start,
                        kFirstGridMs + beat_ms * k, k == 0 ? first_consonant : sung[k].start,
                        sung[k].frication, sung[k].palatal});
  }
  return expected;
}

// a, then `kind` into each of the five vowels and back to a: eight syllables like a line
// of a VCV list.
std::vector<SungSyllable> LineOf(SyllableKind kind, Frication frication = Frication::None,
                                 std::string_view vowels = "aiauaeo") {
  std::vector<SungSyllable> line{{SyllableKind::AfterSilence, 'a'}};
  for (const char vowel : vowels) line.push_back({kind, vowel, frication});
  return line;
}

// A y glides into every vowel but i (yi is sung as i): ya, yu, yo, ye, as a line of a list
// of them would go.
std::vector<SungSyllable> GlideLine() {
  return LineOf(SyllableKind::Glide, Frication::None, "auaoaeo");
}

// The same with rya, ryu... : a tap, then a y gliding into the vowel.
std::vector<SungSyllable> PalatalLine() {
  std::vector<SungSyllable> line = LineOf(SyllableKind::Liquid, Frication::None, "auaoaeo");
  for (std::size_t k = 1; k < line.size(); ++k) line[k].palatal = true;
  return line;
}

struct FinderCase {
  const char* name;
  std::vector<SungSyllable> sung;
  test::Singing singing;
  double told_beat_ms;  // what the finder is told
  double tolerance_ms;
  // What the first syllable's spelling says follows the silence.
  SyllableKind first_consonant = SyllableKind::AfterSilence;
};

std::vector<FinderCase> Cases() {
  const auto plosives = LineOf(SyllableKind::Plosive);
  test::Singing plain;
  test::Singing drifting;  // the singer 2% slower than the tempo typed
  drifting.beat_ms = kBeatMs * 1.02;
  test::Singing late;  // the recording starts half a beat after the typed start offset
  late.first_onset_ms = kFirstGridMs + kBeatMs / 2;
  test::Singing early;
  early.first_onset_ms = kFirstGridMs - kBeatMs / 2;
  test::Singing quiet;
  quiet.gain_db = -30.0;
  test::Singing noisy;
  noisy.noise_snr_db = 20.0;
  test::Singing clipped;  // sung 20 dB too hot: every vowel flattened at full scale
  clipped.gain_db = 20.0;
  // The typed start offset a whole beat off either way: the singing, not the grid, says
  // where the first syllable is.
  test::Singing beat_late;
  beat_late.first_onset_ms = kFirstGridMs + kBeatMs;
  test::Singing beat_early;
  beat_early.first_onset_ms = kFirstGridMs - kBeatMs;
  test::Singing two_beats_late;
  two_beats_late.first_onset_ms = kFirstGridMs + 2 * kBeatMs;
  // The singer 10% slower or faster than the tempo typed.
  test::Singing slower;
  slower.beat_ms = kBeatMs * 1.1;
  test::Singing faster;
  faster.beat_ms = kBeatMs * 0.9;
  // The shortest and the longest beats a bank is sung to.
  test::Singing fast;
  fast.beat_ms = 300.0;
  test::Singing slow;
  slow.beat_ms = 1000.0;
  // What comes before the first syllable is no syllable.
  test::Singing breath;
  breath.breath_before = true;
  test::Singing click;
  click.click_before = true;
  test::Singing hum;
  hum.hum_after = true;
  test::Singing loud_glides;
  loud_glides.loud_glides = true;
  test::Singing breath_late;  // and the start typed half a beat early
  breath_late.breath_before = true;
  breath_late.first_onset_ms = kFirstGridMs + kBeatMs / 2;
  // A first b or d voiced long before its release: the buzz is not its vowel.
  test::Singing buzz;
  buzz.buzz_before_ms = 90.0;
  // A man's low voice, and a high one: the lowest has too few periods in the window
  // that times everything else.
  test::Singing low_voice;
  low_voice.pitch_hz = 82.0;
  test::Singing low_and_slow = low_voice;
  low_and_slow.beat_ms = 1000.0;
  test::Singing high_voice;
  high_voice.pitch_hz = 520.0;
  test::Singing middle_voice;
  middle_voice.pitch_hz = 330.0;
  // A high voice's murmur may ring on its first harmonic, inside the band where a low
  // voice's vowels alone are strong: the murmur is no vowel.
  test::Singing ringing_murmur;
  ringing_murmur.pitch_hz = 440.0;
  ringing_murmur.murmur_hz = 440.0;
  test::Singing ringing_higher = high_voice;
  ringing_higher.murmur_hz = high_voice.pitch_hz;
  // A room that hums (a ground loop): periodic, so it must not pass for singing.
  test::Singing humming;
  humming.hum_below_db = 20.0;
  test::Singing humming_late = humming;
  humming_late.first_onset_ms = kFirstGridMs + kBeatMs;
  // A first m or n: out of a humming room, its murmur rises out of something periodic, as
  // it would out of a vowel; it is still the murmur, not the vowel.
  // Sung in a bare room: each vowel's echo fades into what follows, into ん's murmur too.
  const std::vector<SungSyllable> vowels_and_ns{
      {SyllableKind::AfterSilence, 'a'}, {SyllableKind::SyllabicN, 'n'},
      {SyllableKind::NoConsonant, 'a'},  {SyllableKind::SyllabicN, 'n'},
      {SyllableKind::NoConsonant, 'o'},  {SyllableKind::SyllabicN, 'n'},
      {SyllableKind::NoConsonant, 'e'}};
  // A high voice closes i and u into ん with little to fade in the formant band.
  const std::vector<SungSyllable> close_vowels_and_ns{
      {SyllableKind::AfterSilence, 'i'}, {SyllableKind::SyllabicN, 'n'},
      {SyllableKind::NoConsonant, 'u'},  {SyllableKind::SyllabicN, 'n'},
      {SyllableKind::NoConsonant, 'i'},  {SyllableKind::SyllabicN, 'n'},
      {SyllableKind::NoConsonant, 'u'}};
  test::Singing echoing;
  echoing.echo_seconds = 0.5;
  // Sung with a vibrato: the harmonics swing through the formants, the spectrum's shape
  // with them, five and a half times a second.
  test::Singing vibrato;
  vibrato.vibrato_cents = 50.0;
  const std::vector<SungSyllable> vowels{
      {SyllableKind::AfterSilence, 'a'}, {SyllableKind::NoConsonant, 'i'},
      {SyllableKind::NoConsonant, 'a'},  {SyllableKind::NoConsonant, 'u'},
      {SyllableKind::NoConsonant, 'e'},  {SyllableKind::NoConsonant, 'o'},
      {SyllableKind::NoConsonant, 'a'}};
  // A woman's voice sings i's and u's first formant on its first harmonic, under the band
  // where a low voice's vowels are strong.
  const auto close_nasals = LineOf(SyllableKind::Nasal, Frication::None, "iuiuiui");
  const auto close_fricatives = LineOf(SyllableKind::Fricative, Frication::Voiceless, "iuiuiui");
  const auto close_affricates = LineOf(SyllableKind::Affricate, Frication::Voiceless, "iuiuiui");
  std::vector<SungSyllable> nasal_first = LineOf(SyllableKind::Nasal);
  nasal_first.front().start = SyllableKind::Nasal;
  return {
      {"plosives", plosives, plain, kBeatMs, 20.0},
      {"plosives in a low voice (82 Hz)", plosives, low_voice, kBeatMs, 20.0},
      {"vowels in a low voice, a beat of 1 s",
       {{SyllableKind::AfterSilence, 'a'},
        {SyllableKind::NoConsonant, 'i'},
        {SyllableKind::NoConsonant, 'a'},
        {SyllableKind::NoConsonant, 'o'}},
       low_and_slow,
       1000.0,
       30.0},
      {"plosives in a high voice (520 Hz)", plosives, high_voice, kBeatMs, 20.0},
      // A high voice's first harmonic lies above where a low voice's murmur does.
      {"nasals in a high voice (520 Hz)", LineOf(SyllableKind::Nasal), high_voice, kBeatMs, 20.0},
      {"nasals in a woman's middle voice (330 Hz)", LineOf(SyllableKind::Nasal), middle_voice,
       kBeatMs, 20.0},
      {"nasals whose murmur rings on the first harmonic (440 Hz)", LineOf(SyllableKind::Nasal),
       ringing_murmur, kBeatMs, 20.0},
      {"nasals whose murmur rings on the first harmonic (520 Hz)", LineOf(SyllableKind::Nasal),
       ringing_higher, kBeatMs, 20.0},
      {"a hum 20 dB under the voice", plosives, humming, kBeatMs, 20.0},
      {"a hum, and the start a beat late", plosives, humming_late, kBeatMs, 20.0},
      {"a first nasal", nasal_first, plain, kBeatMs, 25.0, SyllableKind::Nasal},
      {"a first nasal over a hum", nasal_first, humming, kBeatMs, 25.0, SyllableKind::Nasal},
      {"a first stop voiced 90 ms before its release", plosives, buzz, kBeatMs, 20.0,
       SyllableKind::Plosive},
      {"fricatives", LineOf(SyllableKind::Fricative), plain, kBeatMs, 20.0},
      {"voiced fricatives (z)", LineOf(SyllableKind::Fricative, Frication::Voiced), plain, kBeatMs,
       20.0},
      {"h", LineOf(SyllableKind::Fricative, Frication::Glottal), plain, kBeatMs, 20.0},
      {"affricates", LineOf(SyllableKind::Affricate), plain, kBeatMs, 20.0},
      {"nasals into i and u (330 Hz)", close_nasals, middle_voice, kBeatMs, 20.0},
      {"nasals into i and u, the murmur on the first harmonic (440 Hz)", close_nasals,
       ringing_murmur, kBeatMs, 20.0},
      {"fricatives into i and u (330 Hz)", close_fricatives, middle_voice, kBeatMs, 20.0},
      {"fricatives into i and u (440 Hz)", close_fricatives, ringing_murmur, kBeatMs, 20.0},
      {"affricates into i and u (330 Hz)", close_affricates, middle_voice, kBeatMs, 20.0},
      {"affricates into i and u (440 Hz)", close_affricates, ringing_murmur, kBeatMs, 20.0},
      {"nasals", LineOf(SyllableKind::Nasal), plain, kBeatMs, 20.0},
      {"liquids", LineOf(SyllableKind::Liquid), plain, kBeatMs, 25.0},
      // The y's move into the vowel is the stronger change, not where the vowel starts.
      {"palatal r", PalatalLine(), plain, kBeatMs, 25.0},
      {"glides", GlideLine(), plain, kBeatMs, 30.0},
      {"glides as loud as their vowels", GlideLine(), loud_glides, kBeatMs, 30.0},
      {"vowels and n",
       {{SyllableKind::AfterSilence, 'a'},
        {SyllableKind::SyllabicN, 'n'},
        {SyllableKind::NoConsonant, 'a'},
        {SyllableKind::NoConsonant, 'i'},
        {SyllableKind::NoConsonant, 'a'},
        {SyllableKind::NoConsonant, 'o'},
        {SyllableKind::NoConsonant, 'e'}},
       plain,
       kBeatMs,
       30.0},
      {"vowels and n in a bare room", vowels_and_ns, echoing, kBeatMs, 30.0},
      {"close vowels and n (330 Hz)", close_vowels_and_ns, middle_voice, kBeatMs, 30.0},
      // Its murmur as loud as i in the formant band: only the upper formants fade.
      {"close vowels and n, the murmur on the first harmonic (440 Hz)", close_vowels_and_ns,
       ringing_murmur, kBeatMs, 30.0},
      {"plosives in a bare room", plosives, echoing, kBeatMs, 20.0},
      {"vowels with a vibrato", vowels, vibrato, kBeatMs, 30.0},
      {"plosives with a vibrato", plosives, vibrato, kBeatMs, 20.0},
      {"drift: sung 2% slower than typed", plosives, drifting, kBeatMs, 20.0},
      {"drift: typed 2% slower than sung", plosives, plain, kBeatMs * 1.02, 20.0},
      {"a start half a beat late", plosives, late, kBeatMs, 20.0},
      {"a start half a beat early", plosives, early, kBeatMs, 20.0},
      {"quiet: 30 dB down", plosives, quiet, kBeatMs, 20.0},
      {"noise 20 dB below the voice", plosives, noisy, kBeatMs, 20.0},
      {"fricatives in noise", LineOf(SyllableKind::Fricative), noisy, kBeatMs, 25.0},
      {"nasals in noise", LineOf(SyllableKind::Nasal), noisy, kBeatMs, 25.0},
      {"clipped", plosives, clipped, kBeatMs, 20.0},
      {"fricatives clipped", LineOf(SyllableKind::Fricative), clipped, kBeatMs, 25.0},
      {"nasals clipped", LineOf(SyllableKind::Nasal), clipped, kBeatMs, 25.0},
      {"a start a beat late", plosives, beat_late, kBeatMs, 20.0},
      {"a start a beat early", plosives, beat_early, kBeatMs, 20.0},
      {"a start two beats late", plosives, two_beats_late, kBeatMs, 20.0},
      {"sung 10% slower than typed", plosives, slower, kBeatMs, 20.0},
      {"sung 10% faster than typed", plosives, faster, kBeatMs, 20.0},
      {"fricatives sung 10% slower", LineOf(SyllableKind::Fricative), slower, kBeatMs, 20.0},
      {"nasals sung 10% faster", LineOf(SyllableKind::Nasal), faster, kBeatMs, 20.0},
      {"a beat of 300 ms", plosives, fast, 300.0, 20.0},
      {"a beat of 300 ms, typed 10% slow", plosives, fast, 330.0, 20.0},
      {"a beat of 1 s", plosives, slow, 1000.0, 20.0},
      {"a beat of 1 s, typed 10% fast", plosives, slow, 900.0, 20.0},
      {"a breath before the first syllable", plosives, breath, kBeatMs, 20.0},
      {"a click before the first syllable", plosives, click, kBeatMs, 20.0},
      {"a breath, then a start half a beat late", plosives, breath_late, kBeatMs, 20.0},
      {"nasals after a breath", LineOf(SyllableKind::Nasal), breath, kBeatMs, 25.0},
      {"a hum after the last syllable", plosives, hum, kBeatMs, 20.0},
  };
}

TEST(SyllableFinder, FindsEveryOnsetOfSyntheticSinging) {
  for (const FinderCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const test::SungRecording sung = test::Sing(c.sung, c.singing);
    const auto expected = Expected(c.sung, c.told_beat_ms, c.first_consonant);
    const std::vector<HeardSyllable> heard =
        FindSyllables(sung.recording, expected, c.told_beat_ms);
    ASSERT_EQ(heard.size(), c.sung.size());
    for (std::size_t k = 0; k < heard.size(); ++k) {
      SCOPED_TRACE("syllable " + std::to_string(k));
      EXPECT_NEAR(heard[k].note_start_ms, sung.onsets_ms[k], c.tolerance_ms);
      EXPECT_LE(heard[k].consonant_start_ms, heard[k].note_start_ms);
    }
  }
}

// The span of the singing: from the first vowel, not the breath or the click before it, to
// where the last vowel, held a beat, stops, not a hum after it.
TEST(SyllableFinder, HearsWhereTheSingingStartsAndWhereTheLastVowelEnds) {
  const auto sung = LineOf(SyllableKind::Plosive);
  for (const bool breath : {false, true}) {
    for (const bool click : {false, true}) {
      SCOPED_TRACE(std::string(breath ? "breath " : "") + (click ? "click" : ""));
      test::Singing singing;
      singing.breath_before = breath;
      singing.click_before = click;
      singing.hum_after = breath && click;  // and a hum after: not the last vowel
      const test::SungRecording recording = test::Sing(sung, singing);
      const HeardRecording heard =
          HearRecording(recording.recording, Expected(sung, kBeatMs), kBeatMs);
      ASSERT_TRUE(heard.sung_from_ms.has_value());
      ASSERT_TRUE(heard.last_vowel_end_ms.has_value());
      EXPECT_NEAR(*heard.sung_from_ms, recording.onsets_ms.front(), 20.0);
      EXPECT_NEAR(*heard.last_vowel_end_ms, recording.onsets_ms.back() + singing.beat_ms, 20.0);
    }
  }
}

// A guide's count-in leaking from the headphones is held and periodic as a vowel is, one
// beep on each beat before the first syllable: the singing, and every syllable, start
// where the voice does, not a beat or two early.
TEST(SyllableFinder, ACountInLeakingFromTheHeadphonesIsNotSung) {
  const auto sung = LineOf(SyllableKind::Plosive);
  for (const double below_db : {20.0, 30.0}) {
    SCOPED_TRACE(std::to_string(below_db) + " dB under");
    test::Singing singing;
    singing.first_onset_ms = 1600.0;  // three beeps: at 100, 600 and 1100 ms
    singing.count_in_below_db = below_db;
    const test::SungRecording recording = test::Sing(sung, singing);
    const HeardRecording heard =
        HearRecording(recording.recording, Expected(sung, kBeatMs), kBeatMs);
    ASSERT_TRUE(heard.sung_from_ms.has_value());
    EXPECT_NEAR(*heard.sung_from_ms, recording.onsets_ms.front(), 20.0);
    ASSERT_EQ(heard.syllables.size(), recording.onsets_ms.size());
    for (std::size_t k = 0; k < heard.syllables.size(); ++k) {
      EXPECT_NEAR(heard.syllables[k].note_start_ms, recording.onsets_ms[k], 30.0) << k;
    }
  }
}

// Clean singing is placed surely: nothing is doubtful. Silence leaves everything doubtful.
TEST(SyllableFinder, OnlyAnUnsurePlaceIsDoubtful) {
  const auto sung = LineOf(SyllableKind::Plosive);
  const test::SungRecording recording = test::Sing(sung);
  const auto expected = Expected(sung, kBeatMs);
  for (const HeardSyllable& heard : FindSyllables(recording.recording, expected, kBeatMs)) {
    EXPECT_FALSE(heard.doubtful) << heard.note_start_ms << " confidence " << heard.confidence;
  }
  Recording silence;
  silence.sample_rate = 44100;
  silence.samples.assign(44100 * 6, 0.0f);
  for (const HeardSyllable& heard : FindSyllables(silence, expected, kBeatMs)) {
    EXPECT_TRUE(heard.doubtful) << heard.note_start_ms;
  }
}

// A plosive's consonant starts at its closure, before the vowel; every syllable of clean
// singing is heard clearly.
// Where makers disagree most, the evidence says so: a first syllable that swells out of
// silence without a stop or a frication, and a syllable whose consonant follows ん.
TEST(SyllableFinder, TellsASoftStartAndASyllableAfterN) {
  const std::vector<SungSyllable> sung = {{SyllableKind::AfterSilence, 'a'},
                                          {SyllableKind::SyllabicN, 'n'},
                                          {SyllableKind::Plosive, 'a'},
                                          {SyllableKind::Nasal, 'o'}};
  const test::SungRecording recording = test::Sing(sung);
  struct Start {
    const char* name;
    SyllableKind consonant;
    bool soft;
  };
  const Start starts[] = {{"a first vowel", SyllableKind::NoConsonant, true},
                          {"a first nasal", SyllableKind::Nasal, true},
                          {"a first glide", SyllableKind::Glide, true},
                          {"a first plosive", SyllableKind::Plosive, false},
                          {"a first fricative", SyllableKind::Fricative, false}};
  for (const Start& start : starts) {
    SCOPED_TRACE(start.name);
    const auto expected = Expected(sung, kBeatMs, start.consonant);
    const std::vector<HeardSyllable> heard = FindSyllables(recording.recording, expected, kBeatMs);
    ASSERT_EQ(heard.size(), sung.size());
    EXPECT_EQ(heard[0].evidence.soft_start, start.soft);
    for (std::size_t k = 1; k < heard.size(); ++k) {
      EXPECT_FALSE(heard[k].evidence.soft_start) << "syllable " << k;
      EXPECT_EQ(heard[k].evidence.after_n, k == 2) << "syllable " << k;
    }
    EXPECT_FALSE(heard[0].evidence.after_n);
  }
}

// A consonant that leaves no dip in the formant band before its vowel (a glide sung as
// loud as the vowel) leaves nothing to place against; a stop's closure does.
TEST(SyllableFinder, TellsAConsonantThatLeavesNoDip) {
  const std::vector<SungSyllable> sung = {{SyllableKind::AfterSilence, 'a'},
                                          {SyllableKind::Plosive, 'o'},
                                          {SyllableKind::Glide, 'a'},
                                          {SyllableKind::Plosive, 'o'}};
  test::Singing singing;
  singing.loud_glides = true;
  const test::SungRecording recording = test::Sing(sung, singing);
  const std::vector<HeardSyllable> heard =
      FindSyllables(recording.recording, Expected(sung, kBeatMs), kBeatMs);
  ASSERT_EQ(heard.size(), sung.size());
  EXPECT_FALSE(heard[0].evidence.no_dip);
  EXPECT_FALSE(heard[1].evidence.no_dip);
  EXPECT_TRUE(heard[2].evidence.no_dip);
  EXPECT_FALSE(heard[3].evidence.no_dip);
}

TEST(SyllableFinder, ConsonantStartsBeforeItsVowel) {
  const auto sung = LineOf(SyllableKind::Plosive);
  const test::SungRecording recording = test::Sing(sung);
  const auto heard = FindSyllables(recording.recording, Expected(sung, kBeatMs), kBeatMs);
  for (std::size_t k = 1; k < heard.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_GT(heard[k].note_start_ms - heard[k].consonant_start_ms, 40.0);
    EXPECT_LT(heard[k].note_start_ms - heard[k].consonant_start_ms, 200.0);
    EXPECT_TRUE(heard[k].clear);
  }
}

// Where the sound gives nothing (silence), every syllable stays on the tempo, unclear.
TEST(SyllableFinder, SilenceLeavesTheTempoUnclear) {
  Recording silence;
  silence.sample_rate = 44100;
  silence.samples.assign(44100 * 6, 0.0f);
  const auto sung = LineOf(SyllableKind::Plosive);
  const auto expected = Expected(sung, kBeatMs);
  const auto heard = FindSyllables(silence, expected, kBeatMs);
  ASSERT_EQ(heard.size(), expected.size());
  for (std::size_t k = 0; k < heard.size(); ++k) {
    EXPECT_FALSE(heard[k].clear) << k;
    EXPECT_NEAR(heard[k].note_start_ms, expected[k].grid_ms, 1.0) << k;
  }
}

TEST(SyllableFinder, EmptyAndDegenerateInput) {
  Recording empty;
  const std::vector<ExpectedSyllable> one{{SyllableKind::AfterSilence, 1250.0}};
  EXPECT_TRUE(FindSyllables(empty, {}, kBeatMs).empty());
  const auto heard = FindSyllables(empty, one, kBeatMs);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FALSE(heard[0].clear);
  EXPECT_DOUBLE_EQ(heard[0].note_start_ms, 1250.0);
  // A recording far shorter than its syllables: the ones past its end stay on the tempo.
  const auto sung = LineOf(SyllableKind::Plosive);
  test::SungRecording short_one = test::Sing(sung);
  short_one.recording.samples.resize(44100);
  const auto cut = FindSyllables(short_one.recording, Expected(sung, kBeatMs), kBeatMs);
  ASSERT_EQ(cut.size(), sung.size());
  EXPECT_FALSE(cut.back().clear);
}

}  // namespace
}  // namespace renzoku
