#pragma once

#include <vector>

#include "listening/sound_features.h"
#include "listening/syllable_kind.h"

namespace renzoku {

// A moment where a syllable of some kind could start its vowel, and how strongly the sound
// says so (0: barely, 1: as clearly as it gets).
struct OnsetCandidate {
  double ms;
  double strength;
};

// Every place in the recording where a syllable of `kind` could have its note start, in
// time order.
std::vector<OnsetCandidate> FindOnsetCandidates(const SoundFeatures& features, SyllableKind kind);

// The vowel onset near a chosen candidate, placed more finely for the kinds where a level
// tells it better than the change of spectrum: where the level climbs to within a few dB of
// the vowel's own on its way up out of the consonant.
double RefineOnset(const SoundFeatures& features, SyllableKind kind, Frication frication,
                   double ms);

}  // namespace renzoku
