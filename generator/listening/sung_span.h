#pragma once

#include <optional>

#include "listening/sound_features.h"

namespace renzoku {

// Where a recording's singing lies: from the first sustained voicing after silence (a
// breath, a click or a hum before it is passed over) to where the last vowel fades.
struct SungSpan {
  double from_ms;
  double until_ms;
};

// Nothing when no voice is held long enough to be a sung vowel. `beat_ms` is the beat as
// typed: a first syllable is held a good part of it, a beep or a blip is not.
std::optional<SungSpan> FindSungSpan(const SoundFeatures& features, double beat_ms);

// Where the vowel that starts at `onset_ms` ends, as its ending alias marks it: a little
// before it has faded; nothing when no voice is held there.
std::optional<double> VowelFadeAfter(const SoundFeatures& features, double onset_ms);

}  // namespace renzoku
