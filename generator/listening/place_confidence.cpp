#include "listening/place_confidence.h"

#include <algorithm>
#include <cmath>

namespace renzoku {
namespace {

// A logistic regression of "more than 30 ms off the maker's" on the evidence, fitted by
// bench/fit-doubtful on the odd half of the three development banks' recordings (1648
// places); its threshold (kDoubtfulBelow) marks 12% of that half, the same vowel again
// aside (always doubtful). On the even half, not fitted, it caught 69% of the places more
// than 30 ms off while marking 9.3%; on both halves together, 80% while marking 11.0%.
// Each input is capped and scaled as the script scales it.
constexpr double kBias = -1.028;
constexpr double kNoCandidate = -0.167;
constexpr double kStrength = -1.518;
constexpr double kRival = 0.306;     // capped at 3
constexpr double kChange = -1.994;   // dB / 10, capped at 20 dB
constexpr double kSlowMove = 0.293;  // ms / 50, capped at 100 ms
constexpr double kVowelAfterVowel = 0.581;
constexpr double kStopOrFrication = -0.413;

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
                   kVowelAfterVowel * (vowel ? 1.0 : 0.0) + kStopOrFrication * (stop ? 1.0 : 0.0);
  return 1.0 - 1.0 / (1.0 + std::exp(-z));
}

}  // namespace renzoku
