#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace renzoku {

// A Hann window of `size` samples, symmetric about its middle: the taper every spectrum of
// the listening is taken through.
inline std::vector<float> HannWindow(std::size_t size) {
  std::vector<float> window(size);
  for (std::size_t i = 0; i < size; ++i) {
    window[i] = static_cast<float>(
        0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (static_cast<double>(i) + 0.5) /
                             static_cast<double>(size)));
  }
  return window;
}

}  // namespace renzoku
