#include "synthetic_voice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace renzoku::test {
namespace {

// h's breath against its vowel: about 16 dB below it, as aspiration is.
constexpr double kBreath = 0.15;

struct Formants {
  double f1, f2, f3;
};

Formants FormantsOf(char vowel) {
  switch (vowel) {
    case 'a':
      return {800, 1200, 2500};
    case 'i':
      return {300, 2300, 3000};
    case 'u':
      return {350, 1300, 2400};
    case 'e':
      return {500, 1900, 2600};
    case 'o':
      return {500, 900, 2400};
    default:  // a nasal murmur: one low resonance, the rest weak
      return {250, 2200, 3000};
  }
}

Formants Between(Formants a, Formants b, double part) {
  return {a.f1 + (b.f1 - a.f1) * part, a.f2 + (b.f2 - a.f2) * part, a.f3 + (b.f3 - a.f3) * part};
}

// A harmonic's amplitude under three resonances, 12 dB weaker per octave up.
double Weight(double hz, double pitch_hz, Formants f, bool murmur) {
  const auto bump = [&](double centre, double width) {
    const double d = (hz - centre) / width;
    return std::exp(-0.5 * d * d);
  };
  const double tilt = pitch_hz / hz;
  if (murmur) return tilt * (0.05 + bump(f.f1, 120));
  return tilt * (0.05 + bump(f.f1, 100) + 0.7 * bump(f.f2, 150) + 0.4 * bump(f.f3, 200));
}

class Voice {
 public:
  Voice(int rate, double pitch_hz) : rate_(rate), pitch_hz_(pitch_hz) {}

  // The pitch from now on (a vibrato swings it).
  void SetPitch(double hz) { pitch_hz_ = hz; }

  // One sample of a voiced sound with these formants, its phase kept from call to call.
  double Voiced(Formants f, bool murmur) {
    phase_ += pitch_hz_ / rate_;
    if (phase_ >= 1.0) phase_ -= 1.0;
    // The weights change only with the formants and the pitch: worked out again only then
    // (for a swinging pitch, once it has moved a tenth of a percent).
    if (f.f1 != weighed_.f1 || f.f2 != weighed_.f2 || f.f3 != weighed_.f3 ||
        murmur != weighed_murmur_ || weights_.empty() ||
        std::abs(pitch_hz_ - weighed_pitch_hz_) > 0.001 * weighed_pitch_hz_) {
      weighed_pitch_hz_ = pitch_hz_;
      weights_.clear();
      for (int h = 1; h * pitch_hz_ < 5000.0; ++h)
        weights_.push_back(Weight(h * pitch_hz_, pitch_hz_, f, murmur));
      weighed_ = f;
      weighed_murmur_ = murmur;
    }
    // sin(h x) for every harmonic h by turning one step of x at a time.
    const double x = 2.0 * std::numbers::pi * phase_;
    const double step_sin = std::sin(x), step_cos = std::cos(x);
    double s = 0.0, c = 1.0, sum = 0.0;
    for (const double weight : weights_) {
      const double next_s = s * step_cos + c * step_sin;
      c = c * step_cos - s * step_sin;
      s = next_s;
      sum += weight * s;
    }
    return sum;
  }

