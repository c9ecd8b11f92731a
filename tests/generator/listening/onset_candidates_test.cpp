// Where a chosen candidate's vowel is placed, on sound features drawn by hand so that the
// answer is known: a move of the spectrum's shape of known start and length (a glide into
// its vowel, a vowel into another), a formant band with or without a closure (after ん).

#include "listening/onset_candidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "listening/sound_features.h"

namespace renzoku {
namespace {

constexpr std::size_t kFrames = 600;  // 3 s of 5 ms frames

// The formant and high bands' powers added, as the formants' level is.
float BothBands(float mid_db, float high_db) {
  return static_cast<float>(
      10.0 * std::log10(std::pow(10.0, mid_db / 10.0) + std::pow(10.0, high_db / 10.0)));
}

// A voice held at one level, its shape that of one vowel until `from_ms`, then moving evenly
// to another's over `move_ms`, then held there.
SoundFeatures ShapeMove(double from_ms, double move_ms) {
  SoundFeatures features;
  features.level.assign(kFrames, -20.0f);
  features.low.assign(kFrames, -25.0f);
  features.mid.assign(kFrames, -22.0f);
  features.high.assign(kFrames, -40.0f);
  features.voicing.assign(kFrames, 0.8f);
  features.change.assign(kFrames, 1.0f);
  features.vowel_change.assign(kFrames, 0.5f);
  features.shape.resize(kFrames);
  for (std::size_t f = 0; f < kFrames; ++f) {
    const double along = std::clamp((features.TimeMs(f) - from_ms) / move_ms, 0.0, 1.0);
    for (int b = 0; b < kShapeBands; ++b) {
      // Two vowels with their formants in different bands: each band's level moves by up to
      // 12 dB one way or the other.
      const double old_vowel = 6.0 * std::sin(0.9 * b);
      const double new_vowel = 6.0 * std::cos(1.3 * b);
      features.shape[f][b] = static_cast<float>(old_vowel + along * (new_vowel - old_vowel));
    }
  }
  return features;
}

// A vowel sung with a vibrato: its shape swings 3 dB either way in some bands five and a
// half times a second, and turns into another vowel's over 60 ms from 1500 ms. The
// shape's change peaks 2.5 dB at each swing and 4 dB at the move.
SoundFeatures WithVibrato() {
  SoundFeatures features = ShapeMove(1500.0, 60.0);
  for (std::size_t f = 0; f < kFrames; ++f) {
    const double ms = features.TimeMs(f);
    const double swing = 3.0 * std::sin(2.0 * std::numbers::pi * 5.5 * ms / 1000.0);
    for (int b = 0; b < kShapeBands; b += 3) features.shape[f][b] += static_cast<float>(swing);
    const double cycle = std::fmod(ms, 1000.0 / 5.5);
    features.vowel_change[f] = std::abs(ms - 1530.0) < 1.0    ? 4.0f
                               : std::abs(cycle - 45.0) < 1.0 ? 2.5f
                                                              : 0.5f;
  }
  return features;
}

// The swing is no vowel turning into another: only the move is a strong candidate.
TEST(OnsetCandidates, AVibratosSwingIsNoVowelChange) {
  const std::vector<OnsetCandidate> found =
      FindOnsetCandidates(WithVibrato(), SyllableKind::NoConsonant);
  ASSERT_GE(found.size(), 5u);
  for (const OnsetCandidate& candidate : found) {
    SCOPED_TRACE(candidate.ms);
    if (std::abs(candidate.ms - 1530.0) < 3.0) {
      EXPECT_DOUBLE_EQ(candidate.strength, 1.0);
    } else if (std::abs(candidate.ms - 1530.0) > 150.0) {  // nearer, it is the move too
      EXPECT_LT(candidate.strength, 0.2);
    }
  }
}

// ni as a voice at 330 Hz sings it: a, a murmur from 900 ms, i from 1000 ms. The murmur
// rings on the first harmonic, under the band above the pitch (from 495 Hz), and so does
// i's first formant: that band falls 8 dB into the vowel, while i's upper formants climb
// 15 dB in the high band.
SoundFeatures IntoIOfAHighVoice() {
  SoundFeatures features = ShapeMove(10000.0, 40.0);
  features.above_pitch_from_hz = 495.0;
  features.above_pitch.resize(kFrames);
  for (std::size_t f = 0; f < kFrames; ++f) {
    const double ms = features.TimeMs(f);
    const bool murmur = ms >= 900.0 && ms < 1000.0;
    features.above_pitch[f] = ms < 900.0 ? -30.0f : murmur ? -47.0f : -55.0f;
    features.mid[f] = features.above_pitch[f];
    features.high[f] = ms < 900.0 ? -45.0f : murmur ? -68.0f : -53.0f;
    // The change peaks where the murmur starts and where the vowel does.
    features.change[f] = (f == 180 || f == 200) ? 10.0f : 1.0f;
  }
  return features;
}

// A first nasal out of near silence, where the faint frames read half periodic (a room's
// noise, a pitch tracker's guess): the voice sets in at 600 ms, its murmur loud in the
// voicing band and faint in the formant band, and the mouth opens at 800 ms.
SoundFeatures FirstNasalOutOfFaintNoise() {
  SoundFeatures features = ShapeMove(10000.0, 40.0);
  for (std::size_t f = 0; f < kFrames; ++f) {
    const double ms = features.TimeMs(f);
    const bool voice = ms >= 600.0;
    features.level[f] = voice ? -28.0f : -75.0f;
    features.low[f] = voice ? -30.0f : -75.0f;
    features.mid[f] = !voice ? -80.0f : ms < 800.0 ? -45.0f : -25.0f;
    features.high[f] = voice ? -50.0f : -85.0f;
    features.voicing[f] = voice ? 0.8f : 0.55f;
    features.change[f] = (f == 120 || f == 160) ? 10.0f : 1.0f;
  }
  return features;
}

struct NasalCandidatesCase {
  const char* name;
  SoundFeatures (*features)();
  double murmur_ms;  // where the murmur starts: a candidate, but a faint one
  double vowel_ms;   // where the mouth opens: the strongest
};

// A nasal's vowel is where the mouth opens out of the murmur, not where the murmur begins.
TEST(OnsetCandidates, ANasalOpensWhereItsVowelDoesNotWhereItsMurmurBegins) {
  const NasalCandidatesCase cases[] = {
      {"a high voice into i: its upper formants climb", IntoIOfAHighVoice, 900.0, 1000.0},
      {"a first nasal out of faint noise read as half periodic", FirstNasalOutOfFaintNoise, 600.0,
       800.0},
  };
  for (const NasalCandidatesCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<OnsetCandidate> found =
        FindOnsetCandidates(c.features(), SyllableKind::Nasal);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_DOUBLE_EQ(found[0].ms, c.murmur_ms);
    EXPECT_LT(found[0].strength, 0.2);
    EXPECT_DOUBLE_EQ(found[1].ms, c.vowel_ms);
    EXPECT_DOUBLE_EQ(found[1].strength, 1.0);
  }
}

// pya sung by a voice at 330 Hz after i: the closure from 940 ms, the release into y at
// 1000 ms, and y moving into a from 1060 ms. y's first formant, as i's, lies on the first
// harmonic under the formant band, which holds only what leaks into it until a opens: only
// the band from 60 Hz climbs out of the closure at the release.
SoundFeatures PyaOfAHighVoice() {
  SoundFeatures features = ShapeMove(10000.0, 40.0);
  features.above_pitch_from_hz = 495.0;
  features.under_frication.resize(kFrames);
  for (std::size_t f = 0; f < kFrames; ++f) {
    const double ms = features.TimeMs(f);
    const bool closed = ms >= 940.0 && ms < 1000.0;
    const double closing = std::clamp((ms - 940.0) / 20.0, 0.0, 1.0);
    const float voice = closed ? static_cast<float>(-22.0 - 18.0 * closing) : -22.0f;
    features.level[f] = voice;
    features.under_frication[f] = voice;
    features.low[f] = voice;
    features.mid[f] = static_cast<float>(-50.0 + 20.0 * std::clamp((ms - 1060.0) / 20.0, 0.0, 1.0));
    features.high[f] = -45.0f;
    features.change[f] = (f == 200 || f == 212) ? 12.0f : 1.0f;
  }
  return features;
}

TEST(OnsetCandidates, AHighVoicesStopOpensWhereTheBandWithItsFirstHarmonicClimbs) {
  const std::vector<OnsetCandidate> found =
      FindOnsetCandidates(PyaOfAHighVoice(), SyllableKind::Plosive);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_DOUBLE_EQ(found[0].ms, 1000.0);
  EXPECT_GT(found[0].strength, 0.5);  // not much fainter than y's move into a
  EXPECT_DOUBLE_EQ(found[1].ms, 1060.0);
}

// The formant band into a nasal and out of it: a vowel at -33 dB falls into the murmur
// from 1700 ms; with `dip_db`, it first dips that far under the murmur's -42 dB at 1760 ms
// and climbs back by 1790 ms, as the mouth closes before the nose's resonance builds. The
// mouth opens at 1850 ms, where the band climbs to the vowel's -30 dB over 20 ms.
SoundFeatures IntoAndOutOfANasal(double dip_db) {
  SoundFeatures features = ShapeMove(10000.0, 40.0);
  for (std::size_t f = 0; f < kFrames; ++f) {
    const double ms = features.TimeMs(f);
    double band = -33.0 - 9.0 * std::clamp((ms - 1700.0) / 60.0, 0.0, 1.0);
    if (ms > 1730.0 && ms < 1790.0) band -= dip_db * (1.0 - std::abs(ms - 1760.0) / 30.0);
    band += 12.0 * std::clamp((ms - 1850.0) / 20.0, 0.0, 1.0);
    features.mid[f] = static_cast<float>(band);
  }
  return features;
}

struct NasalCase {
  const char* name;
  double dip_db;
  double candidate_ms;
  double expected_ms;
};

// A nasal's vowel is where the band climbs out of the murmur, or at the change, never where
// it climbs back out of a dip into the murmur's own level.
TEST(OnsetPlacing, ANasalsVowelIsWhereTheMouthOpensNotWhereTheBandClimbsOutOfADip) {
  const NasalCase cases[] = {
      {"no dip, the change at the opening", 0.0, 1850.0, 1850.0},
      // 4 dB above the murmur, a third of the way up.
      {"no dip, the change late (a glide after the release)", 0.0, 1900.0, 1857.0},
      {"a dip of 5 dB, the change at the opening", 5.0, 1850.0, 1850.0},
      {"a dip of 6 dB, the change at the opening", 6.0, 1850.0, 1850.0},
      // By then the band has climbed 3 dB out of the murmur, but in the 30 ms after the
      // dip's own climb it came nowhere near the vowel's level.
      {"a dip of 5 dB, the change a little into the vowel's climb", 5.0, 1855.0, 1855.0},
  };
  for (const NasalCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(RefineOnset(IntoAndOutOfANasal(c.dip_db), SyllableKind::Nasal, Frication::None,
                            c.candidate_ms),
                c.expected_ms, 4.0);
  }
}

// A high voice's formant band into a nasal and out of it: a close vowel at -41 dB until
// 1770 ms; as the mouth closes the band dips to -46 dB at 1780 ms, and by 1790 ms the nose's
// murmur rings at -38 dB, louder than the vowel was, until the mouth opens at 1850 ms and
// the band climbs to -32 dB over 20 ms.
SoundFeatures HighVoiceIntoANasal() {
  SoundFeatures features = ShapeMove(10000.0, 40.0);
  for (std::size_t f = 0; f < kFrames; ++f) {
    const double ms = features.TimeMs(f);
    double band = -41.0;
    if (ms > 1770.0 && ms <= 1780.0) band = -41.0 - 5.0 * (ms - 1770.0) / 10.0;
    if (ms > 1780.0) band = -46.0 + 8.0 * std::clamp((ms - 1780.0) / 10.0, 0.0, 1.0);
    band += 6.0 * std::clamp((ms - 1850.0) / 20.0, 0.0, 1.0);
    features.mid[f] = static_cast<float>(band);
  }
  return features;
}

// A palatal nasal's brief murmur: the vowel's -23 dB falls to -34 dB from 1740 to 1770 ms,
// and the band climbs straight on through the y to the next vowel's -25 dB by 1810 ms; the
// y's move into the vowel is the change, at 1830 ms.
SoundFeatures BriefPalatalMurmur() {
  SoundFeatures features = ShapeMove(10000.0, 40.0);
  for (std::size_t f = 0; f < kFrames; ++f) {
    const double ms = features.TimeMs(f);
    const double fall = 11.0 * std::clamp((ms - 1740.0) / 30.0, 0.0, 1.0);
    const double climb = 9.0 * std::clamp((ms - 1770.0) / 40.0, 0.0, 1.0);
    features.mid[f] = static_cast<float>(-23.0 - fall + climb);
  }
  return features;
}

struct MurmurCase {
  const char* name;
  SoundFeatures (*features)();
  bool palatal;
  double candidate_ms;
  double expected_ms;
};

// The murmur is what the nose holds, not a dip briefer than it as the mouth closes; but a
// palatal nasal's murmur may itself be that brief.
TEST(OnsetPlacing, ANasalsMurmurIsWhatTheBandHolds) {
  const MurmurCase cases[] = {
      {"a brief dip under a murmur louder than the vowel before", HighVoiceIntoANasal, false,
       1850.0, 1850.0},
      // 4 dB out of its lowest, -30 dB, on the climb.
      {"a palatal nasal's brief murmur", BriefPalatalMurmur, true, 1830.0, 1788.0},
  };
  for (const MurmurCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(
        RefineOnset(c.features(), SyllableKind::Nasal, Frication::None, c.candidate_ms, c.palatal),
        c.expected_ms, 4.0);
  }
}

// A voice whose whole level runs straight between the points given (ms, dB), held at the
// last one after it.
SoundFeatures LevelThrough(const std::vector<std::pair<double, float>>& points) {
  SoundFeatures features = ShapeMove(10000.0, 40.0);
  for (std::size_t f = 0; f < kFrames; ++f) {
    const double ms = features.TimeMs(f);
    float level = points.back().second;
    for (std::size_t i = 1; i < points.size(); ++i) {
      const auto [from_ms, from_db] = points[i - 1];
      const auto [to_ms, to_db] = points[i];
      if (ms <= to_ms) {
        const double along = std::clamp((ms - from_ms) / (to_ms - from_ms), 0.0, 1.0);
        level = static_cast<float>(from_db + along * (to_db - from_db));
        break;
      }
    }
    features.level[f] = level;
  }
  return features;
}

// A vowel at -20 dB, the tap's dip to `tap_db` at 1005 ms, the y at -19 dB from 1020 ms,
// the next vowel at -18 dB from 1110 ms. The climb out of the tap crosses -25 dB (6 dB
// under its top) at 1011.8 ms.
SoundFeatures TapThenGlide(float tap_db) {
  return LevelThrough(
      {{990.0, -20.0f}, {1005.0, tap_db}, {1020.0, -19.0f}, {1100.0, -19.0f}, {1110.0, -18.0f}});
}

struct TapCase {
  const char* name;
  SoundFeatures features;
  double placed_ms;
  double expected_ms;
};

// A high voice's palatal r is taken at its y's move into the vowel; its note goes back to
// the climb out of the tap before it.
TEST(OnsetPlacing, APalatalROpensOutOfItsTap) {
  const TapCase cases[] = {
      {"taken at the y's move into the vowel", TapThenGlide(-30.0f), 1115.0, 1011.8},
      {"already on the climb", TapThenGlide(-30.0f), 1025.0, 1025.0},
      {"a dip of 4 dB is a wobble, not a tap", TapThenGlide(-23.0f), 1115.0, 1115.0},
      {"a tap more than 150 ms back belongs to another syllable", TapThenGlide(-30.0f), 1200.0,
       1200.0},
      // The second tap climbs to the vowel's -18 dB within 40 ms: -24 dB is crossed at
      // 1083.2 ms.
      {"the latest tap counts",
       LevelThrough({{990.0, -20.0f},
                     {1005.0, -30.0f},
                     {1020.0, -19.0f},
                     {1060.0, -19.0f},
                     {1075.0, -30.0f},
                     {1090.0, -19.0f},
                     {1100.0, -19.0f},
                     {1110.0, -18.0f}}),
       1115.0, 1083.2},
      {"no voice heard yet", SoundFeatures{}, 1115.0, 1115.0},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(OutOfTheTap(c.features, c.placed_ms), c.expected_ms, 1.0);
  }
}

// The formant band of a first nasal out of silence: the voice sets in at `voice_ms`,
// swelling from -80 dB over `swell_ms` to the murmur's -40 dB, which holds until the mouth
// opens at 1000 ms and the band climbs to the vowel's -22 dB over 30 ms.
SoundFeatures FirstNasal(double voice_ms, double swell_ms) {
  SoundFeatures features = ShapeMove(10000.0, 40.0);
  for (std::size_t f = 0; f < kFrames; ++f) {
    const double ms = features.TimeMs(f);
    const double swelled = std::clamp((ms - voice_ms) / swell_ms, 0.0, 1.0);
    const double opened = std::clamp((ms - 1000.0) / 30.0, 0.0, 1.0);
    features.voicing[f] = ms < voice_ms ? 0.0f : 0.8f;
    features.mid[f] = static_cast<float>(-80.0 + 40.0 * swelled + 18.0 * opened);
  }
  return features;
}

struct FirstNasalCase {
  const char* name;
  double voice_ms;
  double swell_ms;
  double candidate_ms;
  double expected_ms;
};

// A palatal nasal's change lies late, in its glide; out of silence its vowel is where the
// band climbs out of the murmur sung since the voice set in, where there is one.
TEST(OnsetPlacing, AFirstPalatalNasalOpensOutOfTheMurmurSungSinceTheVoiceSetIn) {
  const FirstNasalCase cases[] = {
      // 4 dB above the murmur: 7 ms into the climb.
      {"a murmur of 60 ms", 940.0, 10.0, 1020.0, 1007.0},
      {"a murmur of 150 ms, as after a vowel", 850.0, 10.0, 1020.0, 1007.0},
      {"the change at the opening", 940.0, 10.0, 1000.0, 1000.0},
      {"a murmur too short to measure", 990.0, 5.0, 1020.0, 1020.0},
      {"a voice still swelling: no murmur held", 940.0, 50.0, 1020.0, 1020.0},
      {"no voice where the change lies", 1050.0, 10.0, 1020.0, 1020.0},
  };
  for (const FirstNasalCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(OutOfMurmurAfterSilence(FirstNasal(c.voice_ms, c.swell_ms), c.candidate_ms),
                c.expected_ms, 3.0);
  }
  EXPECT_DOUBLE_EQ(OutOfMurmurAfterSilence(SoundFeatures{}, 1020.0), 1020.0);
}

struct MoveCase {
  const char* name;
  double move_ms;
  std::vector<double> peaks_ms;  // where the change might peak within the move
};

// A slow move's change may peak anywhere in it; where the new vowel is heard must not
// depend on which peak was taken, and lies in the later part of the move, where the shape
// has come most of the way.
TEST(OnsetPlacing, AVowelAfterAVowelIsPlacedAlongItsMoveWhereverItsChangePeaks) {
  constexpr double kFrom = 1000.0;
  const std::vector<MoveCase> cases{
      {"a quick move, 40 ms", 40.0, {985.0, 1000.0, 1020.0, 1040.0, 1055.0}},
      {"a slow move, 100 ms", 100.0, {1040.0, 1050.0, 1060.0}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SoundFeatures features = ShapeMove(kFrom, c.move_ms);
    std::vector<double> places;
    for (const double peak : c.peaks_ms) {
      SCOPED_TRACE(peak);
      const std::optional<double> place = AlongTheMove(features, peak);
      ASSERT_TRUE(place.has_value());
      EXPECT_GT(*place, kFrom + 0.5 * c.move_ms);
      EXPECT_LT(*place, kFrom + c.move_ms);
      EXPECT_DOUBLE_EQ(RefineOnset(features, SyllableKind::NoConsonant, Frication::None, peak),
                       *place);
      places.push_back(*place);
    }
    for (const double place : places) EXPECT_NEAR(place, places.front(), 2.0);
  }
}

TEST(OnsetPlacing, WithNoMoveAVowelAfterAVowelStaysByItsPeak) {
  const SoundFeatures held = ShapeMove(10000.0, 40.0);  // the move after the end
  EXPECT_FALSE(AlongTheMove(held, 1000.0).has_value());
  const double placed = RefineOnset(held, SyllableKind::NoConsonant, Frication::None, 1000.0);
  EXPECT_GE(placed, 1000.0);
  EXPECT_LE(placed, 1020.0);
  EXPECT_FALSE(AlongTheMove(SoundFeatures{}, 1000.0).has_value());
}

// The formant band of a vowel (-22 dB) after ん: closed, it falls 25 dB for 100 ms and
// climbs back over 30 ms from 1000 ms; sung open, as a nasal vowel, it dips only 4 dB.
SoundFeatures AfterN(float dip_db) {
  SoundFeatures features = ShapeMove(10000.0, 40.0);
  for (std::size_t f = 0; f < kFrames; ++f) {
    const double ms = features.TimeMs(f);
    const double climbed = std::clamp((ms - 1000.0) / 30.0, 0.0, 1.0);
    if (ms >= 900.0) features.mid[f] = static_cast<float>(-22.0 - dip_db * (1.0 - climbed));
  }
  return features;
}

TEST(OnsetPlacing, AVowelAfterAClosedNIsPlacedWhereItClimbsOutOfTheClosure) {
  // 10 dB below the vowel: 15 dB of 25 climbed, 18 ms into the climb; 4 dB of 14, 9 ms.
  // The tempo may take a change peaking well into the vowel as it swells (a high voice's):
  // the climb out of the closure before it still places the vowel.
  const struct {
    float dip_db;
    double candidate_ms;
    double expected_ms;
  } cases[] = {{25.0f, 1005.0, 1018.0}, {14.0f, 1005.0, 1009.0}, {25.0f, 1110.0, 1018.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.candidate_ms);
    SCOPED_TRACE(c.dip_db);
    const std::optional<double> place = OutOfClosure(AfterN(c.dip_db), c.candidate_ms);
    ASSERT_TRUE(place.has_value());
    EXPECT_NEAR(*place, c.expected_ms, 3.0);
  }
}

TEST(OnsetPlacing, AnNSungOpenHasNoClosureToClimbOutOf) {
  // Sung open, or half open: 11 dB under the vowel lies a frame under the level the vowel
  // is placed at, and the climb through it is the murmur's wobble, not the mouth opening.
  for (const float dip_db : {4.0f, 11.0f}) {
    SCOPED_TRACE(dip_db);
    EXPECT_FALSE(OutOfClosure(AfterN(dip_db), 1005.0).has_value());
  }
  EXPECT_FALSE(OutOfClosure(SoundFeatures{}, 1005.0).has_value());
}

// The formant band into ん: a vowel at -22 dB falls 15 dB in the 20 ms from 1000 ms as the
// voice closes; in a bare room its echo then dies away over `echo_ms` to the murmur's
// -47 dB.
SoundFeatures IntoN(double echo_ms) {
  SoundFeatures features = ShapeMove(10000.0, 40.0);
  for (std::size_t f = 0; f < kFrames; ++f) {
    const double ms = features.TimeMs(f);
    const double closing = std::clamp((ms - 1000.0) / 20.0, 0.0, 1.0);
    const double dying =
        echo_ms > 0.0 ? std::clamp((ms - 1020.0) / echo_ms, 0.0, 1.0) : (ms >= 1020.0 ? 1.0 : 0.0);
    features.mid[f] = static_cast<float>(-22.0 - 15.0 * closing - 10.0 * dying);
  }
  return features;
}

// ん is heard where the voice closes, however long the room echoes it after.
TEST(OnsetPlacing, AnNIsHeardWhereTheVoiceClosesNotWhereItsEchoHasDied) {
  for (const double echo_ms : {0.0, 40.0, 60.0, 80.0}) {
    SCOPED_TRACE(echo_ms);
    const double placed =
        RefineOnset(IntoN(echo_ms), SyllableKind::SyllabicN, Frication::None, 1010.0);
    EXPECT_GE(placed, 1000.0);
    EXPECT_LE(placed, 1040.0);
  }
}

// ch into i as a high voice sings it: a vowel until 880 ms, a closure, 60 ms of noise from
// 940 ms, then i from 1000 ms. The voice sings i's first formant on its first harmonic, so
// the formant band holds little of the vowel, hardly more than of the noise; the band
// under the noise, with that harmonic, climbs from `under_noise_db` to the vowel's -27 dB:
// from -54 dB under a voiceless noise, from a voiced one's buzz (j) higher up.
SoundFeatures IntoCloseVowelOfAHighVoice(double under_noise_db) {
  SoundFeatures features = ShapeMove(10000.0, 40.0);
  features.under_frication.resize(kFrames);
  for (std::size_t f = 0; f < kFrames; ++f) {
    const double ms = features.TimeMs(f);
    const bool vowel = ms < 880.0 || ms >= 1000.0;
    const bool closed = ms >= 880.0 && ms < 940.0;
    const double climbed = std::clamp((ms - 1000.0) / 10.0, 0.0, 1.0);
    features.mid[f] = closed ? -70.0f : ms < 880.0 ? -31.0f : ms < 1000.0 ? -55.0f : -51.0f;
    features.under_frication[f] =
        closed       ? -70.0f
        : ms < 880.0 ? -27.0f
                     : static_cast<float>(under_noise_db + (-27.0 - under_noise_db) * climbed);
    features.high[f] = vowel ? -45.0f : -29.0f;
  }
  return features;
}

struct FricationCase {
  const char* name;
  SyllableKind kind;
  Frication frication;
  double under_noise_db;
};

// Walking back through the noise in the formant band would reach the closure, 60 ms early.
TEST(OnsetPlacing, AFricationsVowelIsWhereTheVoiceUnderTheNoiseClimbs) {
  const FricationCase cases[] = {
      {"ch", SyllableKind::Affricate, Frication::Voiceless, -54.0},
      {"sh", SyllableKind::Fricative, Frication::Voiceless, -54.0},
      {"j, its buzz 15 dB under the vowel", SyllableKind::Affricate, Frication::Voiced, -42.0},
      {"z, its buzz 15 dB under the vowel", SyllableKind::Fricative, Frication::Voiced, -42.0},
  };
  for (const FricationCase& c : cases) {
    SCOPED_TRACE(c.name);
    const double placed =
        RefineOnset(IntoCloseVowelOfAHighVoice(c.under_noise_db), c.kind, c.frication, 1010.0);
    EXPECT_NEAR(placed, 1008.0, 5.0);
  }
}

// h between two vowels: the formant band falls 18 dB through the h and climbs back over
// 980-1020 ms. Breathed, the whole level falls with it and climbs back over 1010-1020 ms;
// voiced through, the whole level holds. The change peaks at 1030 ms, where the formants
// have finished climbing.
SoundFeatures ThroughH(bool voiced) {
  SoundFeatures features = ShapeMove(10000.0, 40.0);
  for (std::size_t f = 0; f < kFrames; ++f) {
    const double ms = features.TimeMs(f);
    const bool in_h = ms >= 900.0 && ms < 1020.0;
    const double formants = std::clamp((ms - 980.0) / 40.0, 0.0, 1.0);
    const double level = std::clamp((ms - 1010.0) / 10.0, 0.0, 1.0);
    features.mid[f] = in_h ? static_cast<float>(-40.0 + 18.0 * formants) : -22.0f;
    if (!voiced && in_h) features.level[f] = static_cast<float>(-40.0 + 20.0 * level);
  }
  return features;
}

TEST(OnsetPlacing, AnHVoicedThroughIsHeardWhereItsFormantsClimb) {
  struct Case {
    const char* name;
    bool voiced;
    double expected_ms;  // the whole level 6 dB under the vowel's, or the formants 8 dB
  };
  for (const Case& c : {Case{"breathed: where the whole level climbs", false, 1017.0},
                        Case{"voiced: where the formants climb", true, 1002.2}}) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(
        RefineOnset(ThroughH(c.voiced), SyllableKind::Fricative, Frication::Glottal, 1030.0),
        c.expected_ms, 2.0);
  }
}

// i into ん as a high voice sings it: its first formant lies under the formant band, which
// holds little of it, wobbles 2 dB either way (down 30 ms before the closure) and falls
// only 2.5 dB into the murmur at 1000 ms; its upper formants fall 15 dB in the high band.
SoundFeatures IntoNFromICloseToTheFirstHarmonic() {
  SoundFeatures features = ShapeMove(10000.0, 40.0);
  features.formants.resize(kFrames);
  for (std::size_t f = 0; f < kFrames; ++f) {
    const double ms = features.TimeMs(f);
    const bool vowel = ms < 1000.0;
    features.mid[f] = static_cast<float>(
        vowel ? -40.0 + 2.0 * std::sin(2.0 * std::numbers::pi * (ms + 40.0) / 80.0) : -42.5);
    features.high[f] = vowel ? -35.0f : -50.0f;
    features.formants[f] = BothBands(features.mid[f], features.high[f]);
  }
  return features;
}

TEST(OnsetPlacing, AnNAfterAHighVoicesIIsHeardWhereItsUpperFormantsFade) {
  const double placed = RefineOnset(IntoNFromICloseToTheFirstHarmonic(), SyllableKind::SyllabicN,
                                    Frication::None, 1010.0);
  EXPECT_GE(placed, 990.0);
  EXPECT_LE(placed, 1015.0);
}

// A vowel into ん whose bands each fall linearly from 960 to 1000 ms, `mid_db` and
// `high_db` giving each band's level at 0 ms (the vowel), 1000 ms (the closure) and from
// 1030 ms on (the murmur), rising straight from closure to murmur.
struct IntoNCase {
  const char* name;
  std::array<float, 3> mid_db;
  std::array<float, 3> high_db;
};

SoundFeatures IntoN(const IntoNCase& c) {
  SoundFeatures features = ShapeMove(10000.0, 40.0);
  features.formants.resize(kFrames);
  const auto level = [](const std::array<float, 3>& db, double ms) {
    if (ms < 960.0) return db[0];
    if (ms < 1000.0) return static_cast<float>(db[0] + (db[1] - db[0]) * (ms - 960.0) / 40.0);
    return static_cast<float>(db[1] + (db[2] - db[1]) * std::clamp((ms - 1000.0) / 30.0, 0.0, 1.0));
  };
  for (std::size_t f = 0; f < kFrames; ++f) {
    const double ms = features.TimeMs(f);
    features.mid[f] = level(c.mid_db, ms);
    features.high[f] = level(c.high_db, ms);
    features.formants[f] = BothBands(features.mid[f], features.high[f]);
  }
  return features;
}

// In a high voice ん's murmur may ring in the formant band as loudly as the vowel did, so
// that band shows no fade to find, and ん was heard where the search began, 40 ms early.
TEST(OnsetPlacing, AnNIsHeardWhereTheMouthClosesThoughItsMurmurIsAsLoudAsTheVowel) {
  const IntoNCase cases[] = {
      {"only the high band falls", {-30.0f, -30.0f, -30.0f}, {-40.0f, -55.0f, -55.0f}},
      {"the formant band dips under the murmur",
       {-31.0f, -41.0f, -33.0f},
       {-50.0f, -50.0f, -50.0f}},
      {"both: the deeper fall tells", {-31.0f, -41.0f, -33.0f}, {-40.0f, -55.0f, -55.0f}},
  };
  for (const IntoNCase& c : cases) {
    SCOPED_TRACE(c.name);
    const double placed = RefineOnset(IntoN(c), SyllableKind::SyllabicN, Frication::None, 1010.0);
    EXPECT_NEAR(placed, 990.0, 8.0);
  }
}

// u after a glottal stop, sung by a voice whose first harmonic lies in the formant band
// (`high`) or under it: a creak from 540 ms, as loud as the vowel in the formant band, then
// from 600 ms the vowel, its voice climbing from 18 dB under its level over 30 ms while its
// first formant, on the first harmonic, leaves the formant band 10 dB fainter than the
// creak. The candidate is at 600 ms.
SoundFeatures UAfterAGlottalStop(bool high) {
  SoundFeatures features = ShapeMove(10000.0, 40.0);
  features.above_pitch_from_hz = high ? 495.0 : kFormantBandFromHz;
  features.under_frication.resize(kFrames);
  for (std::size_t f = 0; f < kFrames; ++f) {
    const double ms = features.TimeMs(f);
    const double climbed = std::clamp((ms - 600.0) / 30.0, 0.0, 1.0);
    features.mid[f] = ms < 540.0 ? -80.0f : ms < 600.0 ? -35.0f : -45.0f;
    features.under_frication[f] = ms < 540.0 ? -80.0f : static_cast<float>(-40.0 + 18.0 * climbed);
  }
  return features;
}

TEST(OnsetPlacing, AHighVoicesFirstVowelIsWhereTheVoiceClimbsNotWhereItsCreakBegins) {
  // 10 dB under the vowel's level, 13 ms into the climb.
  EXPECT_NEAR(FirstVowelOutOfSilence(UAfterAGlottalStop(true), 600.0), 613.0, 3.0);
  // A lower voice's formant band holds its first formant: there it tells, as for any first
  // syllable.
  const SoundFeatures low = UAfterAGlottalStop(false);
  EXPECT_DOUBLE_EQ(FirstVowelOutOfSilence(low, 600.0),
                   RefineOnset(low, SyllableKind::AfterSilence, Frication::None, 600.0));
  EXPECT_DOUBLE_EQ(FirstVowelOutOfSilence(SoundFeatures{}, 600.0), 600.0);
}

// A first syllable out of silence: its consonant's sound from 900 ms (the release, a
// spectral change of 12 dB), its vowel from 990 ms (another 12 dB), each band at the given
// level through the consonant and then the vowel.
struct FirstSyllableCase {
  const char* name;
  SyllableKind consonant;
  std::array<float, 2> mid_db;   // through the consonant, then the vowel
  std::array<float, 2> high_db;  // the same
  double expected_ms;
  bool palatal = false;
  // A voice whose first harmonic lies in the formant band, and the band from 60 Hz, which
  // holds it.
  bool high_voice = false;
  std::array<float, 2> from_60_hz_db = {-80.0f, -80.0f};
};

SoundFeatures FirstSyllable(const FirstSyllableCase& c) {
  SoundFeatures features = ShapeMove(10000.0, 40.0);
  features.formants.resize(kFrames);
  for (std::size_t f = 0; f < kFrames; ++f) {
    const double ms = features.TimeMs(f);
    const int part = ms < 900.0 ? -1 : ms < 990.0 ? 0 : 1;
    features.mid[f] = part < 0 ? -80.0f : c.mid_db[static_cast<std::size_t>(part)];
    features.high[f] = part < 0 ? -80.0f : c.high_db[static_cast<std::size_t>(part)];
    features.formants[f] = BothBands(features.mid[f], features.high[f]);
    features.under_frication.push_back(part < 0 ? -80.0f
                                                : c.from_60_hz_db[static_cast<std::size_t>(part)]);
    const bool moved = std::abs(ms - 900.0) < 8.0 || std::abs(ms - 990.0) < 8.0;
    features.change[f] = moved ? 12.0f : 1.0f;
  }
  if (c.high_voice) features.above_pitch_from_hz = 1.5 * 330.0;
  return features;
}

// Placed at its release, a first syllable stays there unless the formants lie far under
// the vowel's, as under a stop's buzz: then its vowel is where they climb.
TEST(OnsetPlacing, AFirstSyllableIsMovedPastABuzzOnlyWhereItsFormantsAreMissing) {
  const FirstSyllableCase cases[] = {
      {"a buzz before a stop's release: nothing above 400 Hz",
       SyllableKind::Plosive,
       {-50.0f, -20.0f},
       {-60.0f, -35.0f},
       990.0},
      // Sung high, y's upper formants lie in the high band alone.
      {"a palatal stop's y, sung high",
       SyllableKind::Plosive,
       {-45.0f, -20.0f},
       {-25.0f, -35.0f},
       900.0},
      // A z's noise fills the high band as y's formants would.
      {"a z's buzz under its noise",
       SyllableKind::Fricative,
       {-45.0f, -20.0f},
       {-25.0f, -35.0f},
       990.0},
      // Sung higher still, y's first formant lies on the first harmonic, under the formant
      // band, and its upper formants are faint: only the band from 60 Hz holds it.
      {"a palatal stop's y, sung high, its formants faint",
       SyllableKind::Plosive,
       {-45.0f, -20.0f},
       {-45.0f, -35.0f},
       900.0,
       true,
       true,
       {-24.0f, -18.0f}},
      {"a buzz before a palatal stop's release, sung high",
       SyllableKind::Plosive,
       {-45.0f, -20.0f},
       {-45.0f, -35.0f},
       990.0,
       true,
       true,
       {-40.0f, -18.0f}},
      // A lower voice's y shows in its formants; in the band from 60 Hz a long buzz would
      // pass for it.
      {"faint formants before a palatal stop's vowel, sung low",
       SyllableKind::Plosive,
       {-45.0f, -20.0f},
       {-45.0f, -35.0f},
       990.0,
       true,
       false,
       {-24.0f, -18.0f}},
  };
  for (const FirstSyllableCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(PastTheBuzz(FirstSyllable(c), 900.0, c.consonant, c.palatal), c.expected_ms, 5.0);
  }
}

// One second of frames whose spectral shape moves in a straight line, from a glide's
// (one band 10 dB up, another 10 dB down) at `from_ms` to its vowel's (flat) at `to_ms`.
SoundFeatures OneMove(double from_ms, double to_ms) {
  SoundFeatures features;
  const std::size_t frames = 200;
  features.level.assign(frames, -20.0f);
  features.shape.resize(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    const double left = std::clamp((to_ms - features.TimeMs(f)) / (to_ms - from_ms), 0.0, 1.0);
    features.shape[f] = {};
    features.shape[f][2] = static_cast<float>(10.0 * left);
    features.shape[f][12] = static_cast<float>(-10.0 * left);
  }
  return features;
}

struct GlideCase {
  const char* name;
  double candidate_ms;
  double expected_ms;
};

// A move from 400 to 480 ms: its vowel is heard once 0.55 of it is covered, at 444 ms,
// whichever peak of change inside it was chosen; never later than 20 ms after the peak.
TEST(OnsetCandidates, AGlideIsPlacedPartwayThroughItsMove) {
  const SoundFeatures features = OneMove(400.0, 480.0);
  const GlideCase cases[] = {
      {"a peak in the middle of the move", 430.0, 444.0},
      {"a later peak of the same move", 455.0, 444.0},
      {"a peak early in the move: 20 ms after it", 405.0, 425.0},
  };
  for (const GlideCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(IntoGlideVowel(features, c.candidate_ms, false), c.expected_ms, 1.0);
  }
}

// A glide that starts near its vowel (y before e, w before o) moves quickly for its first
// 30 ms, from 400 ms, covering 0.35 of its way, then creeps on to the vowel's shape until
// 520 ms: the change peaks in the quick part, and the vowel is heard in the creep.
SoundFeatures QuickThenCreeping() {
  SoundFeatures features = OneMove(400.0, 520.0);
  for (std::size_t f = 0; f < features.size(); ++f) {
    const double t = features.TimeMs(f);
    const double left = t < 400.0   ? 1.0
                        : t < 430.0 ? 1.0 - 0.35 * (t - 400.0) / 30.0
                                    : std::max(0.0, 0.65 * (520.0 - t) / 90.0);
    features.shape[f][2] = static_cast<float>(10.0 * left);
    features.shape[f][12] = static_cast<float>(-10.0 * left);
  }
  return features;
}

TEST(OnsetCandidates, AGlideNearItsVowelIsHeardWhereItsShapeCreepsOnToTheVowel) {
  const SoundFeatures features = QuickThenCreeping();
  // 0.55 of the way from the glide's shape to the vowel's, the nearest within 100 ms: 47 ms
  // into the creep.
  EXPECT_NEAR(IntoGlideVowel(features, 415.0, true), 447.0, 1.5);
  EXPECT_NEAR(GlideAfterN(features, 415.0, true), 447.0, 1.5);  // no formant band
  // Any other glide is heard no later than 20 ms after the change's peak.
  EXPECT_LE(IntoGlideVowel(features, 415.0, false), 435.0);
}

// The same move after ん, its formant band (-22 dB in the vowel) starting `murmur_db` under
// the vowel and climbing to it evenly from 450 to 550 ms.
SoundFeatures GlideOutOfMurmur(float murmur_db) {
  SoundFeatures features = OneMove(400.0, 480.0);
  features.mid.resize(features.size());
  for (std::size_t f = 0; f < features.size(); ++f) {
    const double climbed = std::clamp((features.TimeMs(f) - 450.0) / 100.0, 0.0, 1.0);
    features.mid[f] = static_cast<float>(-22.0 - murmur_db * (1.0 - climbed));
  }
  return features;
}

// Out of ん's murmur, the glide's move may be over before its vowel is loud: the vowel is
// heard no earlier than where the formant band has climbed to 5 dB under the vowel's.
TEST(OnsetCandidates, AGlideAfterNIsHeardNoEarlierThanItsFormantsClimbOutOfTheMurmur) {
  struct Case {
    const char* name;
    float murmur_db;
    double candidate_ms;
    double expected_ms;
  };
  const Case cases[] = {
      // 13 of the 18 dB climbed: 72 ms into the climb.
      {"a deep murmur, the move's own peak", 18.0f, 430.0, 522.0},
      {"a deep murmur, the change as the murmur ends", 18.0f, 405.0, 522.0},
      {"a shallow murmur, the move's own peak: placed as any glide", 4.0f, 430.0, 444.0},
      {"a shallow murmur, the change as the murmur ends: as any glide", 4.0f, 405.0, 425.0},
      {"a murmur 6 dB under: 1 dB of it climbed", 6.0f, 430.0, 466.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(GlideAfterN(GlideOutOfMurmur(c.murmur_db), c.candidate_ms, false), c.expected_ms,
                1.5);
  }
  EXPECT_DOUBLE_EQ(GlideAfterN(OneMove(400.0, 480.0), 430.0, false), 444.0);  // no formant band
}

TEST(OnsetCandidates, AGlideWithoutFeaturesKeepsItsPlaceAfterTheChange) {
  EXPECT_DOUBLE_EQ(IntoGlideVowel(SoundFeatures{}, 300.0, false), 320.0);
  EXPECT_DOUBLE_EQ(IntoGlideVowel(SoundFeatures{}, 300.0, true), 320.0);
  EXPECT_DOUBLE_EQ(GlideAfterN(SoundFeatures{}, 300.0, false), 320.0);
}

}  // namespace
}  // namespace renzoku
