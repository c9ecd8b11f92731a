#pragma once

#include <span>
#include <vector>

#include "listening/onset_candidates.h"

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
std::vector<FollowedSyllable> FollowTempo(std::span<const std::vector<OnsetCandidate>> candidates,
                                          std::span<const double> grid_ms, double beat_ms);

}  // namespace renzoku
