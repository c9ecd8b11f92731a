#include "sound_features.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <kissfft/kissfft.hh>
#include <numbers>

namespace renzoku {
namespace {

constexpr double kHopSeconds = 0.005;
// About 23 ms at 44.1 kHz: two periods of a low voice, short enough for a 20 ms consonant.
constexpr double kWindowSeconds = 0.02;
// The bands of the spectral change: enough to see a formant move, few enough to be quick.
constexpr int kChangeBands = 16;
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
  // The window's own autocorrelation, to undo its taper on the voice's.
  std::vector<float> window_lag(bins);
  double window_energy = 0.0;
  for (std::size_t i = 0; i < size; ++i) window_energy += window[i] * window[i];
  for (std::size_t lag = 0; lag < bins; ++lag) {
    double sum = 0.0;
    for (std::size_t i = 0; i + lag < size; ++i) sum += window[i] * window[i + lag];
    window_lag[lag] = static_cast<float>(sum / window_energy);
  }

  const Band whole = BandOf(60, 10000, bin_hz, bins);
  const Band low = BandOf(60, 400, bin_hz, bins);
  const Band mid = BandOf(400, 2500, bin_hz, bins);
  const Band high = BandOf(3000, 10000, bin_hz, bins);
  // Periodicity is judged below 4 kHz, where a voice's harmonics stand clear of noise; the
  // lags allowed cover voices from about 80 Hz to 800 Hz.
  const Band voiced = BandOf(0, 4000, bin_hz, bins);
  const auto shortest_lag = static_cast<std::size_t>(rate / 800.0);
  const auto longest_lag =
      std::min<std::size_t>(bins * 4 / 5, static_cast<std::size_t>(rate / 80.0));
  std::array<Band, kChangeBands> change_bands;
  for (int b = 0; b < kChangeBands; ++b) {
    const double from = 100.0 * std::pow(80.0, static_cast<double>(b) / kChangeBands);
    const double to = 100.0 * std::pow(80.0, static_cast<double>(b + 1) / kChangeBands);
    change_bands[b] = BandOf(from, to, bin_hz, bins);
  }

  const kissfft<float> fft(bins, false);
  std::vector<float> frame(size);
  std::vector<std::complex<float>> spectrum(bins);
  std::vector<float> power(bins);
  std::vector<float> even(size);
  std::vector<std::complex<float>> lags(bins);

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
      if (k > 0) even[size - k] = even[k];
    }
    fft.transform_real(even.data(), lags.data());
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
  return features;
}

}  // namespace renzoku
