// Where a chosen candidate's vowel is placed, on sound features drawn by hand so that the
// answer is known.

#include "listening/onset_candidates.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace renzoku {
namespace {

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
    EXPECT_NEAR(RefineOnset(features, SyllableKind::Glide, Frication::None, c.candidate_ms),
                c.expected_ms, 1.0);
  }
}

TEST(OnsetCandidates, AGlideWithoutFeaturesKeepsItsPlaceAfterTheChange) {
  EXPECT_DOUBLE_EQ(RefineOnset(SoundFeatures{}, SyllableKind::Glide, Frication::None, 300.0),
                   320.0);
}

}  // namespace
}  // namespace renzoku
