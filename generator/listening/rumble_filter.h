#pragma once

#include "listening/recording.h"

namespace renzoku {

// Takes out of a recording what lies under any singing voice: a DC offset (a cheap audio
// interface's) and rumble (handling, traffic, a fan), which would otherwise read as a low
// voice in the silence before a take. Cut below 25 Hz, with nothing moved in time.
void CutRumble(Recording& recording);

}  // namespace renzoku
