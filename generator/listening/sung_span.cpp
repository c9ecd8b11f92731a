#include "listening/sung_span.h"

#include <algorithm>
#include <vector>

namespace renzoku {
namespace {

// A frame sings when it is this periodic and within kSungBelowLoud dB of the recording's
// loud frames (its 95th percentile of level, so that one click does not set the scale).
constexpr float kSungVoicing = 0.45f;
constexpr float kSungBelowLoud = 30.0f;
// A vowel is held at least this long; a click, a hum's blip or a voiced breath is shorter.
constexpr double kHeldMs = 80.0;
// Gaps this short inside a vowel (a frame of doubtful periodicity) do not end it.
constexpr double kBridgedMs = 20.0;
// The last vowel has faded where its level falls this far below its own median: where the
// maker of the development bank put 6 of its 8 endings within 30 ms (6 dB: 5, 12 dB: 2,
// all about 30 ms late). Few endings, so a round value between.
constexpr float kFadeDb = 9.0f;

}  // namespace

std::optional<SungSpan> FindSungSpan(const SoundFeatures& features) {
  const std::size_t n = features.size();
  if (n == 0) return std::nullopt;
  std::vector<float> sorted(features.level);
  const std::size_t at95 = (sorted.size() * 95) / 100;
  std::nth_element(sorted.begin(), sorted.begin() + at95, sorted.end());
  const float loud = sorted[at95];
  const auto frames = [&](double ms) {
    return static_cast<std::size_t>(ms / features.hop_ms + 0.5);
  };
  const std::size_t held = std::max<std::size_t>(1, frames(kHeldMs));
  const std::size_t bridged = frames(kBridgedMs);
  const auto sings = [&](std::size_t f) {
    return features.voicing[f] >= kSungVoicing && features.level[f] >= loud - kSungBelowLoud;
  };
  // The runs of singing frames, short gaps bridged.
  struct Run {
    std::size_t from, until;  // until: exclusive
  };
  std::vector<Run> runs;
  for (std::size_t f = 0; f < n;) {
    if (!sings(f)) {
      ++f;
      continue;
    }
    std::size_t end = f + 1;
    for (;;) {
      while (end < n && sings(end)) ++end;
      std::size_t gap = end;
      while (gap < n && gap - end <= bridged && !sings(gap)) ++gap;
      if (gap < n && gap - end <= bridged && sings(gap)) {
        end = gap;
        continue;
      }
      break;
    }
    if (end - f >= held) runs.push_back({f, end});
    f = end;
  }
  if (runs.empty()) return std::nullopt;
  const Run& last = runs.back();
  std::vector<float> levels(features.level.begin() + static_cast<std::ptrdiff_t>(last.from),
                            features.level.begin() + static_cast<std::ptrdiff_t>(last.until));
  std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
  const float faded = levels[levels.size() / 2] - kFadeDb;
  std::size_t end = last.until;
  while (end > last.from + 1 && features.level[end - 1] < faded) --end;
  return SungSpan{features.TimeMs(runs.front().from), features.TimeMs(end)};
}

}  // namespace renzoku
