#pragma once

#include <optional>

#include "listening/sound_features.h"

namespace renzoku {

// Over a humming room a frame sings only this far above the room's level: chosen on copies
// of tsukiyama-tomo-a3 with a 50 Hz hum 20 and 25 dB under the voice (bench/altered-bank
// --hum), which were heard as singing throughout: 10 and 15 dB did alike. A room must lie
// as far under the loud frames to be one.
inline constexpr float kSungOverHumDb = 15.0f;

// The level of the room a recording was made in, when it hums (mains hum, a fan: the
// quietest tenth of the frames is periodic, with no formants over its low band); nothing
// when the room is quiet or the take has no room at all.
std::optional<float> HummingRoomDb(const SoundFeatures& features);

// A hum is periodic, so the frames that hold nothing but the room look voiced: a murmur
// rising out of it would look like one rising out of a voice. The features with the
// voicing of the frames at the hum's own level set to nothing; a voice that stands out of
// the hum keeps its.
SoundFeatures WithoutTheHum(SoundFeatures features);

}  // namespace renzoku