  // White noise in [-1, 1].
  double Noise() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 52) - 1.0;
  }

  // Breath through the vocal tract: noise through a resonator at each formant, as loud as
  // the voiced vowel would be near them. For h, which has no narrowing of its own.
  double Breath(Formants f) {
    const double n = Noise();
    const double centres[] = {f.f1, f.f2, f.f3};
    const double gains[] = {1.0, 0.7, 0.4};
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
      // Two poles 100 Hz wide at the formant.
      const double r = std::exp(-std::numbers::pi * 100.0 / rate_);
      const double a1 = 2.0 * r * std::cos(2.0 * std::numbers::pi * centres[i] / rate_);
      const double a2 = -r * r;
      const double y = (1.0 - r) * n + a1 * resonators_[i][0] + a2 * resonators_[i][1];
      resonators_[i][1] = resonators_[i][0];
      resonators_[i][0] = y;
      sum += gains[i] * y;
    }
    return sum;
  }

  // Noise with its low half taken away: the hiss of s or sh.
  double Hiss() {
    const double n = Noise();
    const double out = n - last_;
    last_ = n;
    return 0.5 * out;
  }

 private:
  int rate_;
  double pitch_hz_;
  double weighed_pitch_hz_ = 0.0;
  double phase_ = 0.0;
  std::vector<double> weights_;
  Formants weighed_{};
  bool weighed_murmur_ = false;
  std::uint64_t state_ = 0x2545F4914F6CDD1DULL;
  double last_ = 0.0;
  double resonators_[3][2] = {};
};

// The voice as a bare room echoes it: four feedback combs of a few tens of ms, each dying
// away 60 dB in `seconds`, mixed in 6 dB under the voice at their loudest.
std::vector<double> WithEcho(const std::vector<double>& voice, double seconds, int rate) {
  std::vector<double> echo(voice.size(), 0.0);
  for (const double delay_ms : {29.7, 37.1, 41.1, 43.7}) {
    const auto delay = static_cast<std::size_t>(rate * delay_ms / 1000.0);
    const double feedback = std::pow(10.0, -3.0 * delay_ms / 1000.0 / seconds);
    std::vector<double> comb(voice.size(), 0.0);
    for (std::size_t i = 0; i < voice.size(); ++i) {
      comb[i] = voice[i] + (i >= delay ? feedback * comb[i - delay] : 0.0);
      echo[i] += comb[i];
    }
  }
  double voice_peak = 0.0, echo_peak = 0.0;
  for (std::size_t i = 0; i < voice.size(); ++i) {
    voice_peak = std::max(voice_peak, std::abs(voice[i]));
    echo_peak = std::max(echo_peak, std::abs(echo[i]));
  }
  const double gain = echo_peak > 0.0 ? std::pow(10.0, -6.0 / 20.0) * voice_peak / echo_peak : 0.0;
  std::vector<double> out(voice);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] += gain * echo[i];
  return out;
}

}  // namespace

