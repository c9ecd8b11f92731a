#include "listening/voice_period.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <kissfft/kissfft.hh>
#include <numeric>
#include <vector>

#include "listening/hann_window.h"

namespace renzoku {
namespace {

// The recording is looked at in blocks this long; the loudest of them are held vowels.
constexpr double kBlockMs = 10.0;
constexpr std::size_t kLoudestBlocks = 12;
// Each is judged over this much sound around it: three periods of the lowest voice.
constexpr double kJudgedMs = 45.0;
// Voices from about 65 Hz to 800 Hz.
constexpr double kShortestPeriodMs = 1.25;
constexpr double kLongestPeriodMs = 15.0;
// Periodic enough to be a voice, not a hiss or a room's hum under it.
constexpr double kPeriodic = 0.6;
// Of the lags nearly as alike as the best, the shortest is the period; the others are its
// multiples.
constexpr double kNearlyBest = 0.9;
// Below this many periodic blocks the recording's voice is not known.
constexpr std::size_t kFewestPeriodic = 3;
// Pitch needs nothing above a few kHz: the sound is averaged down to about this rate.
constexpr double kJudgedRateHz = 11025.0;

// How alike the sound in `x` is to itself at a lag, judged on its spectrum's magnitudes
// rather than their squares (the transform of the magnitudes, the window's own likeness
// taken out): a weak harmonic counts for more than in the sound's own autocorrelation.
class MagnitudeLikeness {
 public:
  explicit MagnitudeLikeness(const std::vector<double>& x) : window_(HannWindow(x.size())) {
    const std::size_t n = x.size();
    std::size_t size = 64;
    while (size < 2 * n) size *= 2;  // no lag wraps round
    std::vector<float> frame(size, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
      frame[i] = static_cast<float>(x[i]) * window_[i];
      window_zero_ += static_cast<double>(window_[i]) * window_[i];
    }
    const kissfft<float> fft(size / 2, false);
    lags_.resize(size / 2);
    fft.transform_real(frame.data(), lags_.data());
    // The magnitudes made even, so that their transform is real (DC and Nyquist left out).
    std::fill(frame.begin(), frame.end(), 0.0f);
    for (std::size_t k = 1; k < size / 2; ++k) {
      frame[k] = std::abs(lags_[k]);
      frame[size - k] = frame[k];
    }
    fft.transform_real(frame.data(), lags_.data());
  }

  double At(std::size_t lag) const {
    const double zero = lags_[0].real();
    if (lag >= lags_.size() || zero <= 0.0) return 0.0;
    double window_lag = 0.0;
    for (std::size_t i = 0; i + lag < window_.size(); ++i) {
      window_lag += static_cast<double>(window_[i]) * window_[i + lag];
    }
    if (window_lag <= 0.0) return 0.0;
    return lags_[lag].real() / (zero * window_lag / window_zero_);
  }

