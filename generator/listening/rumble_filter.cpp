#include "listening/rumble_filter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace renzoku {
namespace {

// What lies under 25 Hz, an octave under mains hum, is taken away, as a fourth-order
// Butterworth low-pass run forwards and backwards finds it: all of an offset, 36 dB of
// rumble at 15 Hz, and nothing a voice or a humming room holds (0.03 dB off a hum at 50 Hz,
// by which such a room is known: cut at 40 Hz by a second-order filter, 3 dB off it, copies
// with a hum 30 dB under the voice lost whole recordings, their room no longer periodic
// enough to be one). Copies made by bench/altered-bank: tsukiyama-tomo-a3 with an offset of
// 5% of full scale went from 98.6% to 99.2% within 30 ms (99.2% with none); milk-a3 with
// rumble at 15 Hz, 1% and 5% of full scale, from 95.3% and 93.9% to 96.4% and 96.1% (96.2%
// with none). Cut at 20 Hz, a rumble of 5% kept milk-a3 at 94.8%.
constexpr double kCutHz = 25.0;
// The rumble is followed through the means of short blocks, about 4000 a second: far above
// the rumble's own rate, and so the filter's recurrence, which cannot run in parallel, has
// a tenth of a recording's samples to go through. A voice's harmonics near a multiple of
// that rate would fold under the cut, but the block's mean takes 30 dB off them there.
constexpr double kFollowedHz = 4000.0;

// One second-order section of a Butterworth low-pass (direct form II transposed).
class Section {
 public:
  Section(double cut_hz, double rate, double q) {
    const double w = 2.0 * std::numbers::pi * std::min(cut_hz / rate, 0.45);
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    b0_ = (1.0 - std::cos(w)) / 2.0 / a0;
    b1_ = 2.0 * b0_;
    b2_ = b0_;
    a1_ = -2.0 * std::cos(w) / a0;
    a2_ = (1.0 - alpha) / a0;
  }

  // Runs over a sequence in place, forwards or backwards, as if its first value had always
  // been there: a recording that starts on an offset starts with no step.
  template <typename Iterator>
  void Run(Iterator first, Iterator last) const {
    if (first == last) return;
    const double settled = *first;
    double z1 = settled - b0_ * settled;
    double z2 = (b2_ - a2_) * settled;
    for (; first != last; ++first) {
      const double x = *first;
      const double y = b0_ * x + z1;
      z1 = b1_ * x - a1_ * y + z2;
      z2 = b2_ * x - a2_ * y;
      *first = y;
    }
  }

 private:
  double b0_ = 0.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
};

// The means of blocks of `block` samples.
std::vector<double> BlockMeans(const std::vector<float>& samples, std::size_t block) {
  std::vector<double> means((samples.size() + block - 1) / block);
  for (std::size_t b = 0; b < means.size(); ++b) {
    const std::size_t from = b * block, to = std::min(samples.size(), from + block);
    // Two sums side by side, so that one addition need not wait for the other.
    float even = 0.0f, odd = 0.0f;
    std::size_t i = from;
    for (; i + 1 < to; i += 2) {
      even += samples[i];
      odd += samples[i + 1];
    }
    if (i < to) even += samples[i];
    means[b] = static_cast<double>(even + odd) / static_cast<double>(to - from);
  }
  return means;
}

// Subtracts from the samples a track of one value per block, each value belonging to its
// block's middle and drawn straight between middles.
void SubtractTrack(std::vector<float>& samples, const std::vector<double>& track,
                   std::size_t block) {
  const double middle = (static_cast<double>(block) - 1.0) / 2.0;
  const auto middle_of = [&](std::size_t b) { return static_cast<double>(b * block) + middle; };
  std::size_t i = 0;
  for (; i < samples.size() && static_cast<double>(i) <= middle; ++i) {
    samples[i] -= static_cast<float>(track.front());
  }
  for (std::size_t b = 0; b + 1 < track.size(); ++b) {
    const std::size_t last =
        std::min(samples.size(), static_cast<std::size_t>(std::floor(middle_of(b + 1))) + 1);
    if (i >= last) continue;
    const double step = (track[b + 1] - track[b]) / static_cast<double>(block);
    const auto from = static_cast<float>(track[b] + (static_cast<double>(i) - middle_of(b)) * step);
    const auto per_sample = static_cast<float>(step);
    float* out = samples.data() + i;
    for (std::size_t k = 0; k < last - i; ++k) out[k] -= from + static_cast<float>(k) * per_sample;
    i = last;
  }
  for (; i < samples.size(); ++i) samples[i] -= static_cast<float>(track.back());
}

}  // namespace

void CutRumble(Recording& recording) {
  std::vector<float>& samples = recording.samples;
  if (recording.sample_rate <= 0 || samples.empty()) return;
  const auto block = static_cast<std::size_t>(std::max(1.0, recording.sample_rate / kFollowedHz));
  std::vector<double> rumble = BlockMeans(samples, block);
  const double rate = recording.sample_rate / static_cast<double>(block);
  // A fourth-order Butterworth filter's two sections.
  const std::array<Section, 2> filter{Section(kCutHz, rate, 0.5411961),
                                      Section(kCutHz, rate, 1.3065630)};
  // Forwards and then backwards: the phase shifts cancel, and no onset moves.
  for (const Section& section : filter) section.Run(rumble.begin(), rumble.end());
  for (const Section& section : filter) section.Run(rumble.rbegin(), rumble.rend());
  SubtractTrack(samples, rumble, block);
}

}  // namespace renzoku
