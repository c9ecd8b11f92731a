#include "listening/place_confidence.h"

#include <algorithm>
#include <cmath>

namespace renzoku {
namespace {

// A logistic regression of "more than 30 ms off the maker's" on the evidence, fitted by
// bench/fit-doubtful on the odd half of the three development banks' recordings (1648
// places); its threshold (kDoubtfulBelow) marks 11.5% of that half, the same vowel again
// aside (always doubtful). Refitted once a ん could be heard late and glides after ん, y
// before e and w before o were placed anew (which left fewer misses, the easier ones
// gone), with the consonant's missing dip as a new input: on the odd half it catches 25
// of 30 places more than 30 ms off while marking 12.3%; on the even half, not fitted, 13
// of 18 while marking 8.4%; together 79% while marking 10.5%. Refitted the same way
// without the dip, 25 and 12 (before the glides moved, 26 and 14 against 26 and 15).
// Once an h voiced through was placed where its formants climb (two misses gone, one
// of them caught), the odd half catches 24 of 28, the even half 12 of 17: together 80%
// while marking 10.5%. Refitted then, they would catch one fewer on the even half, so
// they stay.
// A move is counted up to 300 ms: a first syllable that swells slowly out of silence is
// as hard to place as a slow vowel change (a cap of 100, 150, 200, 300 ms caught 46, 46,
// 47, 47 of the odd half's 53 misses when it was chosen). Each input is capped and scaled
// as the script does. The weights of the rival and the slow move came out near nothing:
// with the strength and the change they say little more.
constexpr double kBias = -1.594;
constexpr double kNoCandidate = 0.277;
constexpr double kStrength = -1.387;
constexpr double kRival = -0.207;    // capped at 3
constexpr double kChange = -1.837;   // dB / 10, capped at 20 dB
constexpr double kSlowMove = 0.066;  // ms / 150, capped at 300 ms
constexpr double kVowelAfterVowel = 0.977;
constexpr double kStopOrFrication = 0.375;
constexpr double kSoftStart = 0.996;
constexpr double kAfterN = 0.649;
constexpr double kNoDip = 0.166;

// A nasal's vowel is heard at its change: on the development banks 96% of nasals were
// placed within 10 ms of it (no maker's point looked at). Where the rise out of the murmur
// lies more than 30 ms from the change, the sound's two signs disagree by more than a
// place may be off, and one of them is wrong: such a nasal is doubtful, whatever the
// regression says. Not fitted: 30 ms is the tolerance itself. On the copies of the banks
// sung higher, in noise, echo or hum, or played slower (`bench/altered-bank`,
// `bench/pitch_shift`), 19 of the 39 such nasals were more than 30 ms off the makers'
// (against 2% of the other nasals), and the marks catch 53.2% of the copies' misses
// instead of 50.5%, marking 10.1% instead of 9.9%. The development banks have four such
// nasals, none of them a miss; their marks are unchanged.
constexpr double kNasalSignsApartMs = 30.0;
constexpr double kSignsApart = 0.5;  // any confidence under kDoubtfulBelow: as sure as a coin

}  // namespace

double PlaceConfidence(SyllableKind kind, const PlaceEvidence& evidence) {
  // The same vowel again often shows no event at all: its place is the tempo's, never sure.
  if (kind == SyllableKind::SameVowel) return 0.0;
  const bool vowel = kind == SyllableKind::NoConsonant;
  const bool stop = IsStopOrFrication(kind);
  const double z =
      kBias + kNoCandidate * (evidence.candidate ? 0.0 : 1.0) + kStrength * evidence.strength +
      kRival * std::min(evidence.rival, 3.0) + kChange * std::min(evidence.change_db, 20.0) / 10.0 +
      kSlowMove * std::min(evidence.move_ms, 300.0) / 150.0 +
      kVowelAfterVowel * (vowel ? 1.0 : 0.0) + kStopOrFrication * (stop ? 1.0 : 0.0) +
      kSoftStart * (evidence.soft_start ? 1.0 : 0.0) + kAfterN * (evidence.after_n ? 1.0 : 0.0) +
      kNoDip * (evidence.no_dip ? 1.0 : 0.0);
  const double confidence = 1.0 - 1.0 / (1.0 + std::exp(-z));
  if (kind == SyllableKind::Nasal && evidence.moved_ms > kNasalSignsApartMs) {
    return std::min(confidence, kSignsApart);
  }
  return confidence;
}

}  // namespace renzoku
