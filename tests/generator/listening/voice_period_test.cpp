// The pitch a recording is sung at, which sets how long a window its periodicity needs.

#include "listening/voice_period.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <string>

#include "synthetic_voice.h"

namespace renzoku {
namespace {

using test::SungSyllable;

const SungSyllable kLine[] = {{SyllableKind::AfterSilence, 'a'},
                              {SyllableKind::Plosive, 'i'},
                              {SyllableKind::Nasal, 'o'},
                              {SyllableKind::Fricative, 'e'}};

struct PeriodCase {
  double pitch_hz;
  int sample_rate;
};

TEST(VoicePeriod, IsThePitchOfTheSinging) {
  const PeriodCase cases[] = {{70.0, 44100},  {82.0, 44100},  {110.0, 48000},
                              {196.0, 44100}, {330.0, 22050}, {700.0, 44100}};
  for (const PeriodCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.pitch_hz) + " Hz at " + std::to_string(c.sample_rate));
    test::Singing singing;
    singing.pitch_hz = c.pitch_hz;
    singing.sample_rate = c.sample_rate;
    singing.noise_snr_db = 30.0;
    const std::optional<double> period = TypicalVoicePeriodMs(test::Sing(kLine, singing).recording);
    ASSERT_TRUE(period.has_value());
    // Not twice or half the period: a multiple of it fits the voice as well.
    EXPECT_NEAR(*period, 1000.0 / c.pitch_hz, 0.03 * 1000.0 / c.pitch_hz);
  }
}

// A held tone of harmonics of `pitch_hz` with these amplitudes, from the first up, with a
// little noise, one second long.
Recording Harmonics(double pitch_hz, std::initializer_list<double> amplitudes) {
  Recording recording;
  recording.sample_rate = 44100;
  recording.samples.resize(44100);
  std::uint64_t state = 7;
  for (std::size_t i = 0; i < recording.samples.size(); ++i) {
    const double t = static_cast<double>(i) / recording.sample_rate;
    double value = 0.0;
    int harmonic = 1;
    for (const double amplitude : amplitudes) {
      value += amplitude * std::sin(2.0 * std::numbers::pi * harmonic * pitch_hz * t);
      ++harmonic;
    }
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double noise = static_cast<double>(state >> 11) / (1ULL << 53) - 0.5;
    recording.samples[i] = static_cast<float>(0.2 * value + 0.002 * noise);
  }
  return recording;
}

struct HarmonicsCase {
  const char* name;
  double pitch_hz;
  std::initializer_list<double> amplitudes;
};

// A low voice singing u or i may sing its second harmonic, on its first formant, far
// louder than its first: the sound is then nearly alike at half its period, which was
// taken for it (dorodoro-vcv's `_ぎゅんぎゅぎゅぎぇぎゅぎょぎゅ.wav`, sung at 184 Hz, was
// heard at 367.5 Hz). A high voice whose first harmonic is strong keeps its own period.
TEST(VoicePeriod, IsNotHalvedByALoudSecondHarmonic) {
  const HarmonicsCase cases[] = {
      {"second harmonic 16 dB over the first", 184.0, {0.15, 1.0, 0.1, 0.3}},
      {"second harmonic 10 dB over the first", 150.0, {0.3, 1.0, 0.2, 0.2, 0.1}},
      {"a high voice, its first harmonic the loudest", 368.0, {1.0, 0.5, 0.3}},
      {"a high voice, its second harmonic as loud", 368.0, {0.8, 0.8, 0.2}},
  };
  for (const HarmonicsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<double> period = TypicalVoicePeriodMs(Harmonics(c.pitch_hz, c.amplitudes));
    ASSERT_TRUE(period.has_value());
    EXPECT_NEAR(*period, 1000.0 / c.pitch_hz, 0.03 * 1000.0 / c.pitch_hz);
  }
}

TEST(VoicePeriod, NoneWhereNothingIsSung) {
  Recording silence;
  silence.sample_rate = 44100;
  silence.samples.assign(44100, 0.0f);
  EXPECT_FALSE(TypicalVoicePeriodMs(silence).has_value());

  Recording hiss = silence;
  std::uint64_t state = 1;
  for (float& sample : hiss.samples) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    sample = static_cast<float>(static_cast<double>(state >> 11) / (1ULL << 53) - 0.5);
  }
  EXPECT_FALSE(TypicalVoicePeriodMs(hiss).has_value());

  Recording empty;
  EXPECT_FALSE(TypicalVoicePeriodMs(empty).has_value());
  Recording short_one;
  short_one.sample_rate = 44100;
  short_one.samples.assign(100, 0.5f);
  EXPECT_FALSE(TypicalVoicePeriodMs(short_one).has_value());
}

}  // namespace
}  // namespace renzoku