SungRecording Sing(std::span<const SungSyllable> syllables, const Singing& singing) {
  SungRecording out;
  const int rate = singing.sample_rate;
  out.recording.sample_rate = rate;
  const double ms_per_sample = 1000.0 / rate;
  const double end_ms = singing.first_onset_ms +
                        singing.beat_ms * static_cast<double>(syllables.size()) +
                        (singing.hum_after ? 1000.0 : 200.0);
  const auto count = static_cast<std::size_t>(end_ms / ms_per_sample);
  std::vector<double> voice(count, 0.0);
  Voice source(rate, singing.pitch_hz);
  const auto formants_of = [&](char vowel) {
    return vowel == 'n' ? Formants{singing.murmur_hz, 2200, 3000} : FormantsOf(vowel);
  };
  for (std::size_t k = 0; k < syllables.size(); ++k) {
    out.onsets_ms.push_back(singing.first_onset_ms + singing.beat_ms * static_cast<double>(k));
  }
  for (std::size_t s = 0; s < count; ++s) {
    const double t = static_cast<double>(s) * ms_per_sample;
    // The syllable whose vowel (or consonant, just before its onset) this moment belongs to.
    std::size_t k = 0;
    while (k + 1 < syllables.size() && t >= out.onsets_ms[k + 1] - 150.0) ++k;
    const SungSyllable& syllable = syllables[k];
    if (singing.vibrato_cents > 0.0) {
      source.SetPitch(singing.pitch_hz *
                      std::pow(2.0, singing.vibrato_cents / 1200.0 *
                                        std::sin(2.0 * std::numbers::pi * 5.5 * t / 1000.0)));
    }
    const double since = t - out.onsets_ms[k];  // negative in the consonant
    const char previous_vowel = k > 0 ? syllables[k - 1].vowel : 'a';
    const bool last = k + 1 == syllables.size();
    if (last && singing.hum_after && since > singing.beat_ms + 300.0 &&
        since < singing.beat_ms + 900.0) {
      voice[s] = 0.5 * source.Voiced(formants_of('n'), true);
      continue;
    }
    if (last && since > singing.beat_ms) continue;  // the end: silence
    if (k == 0 && singing.breath_before && since >= -600.0 && since < -300.0) {
      voice[s] = kBreath * source.Breath(formants_of('a'));
      continue;
    }
    const Formants vowel = formants_of(syllable.vowel);
    const bool murmur = syllable.vowel == 'n';
    double value = 0.0;
    if (since >= 0.0) {
      value = syllable.palatal && since < 80.0
                  ? source.Voiced(
                        Between(formants_of('i'), vowel, std::max(0.0, since - 40.0) / 40.0), false)
                  : source.Voiced(vowel, murmur) * (murmur ? 0.5 : 1.0);
      switch (syllable.start) {
        case SyllableKind::AfterSilence:  // a 15 ms swell from silence
          value *= std::min(1.0, since / 15.0);
          break;
        default:
          break;
      }
    } else {
      // Before the onset: the previous vowel, then the consonant.
      const Formants before = formants_of(previous_vowel);
      // Nothing is held before the first syllable: its consonant comes out of silence. Sung
      // only where it sounds: each sample turns the voice's phase once, or what is voiced
      // beside it (a murmur, a tap, a glide) would come out an octave up.
      const auto held = [&] {
        return k == 0 ? 0.0
                      : source.Voiced(before, previous_vowel == 'n') *
                            (previous_vowel == 'n' ? 0.5 : 1.0);
      };
      switch (syllable.start) {
        case SyllableKind::AfterSilence:
          value = since >= -singing.buzz_before_ms
                      ? (since >= -5.0 ? 0.6 * source.Noise()
                                       : 0.15 * source.Voiced(formants_of('n'), true))
                      : 0.0;
          break;
        case SyllableKind::NoConsonant:
        case SyllableKind::SameVowel:
          value = held();
          break;
        case SyllableKind::SyllabicN:
          value = held();
          break;
        case SyllableKind::Plosive:  // closure 70 ms, burst 5 ms, aspiration 15 ms
          value = since < -90.0   ? held()
                  : since < -20.0 ? 0.0
                  : since < -15.0 ? 0.6 * source.Noise()
                                  : 0.08 * source.Noise();
          break;
        case SyllableKind::Fricative:  // 110 ms of hiss, or 80 ms of breath for h
          if (syllable.frication == Frication::Glottal) {
            value = since < -80.0 ? held() : kBreath * source.Breath(vowel);
          } else {
            if (since < -110.0) {
              value = held();
            } else {
              value = 0.25 * source.Hiss();
              if (syllable.frication == Frication::Voiced) {
                value += 0.15 * source.Voiced(formants_of('n'), true);  // the buzz under z
              }
            }
          }
          break;
        case SyllableKind::Affricate:  // closure 50 ms, then 70 ms of hiss
          value = since < -120.0 ? held() : since < -70.0 ? 0.0 : 0.25 * source.Hiss();
          break;
        case SyllableKind::Nasal:  // 80 ms of murmur
          value = since < -80.0 ? held() : 0.5 * source.Voiced(formants_of('n'), true);
          break;
        case SyllableKind::Liquid:  // a 30 ms tap: a dip of 12 dB with a lowered F2
          value = since < -30.0 ? held() : 0.25 * source.Voiced(formants_of('u'), false);
          break;
        case SyllableKind::Glide:
          // A weaker i for 40 ms, then the move into the vowel in 40 ms: the vowel starts
          // where that move ends.
          if (since < -80.0) {
            value = held();
          } else if (since < -40.0) {
            value = (singing.loud_glides ? 1.0 : 0.5) * source.Voiced(formants_of('i'), false);
          } else {
            const double part = (since + 40.0) / 40.0;
            value = (singing.loud_glides ? 1.0 : 0.5 + 0.5 * part) *
                    source.Voiced(Between(formants_of('i'), vowel, part), false);
          }
          break;
      }
    }
    voice[s] = value;
  }
  if (singing.echo_seconds > 0.0) voice = WithEcho(voice, singing.echo_seconds, rate);
  // Vowels near -6 dB full scale, then the gain, then the noise.
  double peak = 0.0;
  for (const double v : voice) peak = std::max(peak, std::abs(v));
  const double gain = (peak > 0 ? 0.5 / peak : 1.0) * std::pow(10.0, singing.gain_db / 20.0);
  double vowel_power = 0.0;
  std::size_t vowel_samples = 0;
  for (double& v : voice) {
    v *= gain;
    if (std::abs(v) > 0.0) {
      vowel_power += v * v;
      ++vowel_samples;
    }
  }
  if (singing.click_before && !out.onsets_ms.empty()) {
    // Added after the scaling, so that it is as loud as the vowels' peak, not louder.
    const double click_ms = out.onsets_ms.front() - 450.0;
    for (std::size_t s = 0; s < count; ++s) {
      const double t = static_cast<double>(s) * ms_per_sample;
      if (t >= click_ms && t < click_ms + 2.0) {
        voice[s] = (t < click_ms + 1.0 ? 0.5 : -0.5) * std::pow(10.0, singing.gain_db / 20.0);
      }
    }
  }
  if (!std::isinf(singing.count_in_below_db) && !out.onsets_ms.empty()) {
    const double amplitude =
        std::sqrt(2.0 * vowel_power /
                  static_cast<double>(std::max<std::size_t>(1, vowel_samples))) *
        std::pow(10.0, -singing.count_in_below_db / 20.0);
    for (double beep_ms = out.onsets_ms.front() - singing.beat_ms; beep_ms >= 0.0;
         beep_ms -= singing.beat_ms) {
      for (auto s = static_cast<std::size_t>(beep_ms / ms_per_sample); s < count; ++s) {
        const double t = static_cast<double>(s) * ms_per_sample - beep_ms;
        if (t >= 100.0) break;
        const double fade = std::min({1.0, t / 5.0, (100.0 - t) / 5.0});
        voice[s] +=
            amplitude * fade * std::sin(2.0 * std::numbers::pi * singing.pitch_hz * t / 1000.0);
      }
    }
  }
  const double noise_rms = std::isinf(singing.noise_snr_db)
                               ? 0.0
                               : std::sqrt(vowel_power / std::max<std::size_t>(1, vowel_samples)) *
                                     std::pow(10.0, -singing.noise_snr_db / 20.0);
  // Mains hum: 50 Hz and its next three harmonics, each 6 dB under the one before (their
  // RMS together about 0.82 of the first's amplitude).
  const double hum_amplitude =
      std::isinf(singing.hum_below_db)
          ? 0.0
          : std::sqrt(vowel_power / std::max<std::size_t>(1, vowel_samples)) *
                std::pow(10.0, -singing.hum_below_db / 20.0) / 0.82;
  Voice noise(rate, singing.pitch_hz);
  out.recording.samples.reserve(count);
  for (std::size_t i = 0; i < voice.size(); ++i) {
    // Uniform noise in [-1, 1] has an RMS of 1/sqrt(3).
    const double n = noise_rms * std::sqrt(3.0) * noise.Noise();
    double hum = 0.0;
    for (int h = 1; h <= 4; ++h) {
      hum += std::pow(0.5, h - 1) *
             std::sin(2.0 * std::numbers::pi * 50.0 * h * static_cast<double>(i) / rate);
    }
    out.recording.samples.push_back(
        static_cast<float>(std::clamp(voice[i] + n + hum_amplitude * hum, -1.0, 1.0)));
  }
  return out;
}

}  // namespace renzoku::test
