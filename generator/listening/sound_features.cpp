#include "listening/sound_features.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <kissfft/kissfft.hh>
#include <numbers>
#include <utility>

namespace renzoku {
namespace {

constexpr double kHopSeconds = 0.005;
// About 23 ms at 44.1 kHz: two periods of a low voice, short enough for a 20 ms consonant.
constexpr double kWindowSeconds = 0.02;
constexpr int kChangeBands = kShapeBands;
// Levels more than this far below the recording's loudest frame are taken as silence, so
// that the hiss of a quiet room does not count as change.
constexpr float kFloorBelowPeak = 65.0f;

float Decibels(double power) {
  return static_cast<float>(10.0 * std::log10(power + 1e-12));
}

struct Band {
  std::size_t first;
  std::size_t last;  // exclusive
};

Band BandOf(double low_hz, double high_hz, double bin_hz, std::size_t bins) {
  const auto first = std::min(bins, static_cast<std::size_t>(std::ceil(low_hz / bin_hz)));
  const auto last = std::min(bins, static_cast<std::size_t>(std::ceil(high_hz / bin_hz)));
  return {first, std::max(first, last)};
}

double Sum(const std::vector<float>& power, Band band) {
  double sum = 0.0;
  for (std::size_t k = band.first; k < band.last; ++k) sum += power[k];
  return sum;
}

}  // namespace

SoundFeatures ComputeFeatures(const Recording& recording) {
  SoundFeatures features;
  if (recording.sample_rate <= 0 || recording.samples.empty()) return features;
  const double rate = recording.sample_rate;
  const auto hop = std::max<std::size_t>(1, std::lround(rate * kHopSeconds));
  features.hop_ms = 1000.0 * static_cast<double>(hop) / rate;
  std::size_t size = 64;
  while (static_cast<double>(size) < rate * kWindowSeconds) size *= 2;
  const std::size_t bins = size / 2;
  const double bin_hz = rate / static_cast<double>(size);

  std::vector<float> window(size);
  for (std::size_t i = 0; i < size; ++i) {
    window[i] = static_cast<float>(
        0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (static_cast<double>(i) + 0.5) /
                             static_cast<double>(size)));
  }
  // Periodicity is judged below 4 kHz, where a voice's harmonics stand clear of noise, from
  // a transform a quarter the size: its lags step 4 samples, fine enough to judge how
  // periodic a voice is, at a quarter of the cost.
  const Band voiced = BandOf(0, 4000, bin_hz, bins);
  std::size_t lag_size = 16;
  while (lag_size < 2 * voiced.last) lag_size *= 2;
  const double lag_ms = 1000.0 / (bin_hz * static_cast<double>(lag_size));
  // The window's own autocorrelation at those lags, to undo its taper on the voice's.
  double window_energy = 0.0;
  for (std::size_t i = 0; i < size; ++i) window_energy += window[i] * window[i];
  std::vector<float> window_lag(lag_size / 2);
  for (std::size_t lag = 0; lag < window_lag.size(); ++lag) {
    const auto samples = static_cast<std::size_t>(std::lround(lag_ms * rate / 1000.0 * lag));
    double sum = 0.0;
    for (std::size_t i = 0; i + samples < size; ++i) sum += window[i] * window[i + samples];
    window_lag[lag] = static_cast<float>(sum / window_energy);
  }
  // Lags for voices from about 80 Hz to 800 Hz, where the window still covers enough.
  const auto shortest_lag = static_cast<std::size_t>(std::ceil(1.25 / lag_ms));
  const auto longest_lag = std::min<std::size_t>(
      static_cast<std::size_t>(12.5 / lag_ms),
      static_cast<std::size_t>(0.4 * 1000.0 * static_cast<double>(size) / rate / lag_ms));

  const Band whole = BandOf(60, 10000, bin_hz, bins);
  const Band low = BandOf(60, 400, bin_hz, bins);
  const Band mid = BandOf(400, 2500, bin_hz, bins);
  const Band high = BandOf(3000, 10000, bin_hz, bins);
  std::array<Band, kChangeBands> change_bands;
  for (int b = 0; b < kChangeBands; ++b) {
    const double from = 100.0 * std::pow(80.0, static_cast<double>(b) / kChangeBands);
    const double to = 100.0 * std::pow(80.0, static_cast<double>(b + 1) / kChangeBands);
    change_bands[b] = BandOf(from, to, bin_hz, bins);
  }

  const kissfft<float> fft(bins, false);
  const kissfft<float> lag_fft(lag_size / 2, false);
  std::vector<float> frame(size);
  std::vector<std::complex<float>> spectrum(bins);
  std::vector<float> power(bins);
  std::vector<float> even(lag_size);
  std::vector<std::complex<float>> lags(lag_size / 2);

