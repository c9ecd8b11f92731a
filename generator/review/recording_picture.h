#pragma once

#include <string>

#include "review/recording_review.h"

namespace renzoku {

// Appends the picture of one recording as inline SVG, drawn to scale as oto editors draw a
// recording: its waveform, the beat grid of the typed values, each alias in a row of boxes
// below (its offset and cutoff as shaded ends, its consonant region, its preutterance and
// overlap as lines, its name), what listening heard as markers above the waveform, and the
// time in ms along the bottom. The page's style sheet gives the classes their look.
void AppendPicture(std::string& page, const RecordingReview& recording, const TypedTimes& times);

}  // namespace renzoku