 private:
  std::vector<float> window_;
  double window_zero_ = 0.0;
  std::vector<std::complex<float>> lags_;
};

// The period (ms) of the sound in `x`, or 0 when it is not periodic enough.
double PeriodOf(std::vector<double>& x, double rate) {
  const double mean = std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
  for (double& v : x) v -= mean;
  const auto shortest = static_cast<std::size_t>(std::ceil(kShortestPeriodMs * rate / 1000.0));
  const auto longest =
      std::min(x.size() / 3, static_cast<std::size_t>(kLongestPeriodMs * rate / 1000.0));
  if (shortest + 2 > longest) return 0.0;
  std::vector<double> alike(longest + 2, 0.0);
  for (std::size_t lag = shortest - 1; lag <= longest + 1; ++lag) {
    double cross = 0.0, head = 0.0, tail = 0.0;
    for (std::size_t i = 0; i + lag < x.size(); ++i) {
      cross += x[i] * x[i + lag];
      head += x[i] * x[i];
      tail += x[i + lag] * x[i + lag];
    }
    alike[lag] = head > 0.0 && tail > 0.0 ? cross / std::sqrt(head * tail) : 0.0;
  }
  const double best = *std::max_element(alike.begin() + static_cast<std::ptrdiff_t>(shortest),
                                        alike.begin() + static_cast<std::ptrdiff_t>(longest) + 1);
  if (best < kPeriodic) return 0.0;
  for (std::size_t lag = shortest; lag <= longest; ++lag) {
    const bool peak = alike[lag] >= alike[lag - 1] && alike[lag] >= alike[lag + 1];
    if (!peak || alike[lag] < kNearlyBest * best) continue;
    // A low voice may sing a close vowel's first formant on its second harmonic, so much
    // louder than the first that the sound is nearly alike at half its period (three of
    // dorodoro-vcv's takes, sung at 181-184 Hz, were heard at 367.5 Hz). On the magnitudes
    // the first harmonic counts for more: half the period stands only where it is nearly
    // as alike there as twice it (those takes: 0.3-0.4 against 0.6-0.8; a voice sung at
    // 330 Hz, 0.73-0.87 against 0.65-0.77).
    if (2 * lag + 2 <= longest) {
      const MagnitudeLikeness likeness(x);
      std::size_t twice = 2 * lag - 2;
      double at_twice = likeness.At(twice);
      for (std::size_t l = twice + 1; l <= 2 * lag + 2; ++l) {
        if (const double here = likeness.At(l); here > at_twice) {
          twice = l;
          at_twice = here;
        }
      }
      if (likeness.At(lag) < kNearlyBest * at_twice) {
        return 1000.0 * static_cast<double>(twice) / rate;
      }
    }
    return 1000.0 * static_cast<double>(lag) / rate;
  }
  return 0.0;
}

}  // namespace

std::optional<double> TypicalVoicePeriodMs(const Recording& recording) {
  if (recording.sample_rate <= 0) return std::nullopt;
  const double rate = recording.sample_rate;
  const auto& samples = recording.samples;
  const auto block = std::max<std::size_t>(1, std::lround(rate * kBlockMs / 1000.0));
  const std::size_t blocks = samples.size() / block;
  if (blocks == 0) return std::nullopt;
  std::vector<std::pair<double, std::size_t>> energy(blocks);
  for (std::size_t b = 0; b < blocks; ++b) {
    double sum = 0.0;
    for (std::size_t i = b * block; i < (b + 1) * block; ++i) sum += samples[i] * samples[i];
    energy[b] = {sum, b};
  }
  const std::size_t looked_at = std::min(kLoudestBlocks, blocks);
  std::partial_sort(energy.begin(), energy.begin() + static_cast<std::ptrdiff_t>(looked_at),
                    energy.end(), std::greater<>());

  const auto step = std::max<std::size_t>(1, std::lround(rate / kJudgedRateHz));
  const double judged_rate = rate / static_cast<double>(step);
  const auto judged = static_cast<std::size_t>(kJudgedMs * judged_rate / 1000.0);
  std::vector<double> periods;
  std::vector<double> x;
  for (std::size_t k = 0; k < looked_at && energy[k].first > 0.0; ++k) {
    const std::size_t centre = energy[k].second * block + block / 2;
    const std::size_t half = judged * step / 2;
    if (centre < half || centre + half > samples.size()) continue;
    x.assign(judged, 0.0);
    for (std::size_t j = 0; j < judged; ++j) {
      const std::size_t from = centre - half + j * step;
      for (std::size_t i = from; i < from + step; ++i) x[j] += samples[i];
    }
    if (const double period = PeriodOf(x, judged_rate); period > 0.0) periods.push_back(period);
  }
  if (periods.size() < kFewestPeriodic) return std::nullopt;
  std::nth_element(periods.begin(),
                   periods.begin() + static_cast<std::ptrdiff_t>(periods.size() / 2),
                   periods.end());
  return periods[periods.size() / 2];
}

}  // namespace renzoku