  const std::size_t count = recording.samples.size() / hop + 1;
  features.level.resize(count);
  features.low.resize(count);
  features.mid.resize(count);
  features.high.resize(count);
  features.voicing.resize(count);
  features.change.assign(count, 0.0f);
  std::vector<std::array<float, kChangeBands>> shape(count);
  const double scale = 1.0 / (window_energy * static_cast<double>(size));
  const auto total = static_cast<std::ptrdiff_t>(recording.samples.size());
  for (std::size_t f = 0; f < count; ++f) {
    const auto start = static_cast<std::ptrdiff_t>(f * hop) - static_cast<std::ptrdiff_t>(bins);
    for (std::size_t i = 0; i < size; ++i) {
      const std::ptrdiff_t at = start + static_cast<std::ptrdiff_t>(i);
      frame[i] = (at >= 0 && at < total) ? recording.samples[at] * window[i] : 0.0f;
    }
    fft.transform_real(frame.data(), spectrum.data());
    power[0] = 0.0f;  // DC (the Nyquist bin shares its slot and is not wanted either)
    for (std::size_t k = 1; k < bins; ++k) power[k] = std::norm(spectrum[k]);
    features.level[f] = Decibels(Sum(power, whole) * scale);
    features.low[f] = Decibels(Sum(power, low) * scale);
    features.mid[f] = Decibels(Sum(power, mid) * scale);
    features.high[f] = Decibels(Sum(power, high) * scale);
    for (int b = 0; b < kChangeBands; ++b) {
      shape[f][b] =
          Decibels(Sum(power, change_bands[b]) * scale /
                   std::max<std::size_t>(1, change_bands[b].last - change_bands[b].first));
    }
    // Autocorrelation of the magnitude spectrum (compressed, so that one strong formant
    // does not pass for the pitch): the spectrum is real and even, so its transform is the
    // autocorrelation itself.
    std::fill(even.begin(), even.end(), 0.0f);
    for (std::size_t k = voiced.first; k < voiced.last; ++k) {
      even[k] = std::sqrt(power[k]);
      if (k > 0) even[lag_size - k] = even[k];
    }
    lag_fft.transform_real(even.data(), lags.data());
    const float zero = lags[0].real();
    float best = 0.0f;
    if (zero > 0.0f) {
      for (std::size_t lag = shortest_lag; lag <= longest_lag; ++lag) {
        best = std::max(best, lags[lag].real() / (zero * window_lag[lag]));
      }
    }
    features.voicing[f] = std::clamp(best, 0.0f, 1.0f);
  }

  const float peak = *std::max_element(features.level.begin(), features.level.end());
  const float floor = peak - kFloorBelowPeak;
  for (std::size_t f = 0; f < count; ++f) {
    // Below the floor there is nothing to be periodic: digital silence and a faint hiss
    // must look alike.
    if (features.level[f] <= floor) features.voicing[f] = 0.0f;
  }
  for (auto* track : {&features.level, &features.low, &features.mid, &features.high}) {
    for (float& value : *track) value = std::max(value, floor);
  }
  for (auto& bands : shape) {
    for (float& value : bands) value = std::max(value, floor - 20.0f);
  }
  // Change across 20 ms: a consonant-to-vowel move takes about that long.
  constexpr std::size_t kReach = 2;
  for (std::size_t f = kReach; f + kReach < count; ++f) {
    double sum = 0.0;
    for (int b = 0; b < kChangeBands; ++b) {
      const double d = shape[f + kReach][b] - shape[f - kReach][b];
      sum += d * d;
    }
    features.change[f] = static_cast<float>(std::sqrt(sum / kChangeBands));
  }
  // The shape alone: each frame's band levels less their mean, summed from the start so
  // that the mean shape of any stretch is two lookups.
  std::vector<std::array<double, kChangeBands>> running(count + 1);
  for (std::size_t f = 0; f < count; ++f) {
    double mean = 0.0;
    for (const float value : shape[f]) mean += value;
    mean /= kChangeBands;
    for (int b = 0; b < kChangeBands; ++b) {
      shape[f][b] -= static_cast<float>(mean);
      running[f + 1][b] = running[f][b] + shape[f][b];
    }
  }
  features.shape = std::move(shape);
  features.vowel_change.assign(count, 0.0f);
  constexpr std::size_t kNear = 1, kFar = 9;
  for (std::size_t f = kFar; f + kFar < count; ++f) {
    double sum = 0.0;
    const double frames = kFar - kNear + 1;
    for (int b = 0; b < kChangeBands; ++b) {
      const double after = running[f + kFar + 1][b] - running[f + kNear][b];
      const double before = running[f - kNear + 1][b] - running[f - kFar][b];
      const double d = (after - before) / frames;
      sum += d * d;
    }
    features.vowel_change[f] = static_cast<float>(std::sqrt(sum / kChangeBands));
  }
  return features;
}

}  // namespace renzoku
