#include "listening/sound_features.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <kissfft/kissfft.hh>
#include <numbers>
#include <optional>
#include <utility>

#include "listening/voice_period.h"

namespace renzoku {
namespace {

constexpr double kHopSeconds = 0.005;
// About 23 ms at 44.1 kHz: short enough for a 20 ms consonant, and long enough for the
// periods of most voices.
constexpr double kWindowSeconds = 0.02;
// A low voice (a man's below about 130 Hz) has too few periods in it: periodicity is
// judged at lags up to 0.4 of the window, so it gets a window of its own that holds this
// many of the voice's periods, a fifth to spare for vibrato.
constexpr double kPeriodsInWindow = 3.0;
// Periodicity is judged below 4 kHz (see Periodicity), so that window runs on the
// recording low-passed at the first and taken down to about the second.
constexpr double kPeriodicityTopHz = 4500.0;
constexpr double kPeriodicityRateHz = 11025.0;
constexpr int kChangeBands = kShapeBands;
// The formant band above the voice's pitch starts this many times its typical pitch up:
// halfway between its first and second harmonics, so that the first lies under the band
// and the second in it, whatever the pitch does around the typical one. Not fitted: it
// leaves the formant band at 400 Hz for every voice under 267 Hz, the development banks'
// all (197-220 Hz); on their copies sung 2 times as high (bench/pitch_shift) nasals into
// their vowel went 79% -> 92%, 89% -> 97% and 43% -> 69% within 30 ms, and 1.5 times as
// high 94%, 95%, 75% -> 94%, 96%, 73%.
constexpr double kFirstHarmonicUnderBand = 1.5;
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

// The power spectrum of a recording's frames through a Hann window of `size` samples.
class FrameSpectrum {
 public:
  FrameSpectrum(const Recording& recording, std::size_t size)
      : samples_(recording.samples),
        window_(size),
        frame_(size),
        spectrum_(size / 2),
        power_(size / 2),
        fft_(size / 2, false) {
    for (std::size_t i = 0; i < size; ++i) {
      window_[i] = static_cast<float>(
          0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (static_cast<double>(i) + 0.5) /
                               static_cast<double>(size)));
      energy_ += window_[i] * window_[i];
    }
  }

  std::size_t size() const { return window_.size(); }
  const std::vector<float>& window() const { return window_; }
  double window_energy() const { return energy_; }

  // The spectrum of the frame centred on sample `centre`; bin k is k / size of the rate.
  const std::vector<float>& PowerAround(std::size_t centre) {
    const auto start =
        static_cast<std::ptrdiff_t>(centre) - static_cast<std::ptrdiff_t>(window_.size() / 2);
    const auto total = static_cast<std::ptrdiff_t>(samples_.size());
    for (std::size_t i = 0; i < window_.size(); ++i) {
      const std::ptrdiff_t at = start + static_cast<std::ptrdiff_t>(i);
      frame_[i] = (at >= 0 && at < total) ? samples_[at] * window_[i] : 0.0f;
    }
    fft_.transform_real(frame_.data(), spectrum_.data());
    power_[0] = 0.0f;  // DC (the Nyquist bin shares its slot and is not wanted either)
    for (std::size_t k = 1; k < power_.size(); ++k) power_[k] = std::norm(spectrum_[k]);
    return power_;
  }

 private:
  const std::vector<float>& samples_;
  std::vector<float> window_;
  std::vector<float> frame_;
  std::vector<std::complex<float>> spectrum_;
  std::vector<float> power_;
  const kissfft<float> fft_;
  double energy_ = 0.0;
};

// How periodic a frame is (0 to 1), from its spectrum through `spectrum`'s window.
class Periodicity {
 public:
  Periodicity(const FrameSpectrum& spectrum, double rate) {
    const std::size_t size = spectrum.size();
    const std::size_t bins = size / 2;
    const double bin_hz = rate / static_cast<double>(size);
    // Periodicity is judged below 4 kHz, where a voice's harmonics stand clear of noise,
    // from a transform a quarter the size: its lags step 4 samples, fine enough to judge
    // how periodic a voice is, at a quarter of the cost.
    voiced_ = BandOf(0, 4000, bin_hz, bins);
    std::size_t lag_size = 16;
    while (lag_size < 2 * voiced_.last) lag_size *= 2;
    const double lag_ms = 1000.0 / (bin_hz * static_cast<double>(lag_size));
    // The window's own autocorrelation at those lags, to undo its taper on the voice's.
    const std::vector<float>& window = spectrum.window();
    window_lag_.resize(lag_size / 2);
    for (std::size_t lag = 0; lag < window_lag_.size(); ++lag) {
      const auto samples = static_cast<std::size_t>(std::lround(lag_ms * rate / 1000.0 * lag));
      double sum = 0.0;
      for (std::size_t i = 0; i + samples < size; ++i) sum += window[i] * window[i + samples];
      window_lag_[lag] = static_cast<float>(sum / spectrum.window_energy());
    }
    // Lags for voices up to 800 Hz, and down as far as the window still covers enough.
    shortest_lag_ = static_cast<std::size_t>(std::ceil(1.25 / lag_ms));
    longest_lag_ = std::min(
        window_lag_.size() - 1,
        static_cast<std::size_t>(0.4 * 1000.0 * static_cast<double>(size) / rate / lag_ms));
    even_.resize(lag_size);
    lags_.resize(lag_size / 2);
    fft_.emplace(lag_size / 2, false);
  }

