#include "onset_candidates.h"

#include <algorithm>

namespace renzoku {
namespace {

// Half the span over which a rise is measured, in frames: 10 ms each side.
constexpr std::size_t kSlope = 2;

std::vector<float> Smoothed(const std::vector<float>& track) {
  std::vector<float> out(track.size());
  for (std::size_t f = 0; f < track.size(); ++f) {
    const std::size_t from = f > 0 ? f - 1 : f;
    const std::size_t to = std::min(track.size() - 1, f + 1);
    float sum = 0.0f;
    for (std::size_t g = from; g <= to; ++g) sum += track[g];
    out[f] = sum / static_cast<float>(to - from + 1);
  }
  return out;
}

float MaxIn(const std::vector<float>& track, std::size_t from, std::size_t to) {
  float best = track[from];
  for (std::size_t f = from; f <= to && f < track.size(); ++f) best = std::max(best, track[f]);
  return best;
}

float MinIn(const std::vector<float>& track, std::size_t from, std::size_t to) {
  float best = track[from];
  for (std::size_t f = from; f <= to && f < track.size(); ++f) best = std::min(best, track[f]);
  return best;
}

// Steepest rises (sign +1) or falls (sign -1) of a level track, each scored by how deep the
// dip before it (or after it) goes below the level it reaches.
void AddSlopes(const SoundFeatures& features, const std::vector<float>& track, int sign,
               double full_depth_db, std::vector<OnsetCandidate>& out) {
  const std::size_t n = track.size();
  if (n < 2 * kSlope + 3) return;
  std::vector<float> slope(n, 0.0f);
  for (std::size_t f = kSlope; f + kSlope < n; ++f) {
    slope[f] = static_cast<float>(sign) * (track[f + kSlope] - track[f - kSlope]);
  }
  const std::size_t before = 30;  // 150 ms
  const std::size_t after = 12;   // 60 ms
  for (std::size_t f = kSlope + 1; f + kSlope + 1 < n; ++f) {
    if (slope[f] < 2.0f || slope[f] < slope[f - 1] || slope[f] <= slope[f + 1]) continue;
    const std::size_t from = f > before ? f - before : 0;
    const std::size_t to = std::min(n - 1, f + after);
    const float depth = sign > 0 ? MaxIn(track, f, to) - MinIn(track, from, f)
                                 : MaxIn(track, from, f) - MinIn(track, f, to);
    // The slope's centre, between frames, from the parabola through the peak.
    const double a = slope[f - 1], b = slope[f], c = slope[f + 1];
    const double denominator = a - 2 * b + c;
    const double shift = denominator < 0 ? 0.5 * (a - c) / denominator : 0.0;
    out.push_back({features.TimeMs(f) + shift * features.hop_ms,
                   std::clamp(static_cast<double>(depth) / full_depth_db, 0.0, 1.0)});
  }
}

void AddChanges(const SoundFeatures& features, std::vector<OnsetCandidate>& out) {
  const auto& change = features.change;
  for (std::size_t f = 1; f + 1 < change.size(); ++f) {
    if (change[f] < 2.0f || change[f] < change[f - 1] || change[f] <= change[f + 1]) continue;
    out.push_back({features.TimeMs(f), std::clamp(change[f] / 12.0, 0.0, 1.0)});
  }
}

}  // namespace

std::vector<OnsetCandidate> FindOnsetCandidates(const SoundFeatures& features, SyllableKind kind) {
  std::vector<OnsetCandidate> out;
  const std::vector<float> mid = Smoothed(features.mid);
  switch (kind) {
    case SyllableKind::SyllabicN:
      AddSlopes(features, mid, -1, 20.0, out);
      break;
    case SyllableKind::NoConsonant:
    case SyllableKind::SameVowel:
    case SyllableKind::Glide:
      AddChanges(features, out);
      AddSlopes(features, mid, +1, 20.0, out);
      break;
    default:
      AddSlopes(features, mid, +1, 25.0, out);
      break;
  }
  std::sort(out.begin(), out.end(),
            [](const OnsetCandidate& a, const OnsetCandidate& b) { return a.ms < b.ms; });
  return out;
}

}  // namespace renzoku
