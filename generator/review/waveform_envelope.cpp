#include "review/waveform_envelope.h"

#include <algorithm>
#include <cmath>

namespace renzoku {

WaveformEnvelope EnvelopeOf(const Recording& recording, double ms_per_column, int half_height) {
  WaveformEnvelope envelope;
  envelope.ms_per_column = ms_per_column;
  const std::vector<float>& samples = recording.samples;
  if (recording.sample_rate <= 0 || samples.empty() || ms_per_column <= 0) return envelope;
  const double samples_per_column = recording.sample_rate * ms_per_column / 1000.0;
  const auto count = static_cast<std::size_t>(std::ceil(samples.size() / samples_per_column));
  float peak = 0.0f;
  for (const float sample : samples) peak = std::max(peak, std::fabs(sample));
  const float scale = peak > 0.0f ? static_cast<float>(std::clamp(half_height, 0, 127)) / peak : 0;
  envelope.columns.reserve(count);
  for (std::size_t column = 0; column < count; ++column) {
    const auto begin = std::min(
        samples.size(), static_cast<std::size_t>(std::llround(column * samples_per_column)));
    const auto end = std::min(
        samples.size(), static_cast<std::size_t>(std::llround((column + 1) * samples_per_column)));
    float high = 0.0f;
    float low = 0.0f;
    if (begin < end) {
      const auto [lowest, highest] =
          std::minmax_element(samples.begin() + begin, samples.begin() + end);
      high = *highest;
      low = *lowest;
    }
    // A NaN sample scales to NaN, which no column can hold: it counts as silence.
    const auto pixels = [scale](float value) {
      const float scaled = std::round(value * scale);
      return static_cast<std::int8_t>(std::isfinite(scaled) ? std::clamp(scaled, -127.0f, 127.0f)
                                                            : 0.0f);
    };
    envelope.columns.push_back({pixels(high), pixels(low)});
  }
  return envelope;
}

}  // namespace renzoku
