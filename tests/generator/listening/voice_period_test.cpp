// The pitch a recording is sung at, which sets how long a window its periodicity needs.

#include "listening/voice_period.h"

#include <gtest/gtest.h>

#include <cstdint>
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
