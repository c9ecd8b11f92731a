#pragma once

#include <cstddef>
#include <vector>

namespace renzoku {

// One recording, its channels mixed to one, samples scaled to [-1, 1].
struct Recording {
  int sample_rate = 0;
  std::vector<float> samples;

  double DurationMs() const {
    return sample_rate > 0 ? 1000.0 * static_cast<double>(samples.size()) / sample_rate : 0.0;
  }
};

}  // namespace renzoku
