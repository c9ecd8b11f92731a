#include "listening/sound_features.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <kissfft/kissfft.hh>
#include <numbers>
#include <optional>
#include <utility>

#include "listening/hann_window.h"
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
// A high voice's shape is read from its spectrum's envelope (SpectralEnvelope), not from
// the bands as measured: its harmonics lie farther apart than the shape's low bands are
// wide, so that a band holds one harmonic or none as the pitch moves, and even a held
// vowel's shape swings (a synthetic a held at 394 Hz: 2.2 dB of change of shape where it
// holds still, as the frames fall on the periods; with a vibrato of 50 cents, 4.5 dB, at
// 16 kHz 6.9 dB; through the envelope 0.02, 1.4 and 1.0 dB, against 11-12 dB for its move
// into o). Only for a voice whose first harmonic lies in the formant band (over about 267
// Hz). For every voice, the development banks (197-220 Hz) lost 0.3 points within 30 ms,
// their vowels after vowels 6 and glides 2: the bands as measured serve a voice that low
// better, and it keeps them. On the development banks' copies sung 1.5 and 2 times as high
// and as a woman (bench/pitch_shift, 296-440 Hz), the eleven copies 0.1 points better
// within 30 ms on average (6 better, 2 alike, 3 worse; glides most).
// The envelope keeps the quefrencies under this share of the voice's typical period: its
// harmonics ripple at the period itself, so half of it keeps the formants and loses the
// harmonics (not fitted; 0.4, 0.5 and 0.6 of the period did alike on the copies).
constexpr double kEnvelopeOfPeriod = 0.5;
// The envelope is taken from bins paired two by two (a voice that high still has its
// harmonics three pairs apart or more) and used up to here: higher up, each band of the
// shape is wide enough to hold several harmonics as measured, and the envelope's cost is
// halved (a voice that high heard about 330 -> 370 times faster than real time).
constexpr double kEnvelopeTopHz = 4000.0;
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
        window_(HannWindow(size)),
        frame_(size),
        spectrum_(size / 2),
        power_(size / 2),
        fft_(size / 2, false) {
    for (const float w : window_) energy_ += w * w;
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

// A frame's spectral envelope: its power spectrum with the voice's harmonics smoothed
// away. Each pair of bins takes the strongest within half a harmonic's spacing either way,
// so that every one holds a harmonic's peak wherever the harmonics lie (under the first
// harmonic, where there is none, the first's: what leaks there swings with the pitch and
// tells nothing of the vowel); then the log spectrum keeps only its slow ripples (its
// cepstrum up to a quefrency): the staircase that the peaks leave becomes a smooth slope.
class SpectralEnvelope {
 public:
  // For spectra of `bins` bins `bin_hz` apart, of a voice of `pitch_hz`.
  SpectralEnvelope(std::size_t bins, double bin_hz, double pitch_hz)
      : pair_hz_(2.0 * bin_hz),
        pairs_(PairsUpTo(bins, pair_hz_)),
        reach_(static_cast<std::size_t>(std::lround(0.5 * pitch_hz / pair_hz_))),
        first_(static_cast<std::size_t>(std::lround(pitch_hz / pair_hz_))),
        lifter_(static_cast<std::size_t>(kEnvelopeOfPeriod / pitch_hz * 2.0 *
                                         static_cast<double>(pairs_) * pair_hz_)),
        paired_(pairs_),
        even_(2 * pairs_),
        cepstrum_(pairs_),
        envelope_(pairs_),
        fft_(pairs_, false) {}

  // The envelope's power at a bin of the spectrum (its pair's, at full scale).
  float At(std::size_t bin) const { return envelope_[std::min(bin / 2, pairs_ - 1)]; }

  // `scale` takes the power to full scale, where -120 dB is the floor.
  void Of(const std::vector<float>& power, float scale) {
    for (std::size_t j = 0; j < pairs_; ++j) paired_[j] = power[2 * j] + power[2 * j + 1];
    // The log of the peaks, made even so that its transform is real: that is the cepstrum.
    for (std::size_t j = 0; j < pairs_; ++j) {
      const std::size_t from = j > reach_ ? j - reach_ : 0;
      const std::size_t to = std::min(pairs_ - 1, std::max(j + reach_, first_));
      const float peak = *std::max_element(paired_.begin() + from, paired_.begin() + to + 1);
      even_[j] = std::log(peak * scale + 1e-12f);
      if (j > 0) even_[2 * pairs_ - j] = even_[j];
    }
    even_[0] = even_[1];  // DC is left out of the spectrum
    even_[pairs_] = even_[pairs_ - 1];
    fft_.transform_real(even_.data(), cepstrum_.data());
    for (std::size_t q = 0; q < pairs_; ++q) {
      even_[q] = q < lifter_ ? cepstrum_[q].real() : 0.0f;
      if (q > 0) even_[2 * pairs_ - q] = even_[q];
    }
    even_[pairs_] = 0.0f;
    fft_.transform_real(even_.data(), cepstrum_.data());
    const float inverse = 1.0f / static_cast<float>(2 * pairs_);
    for (std::size_t j = 0; j < pairs_; ++j) envelope_[j] = std::exp(cepstrum_[j].real() * inverse);
  }

 private:
  static std::size_t PairsUpTo(std::size_t bins, double pair_hz) {
    std::size_t pairs = 16;
    while (static_cast<double>(pairs) * pair_hz <= kEnvelopeTopHz && 2 * pairs < bins) pairs *= 2;
    return std::min(pairs, bins / 2);
  }

  double pair_hz_;
  std::size_t pairs_;
  std::size_t reach_;   // half a harmonic's spacing, in pairs
  std::size_t first_;   // the first harmonic's pair: below it, its peak is the envelope
  std::size_t lifter_;  // the quefrencies kept
  std::vector<float> paired_;
  std::vector<float> even_;
  std::vector<std::complex<float>> cepstrum_;
  std::vector<float> envelope_;
  kissfft<float> fft_;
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
  // The quick change is measured on the bands as they are (a consonant's burst is no
  // harmonic), the shape on the envelope where the voice is high.
  std::vector<std::array<float, kChangeBands>> bands(count);
  std::vector<std::array<float, kChangeBands>> shape(count);
  std::optional<SpectralEnvelope> envelope;
  if (typical_period_ms && above_pitch_hz > kFormantBandFromHz) {
    envelope.emplace(bins, bin_hz, 1000.0 / *typical_period_ms);
  }
  const std::size_t envelope_bins = BandOf(0, kEnvelopeTopHz, bin_hz, bins).last;
  std::array<double, kChangeBands> band_widths;
  for (int b = 0; b < kChangeBands; ++b) {
    band_widths[b] =
        static_cast<double>(std::max<std::size_t>(1, change_bands[b].last - change_bands[b].first));
  }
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
      bands[f][b] = Decibels(Sum(power, change_bands[b]) * scale / band_widths[b]);
    }
    shape[f] = bands[f];
    if (envelope) {
      envelope->Of(power, static_cast<float>(scale));
      for (int b = 0; b < kChangeBands && change_bands[b].last <= envelope_bins; ++b) {
        double sum = 0.0;
        for (std::size_t k = change_bands[b].first; k < change_bands[b].last; ++k) {
          sum += envelope->At(k);
        }
        // Each pair holds two bins' power.
        shape[f][b] = Decibels(0.5 * sum / band_widths[b]);
      }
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
  for (auto* levels : {&bands, &shape}) {
    for (auto& frame : *levels) {
      for (float& value : frame) value = std::max(value, floor - 20.0f);
    }
  }
  // Change across 20 ms: a consonant-to-vowel move takes about that long.
  constexpr std::size_t kReach = 2;
  for (std::size_t f = kReach; f + kReach < count; ++f) {
    double sum = 0.0;
    for (int b = 0; b < kChangeBands; ++b) {
      const double d = bands[f + kReach][b] - bands[f - kReach][b];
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
