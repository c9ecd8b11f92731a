/*
 * Reduces a recording to a high and a low pixel value per column, in two passes because the scale
 * depends on the peak of the whole recording.
 */
#include "review/waveform_envelope.h"

#include <algorithm>
#include <cmath>

namespace renzoku {

WaveformEnvelope EnvelopeOf(const Recording& recording, double ms_per_column, int half_height) {
  WaveformEnvelope envelope;
  envelope.ms_per_column = ms_per_column;
  const std::vector<float>& samples = recording.samples;
  // The empty envelope still carries its `ms_per_column`.
  if (recording.sample_rate <= 0 || samples.empty() || ms_per_column <= 0) return envelope;
  const double samples_per_column = recording.sample_rate * ms_per_column / 1000.0;
  // Rounded up so that leftover samples get a column: 100 samples at 88.2 a column make 2.
  const auto count = static_cast<std::size_t>(std::ceil(samples.size() / samples_per_column));
  // One pass over the samples: each column's extremes, then all of them scaled to the peak.
  std::vector<float> highs(count, 0.0f);
  std::vector<float> lows(count, 0.0f);
  float peak = 0.0f;
  for (std::size_t column = 0; column < count; ++column) {
    // Bounds come from the column number, so fractions do not add up: at 88.2 the columns start at
    // 0, 88, 176 and 265.
    const auto begin = std::min(
        samples.size(), static_cast<std::size_t>(std::llround(column * samples_per_column)));
    const auto end = std::min(
        samples.size(), static_cast<std::size_t>(std::llround((column + 1) * samples_per_column)));
    // Starting from 0 makes every column touch the centre line, even one without samples.
    float high = 0.0f;
    float low = 0.0f;
    for (std::size_t i = begin; i < end; ++i) {
      high = std::max(high, samples[i]);
      low = std::min(low, samples[i]);
    }
    highs[column] = high;
    lows[column] = low;
    peak = std::max({peak, high, -low});
  }
  // Silence gets scale 0 instead of a division by zero.
  const float scale =
      peak > 0.0f ? static_cast<float>(std::clamp(half_height, 0, 127)) / peak : 0.0f;
  // A NaN sample never wins a comparison, and an infinite one makes the scale 0.
  const auto pixels = [scale](float value) {
    const float scaled = std::round(value * scale);
    // Infinity times 0 is NaN, which must become 0 before the cast.
    return static_cast<std::int8_t>(std::isfinite(scaled) ? std::clamp(scaled, -127.0f, 127.0f)
                                                          : 0.0f);
  };
  envelope.columns.reserve(count);
  for (std::size_t column = 0; column < count; ++column) {
    envelope.columns.push_back({pixels(highs[column]), pixels(lows[column])});
  }
  return envelope;
}

}  // namespace renzoku
