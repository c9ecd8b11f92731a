#pragma once

#include <cstdint>
#include <vector>

#include "listening/recording.h"

namespace renzoku {

// All that a picture keeps of a recording's samples: for each column of pixels the highest
// and the lowest sample, in pixels from the centre line (upwards positive), scaled so that
// the loudest sample of the recording reaches `half_height`. Two bytes a column, so a page
// of hundreds of recordings holds none of their samples.
struct WaveformEnvelope {
  struct Column {
    std::int8_t high;
    std::int8_t low;
  };
  double ms_per_column = 1.0;
  std::vector<Column> columns;
};

// The envelope of a whole recording, one column every `ms_per_column` milliseconds;
// `half_height` is at most 127.
WaveformEnvelope EnvelopeOf(const Recording& recording, double ms_per_column, int half_height);

}  // namespace renzoku