  float Of(const std::vector<float>& power) {
    // Autocorrelation of the magnitude spectrum (compressed, so that one strong formant
    // does not pass for the pitch): the spectrum is real and even, so its transform is the
    // autocorrelation itself.
    std::fill(even_.begin(), even_.end(), 0.0f);
    for (std::size_t k = voiced_.first; k < voiced_.last; ++k) {
      even_[k] = std::sqrt(power[k]);
      if (k > 0) even_[even_.size() - k] = even_[k];
    }
    fft_->transform_real(even_.data(), lags_.data());
    const float zero = lags_[0].real();
    float best = 0.0f;
    if (zero > 0.0f) {
      for (std::size_t lag = shortest_lag_; lag <= longest_lag_; ++lag) {
        best = std::max(best, lags_[lag].real() / (zero * window_lag_[lag]));
      }
    }
    return std::clamp(best, 0.0f, 1.0f);
  }

 private:
  Band voiced_{};
  std::vector<float> window_lag_;
  std::size_t shortest_lag_ = 0, longest_lag_ = 0;
  std::vector<float> even_;
  std::vector<std::complex<float>> lags_;
  std::optional<kissfft<float>> fft_;
};

// The recording below `top_hz`, at a rate `factor` times lower: a windowed-sinc low-pass,
// then every factor-th sample.
Recording Decimated(const Recording& recording, int factor, double top_hz) {
  const int half = 4 * factor;
  const double cutoff = top_hz / recording.sample_rate;
  std::vector<float> taps(2 * half + 1);
  double sum = 0.0;
  for (int i = -half; i <= half; ++i) {
    const double x = 2.0 * std::numbers::pi * cutoff * i;
    const double sinc = i == 0 ? 1.0 : std::sin(x) / x;
    const double hann = 0.5 + 0.5 * std::cos(std::numbers::pi * i / (half + 1));
    taps[i + half] = static_cast<float>(sinc * hann);
    sum += taps[i + half];
  }
  for (float& tap : taps) tap = static_cast<float>(tap / sum);
  Recording out;
  out.sample_rate = recording.sample_rate / factor;
  const auto& in = recording.samples;
  const auto n = static_cast<std::ptrdiff_t>(in.size());
  out.samples.resize(in.size() / factor);
  for (std::size_t j = 0; j < out.samples.size(); ++j) {
    const auto centre = static_cast<std::ptrdiff_t>(j) * factor;
    float value = 0.0f;
    for (int i = -half; i <= half; ++i) {
      const std::ptrdiff_t at = centre + i;
      if (at >= 0 && at < n) value += taps[i + half] * in[at];
    }
    out.samples[j] = value;
  }
  return out;
}

std::size_t PowerOfTwoAtLeast(double samples) {
  std::size_t size = 64;
  while (static_cast<double>(size) < samples) size *= 2;
  return size;
}

}  // namespace

