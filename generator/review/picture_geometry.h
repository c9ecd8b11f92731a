#pragma once

#include <algorithm>
#include <cmath>

namespace renzoku {

// The sizes of a recording's picture, in pixels.
inline constexpr int kWaveformTop = 10;  // above it, the markers of what was heard
inline constexpr int kWaveformHalfHeight = 36;
inline constexpr int kWaveformBottom = kWaveformTop + 2 * kWaveformHalfHeight;
inline constexpr int kLaneHeight = 17;  // one row of alias boxes
inline constexpr int kPictureLeft = 12;
inline constexpr int kPictureRight = 24;

// How finely a recording is drawn: 5 ms a pixel in every picture, so that a beat has the
// same width everywhere, except for recordings over a minute, which would become
// unreasonably wide: those are drawn 12,000 pixels wide.
inline double MsPerPixel(double duration_ms) {
  return std::max(5.0, std::ceil(duration_ms / 12000.0));
}

}  // namespace renzoku
