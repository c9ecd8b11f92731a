// What the features make of a synthetic singer's held vowel: its spectrum's shape must hold
// nearly still while the vowel does, however high the voice and however its pitch swings,
// so that only a vowel turning into another shows as a change of shape.

#include "listening/sound_features.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "synthetic_voice.h"

namespace renzoku {
namespace {

struct HeldVowelCase {
  const char* name;
  double pitch_hz;
  double vibrato_cents;
  int sample_rate = 44100;
};

std::string CaseName(const testing::TestParamInfo<HeldVowelCase>& info) {
  return info.param.name;
}

class HeldVowel : public testing::TestWithParam<HeldVowelCase> {};

// The largest change of shape across a held a, from 100 ms after its onset to 100 ms before
// the o after it. Measured on the bands alone, a voice over 267 Hz showed 2.2 dB held still
// (the frames fall on its periods at a slowly moving phase, and a band between two
// harmonics holds only what leaks into it) and 4.5-6.9 dB with a vibrato, more than many a
// move from one vowel to another.
TEST_P(HeldVowel, ItsShapeHoldsNearlyStill) {
  const HeldVowelCase& held = GetParam();
  test::Singing singing;
  singing.pitch_hz = held.pitch_hz;
  singing.vibrato_cents = held.vibrato_cents;
  singing.beat_ms = 1000.0;
  singing.sample_rate = held.sample_rate;
  const std::array<test::SungSyllable, 2> syllables{
      {{SyllableKind::AfterSilence, 'a'}, {SyllableKind::NoConsonant, 'o'}}};
  const test::SungRecording sung = test::Sing(syllables, singing);
  const SoundFeatures features = ComputeFeatures(sung.recording);
  float largest = 0.0f;
  for (std::size_t f = 0; f < features.size(); ++f) {
    const double ms = features.TimeMs(f);
    if (ms > sung.onsets_ms[0] + 100.0 && ms < sung.onsets_ms[1] - 100.0) {
      largest = std::max(largest, features.vowel_change[f]);
    }
  }
  EXPECT_LT(largest, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(SoundFeatures, HeldVowel,
                         testing::Values(HeldVowelCase{"Low", 196.0, 0.0},
                                         HeldVowelCase{"High", 394.0, 0.0},
                                         HeldVowelCase{"MiddleWithVibrato", 300.0, 50.0},
                                         HeldVowelCase{"HighWithVibrato", 394.0, 50.0},
                                         HeldVowelCase{"HigherWithVibrato", 440.0, 50.0},
                                         HeldVowelCase{"HighAt16kHz", 394.0, 50.0, 16000},
                                         HeldVowelCase{"HighAt96kHz", 394.0, 50.0, 96000}),
                         CaseName);

}  // namespace
}  // namespace renzoku