SoundFeatures ComputeFeatures(const Recording& recording) {
  SoundFeatures features;
  if (recording.sample_rate <= 0 || recording.samples.empty()) return features;
  const double rate = recording.sample_rate;
  const auto hop = std::max<std::size_t>(1, std::lround(rate * kHopSeconds));
  features.hop_ms = 1000.0 * static_cast<double>(hop) / rate;
  FrameSpectrum spectrum(recording, PowerOfTwoAtLeast(rate * kWindowSeconds));
  const std::size_t size = spectrum.size();
  const std::size_t bins = size / 2;
  const double bin_hz = rate / static_cast<double>(size);
  // A low voice's periodicity is judged through a longer window of its own; everything
  // else keeps the short window's timing.
  // As periodicity needs nothing above 4 kHz, that window runs on the recording at a
  // quarter of its rate or so, which keeps a low voice as quick to hear as a high one.
  const int decimation = std::max(1, static_cast<int>(rate / kPeriodicityRateHz));
  Recording low_rate;
  std::optional<FrameSpectrum> long_spectrum;
  const std::optional<double> typical_period_ms = TypicalVoicePeriodMs(recording);
  if (typical_period_ms) {
    const double long_seconds = kPeriodsInWindow * *typical_period_ms / 1000.0;
    if (PowerOfTwoAtLeast(rate * long_seconds) > size) {
      low_rate = Decimated(recording, decimation, kPeriodicityTopHz);
      long_spectrum.emplace(low_rate, PowerOfTwoAtLeast(low_rate.sample_rate * long_seconds));
    }
  }
  Periodicity periodicity(long_spectrum ? *long_spectrum : spectrum,
                          long_spectrum ? low_rate.sample_rate : rate);

  const Band whole = BandOf(60, 10000, bin_hz, bins);
  const Band low = BandOf(60, kFormantBandFromHz, bin_hz, bins);
  const Band mid = BandOf(kFormantBandFromHz, 2500, bin_hz, bins);
  const double above_pitch_hz =
      typical_period_ms
          ? std::max(kFormantBandFromHz, kFirstHarmonicUnderBand * 1000.0 / *typical_period_ms)
          : kFormantBandFromHz;
  const Band above_pitch = BandOf(above_pitch_hz, 2500, bin_hz, bins);
  features.above_pitch_from_hz = above_pitch_hz;
  const Band under_frication = BandOf(60, 2500, bin_hz, bins);
  const Band high = BandOf(3000, 10000, bin_hz, bins);
  std::array<Band, kChangeBands> change_bands;
  for (int b = 0; b < kChangeBands; ++b) {
    const double from = 100.0 * std::pow(80.0, static_cast<double>(b) / kChangeBands);
    const double to = 100.0 * std::pow(80.0, static_cast<double>(b + 1) / kChangeBands);
    change_bands[b] = BandOf(from, to, bin_hz, bins);
  }

  const std::size_t count = recording.samples.size() / hop + 1;
  features.level.resize(count);
  features.low.resize(count);
  features.mid.resize(count);
  features.above_pitch.resize(count);
  features.under_frication.resize(count);
  features.high.resize(count);
  features.formants.resize(count);
  features.voicing.resize(count);
  features.change.assign(count, 0.0f);
  std::vector<std::array<float, kChangeBands>> shape(count);
  const double scale = 1.0 / (spectrum.window_energy() * static_cast<double>(size));
  for (std::size_t f = 0; f < count; ++f) {
    // Frame f is centred on sample f * hop.
    const std::size_t centre = f * hop;
    const std::vector<float>& power = spectrum.PowerAround(centre);
    features.level[f] = Decibels(Sum(power, whole) * scale);
    features.low[f] = Decibels(Sum(power, low) * scale);
    features.above_pitch[f] = Decibels(Sum(power, above_pitch) * scale);
    features.under_frication[f] = Decibels(Sum(power, under_frication) * scale);
    const double formant_power = Sum(power, mid);
    const double high_power = Sum(power, high);
    features.mid[f] = Decibels(formant_power * scale);
    features.high[f] = Decibels(high_power * scale);
    features.formants[f] = Decibels((formant_power + high_power) * scale);
    for (int b = 0; b < kChangeBands; ++b) {
      shape[f][b] =
          Decibels(Sum(power, change_bands[b]) * scale /
                   std::max<std::size_t>(1, change_bands[b].last - change_bands[b].first));
    }
    features.voicing[f] =
        periodicity.Of(long_spectrum ? long_spectrum->PowerAround(centre / decimation) : power);
  }

  const float peak = *std::max_element(features.level.begin(), features.level.end());
  const float floor = peak - kFloorBelowPeak;
  for (std::size_t f = 0; f < count; ++f) {
    // Below the floor there is nothing to be periodic: digital silence and a faint hiss
    // must look alike.
    if (features.level[f] <= floor) features.voicing[f] = 0.0f;
  }
  for (auto* track : {&features.level, &features.low, &features.mid, &features.above_pitch,
                      &features.under_frication, &features.high, &features.formants}) {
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

const std::vector<float>& FormantsAbovePitch(const SoundFeatures& features) {
  return features.above_pitch.size() == features.size() ? features.above_pitch : features.mid;
}

}  // namespace renzoku
