#include "listening/place_confidence.h"

#include <algorithm>
#include <cmath>

namespace renzoku {
namespace {

// A logistic regression of "more than 30 ms off the maker's" on the evidence, fitted by
// bench/fit-doubtful on the odd half of the three development banks' recordings (1648
// places); its threshold (kDoubtfulBelow) marks 12% of that half, the same vowel again
// aside (always doubtful). On the even half, not fitted, it caught 67% of the places more
// than 30 ms off while marking 9.5%; on both halves together, 81% while marking 11.2%.
// Since glides and palatal r were placed anew (fewer misses, mostly ones it caught), 65%
// and 9.5% on the even half, 79% and 11.3% together; refitted then, it did no better (the
// odd half 34 of 41 caught against 36, marking 12.3% against 13.0%; the even half 17 of 26
// either way).
// A move is counted up to 300 ms: a first syllable that swells slowly out of silence is
// as hard to place as a slow vowel change (a cap of 100, 150, 200, 300 ms caught 46, 46,
// 47, 47 of the odd half's 53 misses). Each input is capped and scaled as the script does.
constexpr double kBias = -0.932;
constexpr double kNoCandidate = -0.418;
constexpr double kStrength = -1.448;
constexpr double kRival = 0.222;     // capped at 3
constexpr double kChange = -1.984;   // dB / 10, capped at 20 dB
constexpr double kSlowMove = 0.498;  // ms / 150, capped at 300 ms
constexpr double kVowelAfterVowel = 0.493;
constexpr double kStopOrFrication = -0.432;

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
                   kSlowMove * std::min(evidence.move_ms, 300.0) / 150.0 +
                   kVowelAfterVowel * (vowel ? 1.0 : 0.0) + kStopOrFrication * (stop ? 1.0 : 0.0);
  return 1.0 - 1.0 / (1.0 + std::exp(-z));
}

}  // namespace renzoku
