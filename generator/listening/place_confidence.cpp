#include "listening/place_confidence.h"

#include <algorithm>
#include <cmath>

namespace renzoku {
namespace {

// A logistic regression of "more than 30 ms off the maker's" on the evidence, fitted by
// bench/fit-doubtful on the odd half of the development banks' recordings (1094 places);
// its threshold marks 10% of that half (the same vowel again aside, always doubtful).
// On the even half it caught 74% of the places more
// than 30 ms off while marking 10% (bench/README.md). Each input is capped and scaled as
// the script scales it.
constexpr double kBias = -1.757;
constexpr double kNoCandidate = 0.526;
constexpr double kStrength = -1.137;
constexpr double kRival = 0.572;     // capped at 3
constexpr double kChange = -2.186;   // dB / 10, capped at 20 dB
constexpr double kSlowMove = 0.938;  // ms / 50, capped at 100 ms
constexpr double kMoved = -1.779;    // ms / 50, capped at 100 ms
constexpr double kVowelAfterVowel = -0.337;
constexpr double kStopOrFrication = -0.503;

}  // namespace

double PlaceConfidence(SyllableKind kind, const PlaceEvidence& evidence) {
  // The same vowel again often shows no event at all: its place is the tempo's, never sure.
  if (kind == SyllableKind::SameVowel) return 0.0;
  const bool vowel = kind == SyllableKind::NoConsonant;
  const bool stop = kind == SyllableKind::Plosive || kind == SyllableKind::Fricative ||
                    kind == SyllableKind::Affricate;
  const double z = kBias + kNoCandidate * (evidence.candidate ? 0.0 : 1.0) +
                   kStrength * evidence.strength + kRival * std::min(evidence.rival, 3.0) +
                   kChange * std::min(evidence.change_db, 20.0) / 10.0 +
                   kSlowMove * std::min(evidence.move_ms, 100.0) / 50.0 +
                   kMoved * std::min(evidence.moved_ms, 100.0) / 50.0 +
                   kVowelAfterVowel * (vowel ? 1.0 : 0.0) + kStopOrFrication * (stop ? 1.0 : 0.0);
  return 1.0 - 1.0 / (1.0 + std::exp(-z));
}

}  // namespace renzoku
