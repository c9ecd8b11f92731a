#pragma once

#include "listening/syllable_kind.h"

namespace renzoku {

// What the sound and the tempo say about the place chosen for one syllable: the signs a
// doubtful place shows.
struct PlaceEvidence {
  bool candidate = false;  // a candidate of the sound was taken (else the tempo alone)
  double strength = 0.0;   // the candidate's, against the recording's strongest of its kind
  // The strongest other candidate near it (within 0.35 beat, beyond 20 ms), against its
  // own strength: near 1 or above, another moment would have done as well.
  double rival = 0.0;
  // The same for a candidate within 20 to 80 ms: another peak of the same move.
  double near_rival = 0.0;
  // How far the gaps to its neighbours are from the recording's beat, in beats (the larger).
  double off_beat = 0.0;
  // The spectral change at the place, dB: a slow or slight move is hard to place.
  double change_db = 0.0;
  // How long the change stays above half of that around it, ms.
  double move_ms = 0.0;
  // A first syllable that opens without a stop or a frication (a vowel, a nasal, a glide,
  // a liquid): it swells out of silence, and where in the swell makers put it varies.
  bool soft_start = false;
  // A syllable after ん: ん's murmur runs into its consonant, and where one ends and the
  // other starts makers hear differently.
  bool after_n = false;
  // A syllable with a consonant whose formant band shows no dip before the place: the
  // band is as loud as the vowel's, less 6 dB, within 20 ms before it. The consonant left
  // no closure or narrowing to place the vowel against (5% of these were more than 30 ms
  // off on either half, against 1% of the others).
  bool no_dip = false;
  // How far the place lies from the candidate heard, ms: where the vowel was found on its
  // own evidence (a rise out of a murmur or closure, a move's way) away from the change.
  double moved_ms = 0.0;
};

// How sure the place is, 0 to 1, from the kind of syllable (as spelt) and the evidence.
double PlaceConfidence(SyllableKind kind, const PlaceEvidence& evidence);

// Below this confidence a place is doubtful: where bench/fit-doubtful's threshold lies.
inline constexpr double kDoubtfulBelow = 0.964;

}  // namespace renzoku
