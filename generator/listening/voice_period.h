#pragma once

#include <optional>

#include "listening/recording.h"

namespace renzoku {

// The period, in ms, of the voice a recording is sung in: the median over its loudest
// stretches that sound periodic. Empty when too few of them do (silence, noise, a click).
// It says how long a window must be to hold a few of the voice's periods.
std::optional<double> TypicalVoicePeriodMs(const Recording& recording);

}  // namespace renzoku
