#pragma once

#include <optional>
#include <span>
#include <vector>

#include "listening/onset_candidates.h"
#include "listening/sung_span.h"

namespace renzoku {

// Where the followed tempo puts one syllable, and whether a candidate of the sound was
// taken for it.
struct FollowedSyllable {
  double ms;
  bool heard;
  double strength = 0.0;  // the candidate's, when one was taken
};

// Picks one candidate per syllable, or none, so that the syllables keep their order and
// follow a tempo near `beat_ms` (dynamic programming over the candidates). Leaving the beat
// costs more the further, but only up to a cap, so that one wrong candidate cannot drag its
// neighbours. `grid_ms` is where the typed tempo puts each syllable: the recording may start
// well away from it. A syllable with no candidate taken is put where its neighbours'
// tempo puts it.
//
// When the span of the singing is known, it is the frame instead of the typed tempo: the
// first syllable is sung where the singing starts, and the last vowel, held about a beat,
// fades where it ends, so the span and the number of syllables give the singer's beat;
// `grid_ms` and `beat_ms` are then only a hint.
//
// A syllable marked in `sung_late` (a ん) may also come late, its neighbours keeping the
// beat between them.
std::vector<FollowedSyllable> FollowTempo(std::span<const std::vector<OnsetCandidate>> candidates,
                                          std::span<const double> grid_ms, double beat_ms,
                                          const std::optional<SungSpan>& span = std::nullopt,
                                          const std::vector<bool>& sung_late = {});

}  // namespace renzoku
