// What is cut from under a voice: an offset and rumble, while the voice's own sound and its
// timing stay as they were.

#include "listening/rumble_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace renzoku {
namespace {

constexpr int kRate = 44100;

// `seconds` of a sine of `hz` at `amplitude`, starting at `from_seconds` with a 5 ms fade in.
std::vector<float> Tone(double seconds, double hz, double amplitude, double from_seconds = 0.0) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate - from_seconds;
    if (t < 0.0) continue;
    const double fade = std::min(1.0, t / 0.005);
    samples[i] = static_cast<float>(amplitude * fade * std::sin(2.0 * std::numbers::pi * hz * t));
  }
  return samples;
}

// The largest difference between two equally long sample runs, over [from, to) seconds.
double LargestDifference(const std::vector<float>& a, const std::vector<float>& b, double from,
                         double to) {
  double largest = 0.0;
  const auto first = static_cast<std::size_t>(from * kRate);
  const auto last = std::min(a.size(), static_cast<std::size_t>(to * kRate));
  for (std::size_t i = first; i < last; ++i) {
    largest = std::max(largest, std::abs(static_cast<double>(a[i]) - b[i]));
  }
  return largest;
}

struct UnderTheVoice {
  const char* name;
  double offset;  // of full scale
  double rumble;  // its amplitude
  double rumble_hz;
  double most_left;  // of what was added, at most this much stays
};

TEST(RumbleFilter, AnOffsetAndRumbleAreCutFromUnderALowVoice) {
  const UnderTheVoice cases[] = {
      {"an offset", 0.05, 0.0, 0.0, 1e-4},
      {"rumble at 15 Hz", 0.0, 0.05, 15.0, 0.05 * 0.02},  // 34 dB under what it was
      {"rumble at 5 Hz and an offset", 0.02, 0.05, 5.0, 1e-4},
  };
  // A man's lowest notes lie near 80 Hz: this voice is at 82 Hz.
  const std::vector<float> voice = Tone(2.0, 82.0, 0.3);
  for (const UnderTheVoice& c : cases) {
    SCOPED_TRACE(c.name);
    Recording recording{kRate, voice};
    for (std::size_t i = 0; i < recording.samples.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      recording.samples[i] += static_cast<float>(
          c.offset + c.rumble * std::sin(2.0 * std::numbers::pi * c.rumble_hz * t));
    }
    CutRumble(recording);
    // What was under the voice is gone, and the voice is as it was.
    EXPECT_LT(LargestDifference(recording.samples, voice, 0.2, 1.8), c.most_left);
  }
}

TEST(RumbleFilter, AnOffsetIsGoneFromTheFirstSampleToTheLast) {
  Recording recording{kRate, std::vector<float>(kRate / 2, 0.25f)};
  CutRumble(recording);
  for (const float sample : recording.samples) ASSERT_NEAR(sample, 0.0f, 1e-5f);
}

// Run forwards and backwards, the cut moves nothing in time: a vowel's onset stays where it
// was sung, to the sample.
TEST(RumbleFilter, AVoiceStaysWhereItWasSung) {
  const std::vector<float> sung = Tone(1.5, 220.0, 0.5, 0.7);
  Recording recording{kRate, sung};
  CutRumble(recording);
  EXPECT_LT(LargestDifference(recording.samples, sung, 0.0, 1.5), 0.005);
}

TEST(RumbleFilter, ShortAndEmptyRecordingsAreLeftWhole) {
  Recording empty{kRate, {}};
  CutRumble(empty);
  EXPECT_TRUE(empty.samples.empty());
  Recording one{kRate, {0.5f}};
  CutRumble(one);
  ASSERT_EQ(one.samples.size(), 1u);
  EXPECT_NEAR(one.samples[0], 0.0f, 1e-6f);  // all of it is offset
  Recording no_rate{0, {0.5f, 0.5f}};
  CutRumble(no_rate);
  EXPECT_EQ(no_rate.samples, (std::vector<float>{0.5f, 0.5f}));
}

}  // namespace
}  // namespace renzoku
