// Listens to arbitrary sound for arbitrary syllables: a voice the input draws (stretches of
// a pitch, a loudness and a breath of noise each, so that murmurs, rises, closures and
// silences come up) or raw samples, at a common sample rate, for a line of up to eight
// syllables of any kinds as a file name could spell them, on any beat. The answer must be
// one place per syllable, every time in it a finite number, a consonant never starting
// after its vowel, a confidence between 0 and 1 that is doubtful exactly below the mark,
// and a singing span that does not end before it starts.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "listening/place_confidence.h"
#include "listening/recording.h"
#include "listening/syllable_finder.h"
#include "listening/syllable_kind.h"

namespace {

constexpr int kRates[] = {8000, 16000, 22050, 44100, 48000};
constexpr double kLongestMs = 3000.0;

// Stretches of a voice: each a pitch (0: silence), a loudness and how much breath.
std::vector<float> DrawnVoice(FuzzedDataProvider& provider, int rate) {
  std::vector<float> samples;
  const auto longest = static_cast<std::size_t>(kLongestMs * rate / 1000.0);
  double phase = 0.0;
  std::uint32_t noise = 1;
  const int stretches = provider.ConsumeIntegralInRange(1, 24);
  for (int s = 0; s < stretches && samples.size() < longest; ++s) {
    const auto length =
        static_cast<std::size_t>(provider.ConsumeIntegralInRange(1, 600) * rate / 1000);
    const double pitch_hz = provider.ConsumeIntegralInRange(0, 900);
    const double loudness = provider.ConsumeProbability<double>();
    const double breath = provider.ConsumeProbability<double>() * 0.3;
    const int harmonics = provider.ConsumeIntegralInRange(1, 12);
    for (std::size_t i = 0; i < length && samples.size() < longest; ++i) {
      double value = 0.0;
      if (pitch_hz > 0.0) {
        phase += 2.0 * std::numbers::pi * pitch_hz / rate;
        for (int h = 1; h <= harmonics; ++h) value += std::sin(h * phase) / h;
        value *= 0.5;
      }
      noise = noise * 1664525u + 1013904223u;
      value += breath * (static_cast<double>(noise >> 8) / (1u << 24) * 2.0 - 1.0);
      samples.push_back(static_cast<float>(std::clamp(loudness * value, -1.0, 1.0)));
    }
  }
  return samples;
}

// Bytes as 16-bit samples, each held for a few samples so that low sounds come up too.
std::vector<float> RawSamples(FuzzedDataProvider& provider, int rate) {
  std::vector<float> samples;
  const auto longest = static_cast<std::size_t>(kLongestMs * rate / 1000.0);
  const int hold = provider.ConsumeIntegralInRange(1, 64);
  while (provider.remaining_bytes() >= 2 && samples.size() < longest) {
    const float value = provider.ConsumeIntegral<std::int16_t>() / 32768.0f;
    for (int i = 0; i < hold; ++i) samples.push_back(value);
  }
  return samples;
}

renzoku::SyllableKind AnyKind(FuzzedDataProvider& provider, bool first) {
  using renzoku::SyllableKind;
  if (first) return SyllableKind::AfterSilence;
  return static_cast<SyllableKind>(provider.ConsumeIntegralInRange(
      static_cast<int>(SyllableKind::NoConsonant), static_cast<int>(SyllableKind::SyllabicN)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using renzoku::SyllableKind;
  FuzzedDataProvider provider(data, size);
  const double beat_ms = provider.ConsumeIntegralInRange(-600, 2000);
  const double start_ms = provider.ConsumeIntegralInRange(-1000, 4000);
  const int count = provider.ConsumeIntegralInRange(1, 8);
  std::vector<renzoku::ExpectedSyllable> expected;
  for (int i = 0; i < count; ++i) {
    renzoku::ExpectedSyllable syllable{AnyKind(provider, i == 0), start_ms + i * beat_ms};
    // A glottal stop's vowel, after the first, is heard as after silence too.
    if (i > 0 && provider.ConsumeIntegralInRange(0, 9) == 0) {
      syllable.kind = SyllableKind::AfterSilence;
    }
    syllable.consonant = static_cast<SyllableKind>(provider.ConsumeIntegralInRange(
        static_cast<int>(SyllableKind::NoConsonant), static_cast<int>(SyllableKind::SyllabicN)));
    syllable.frication = static_cast<renzoku::Frication>(provider.ConsumeIntegralInRange(0, 3));
    syllable.palatal = provider.ConsumeBool();
    syllable.glide_near_vowel = provider.ConsumeBool();
    expected.push_back(syllable);
  }
  renzoku::Recording recording;
  recording.sample_rate = provider.PickValueInArray(kRates);
  recording.samples = provider.ConsumeBool() ? DrawnVoice(provider, recording.sample_rate)
                                             : RawSamples(provider, recording.sample_rate);

  const renzoku::HeardRecording heard = renzoku::HearRecording(recording, expected, beat_ms);
  if (heard.syllables.size() != expected.size()) std::abort();
  for (const renzoku::HeardSyllable& syllable : heard.syllables) {
    if (!std::isfinite(syllable.note_start_ms) || !std::isfinite(syllable.consonant_start_ms)) {
      std::abort();
    }
    if (syllable.consonant_start_ms > syllable.note_start_ms) std::abort();
    if (!(syllable.confidence >= 0.0 && syllable.confidence <= 1.0)) std::abort();
    if (syllable.doubtful != (syllable.confidence < renzoku::kDoubtfulBelow)) std::abort();
    if (syllable.vowel_end_ms && !std::isfinite(*syllable.vowel_end_ms)) std::abort();
  }
  if (heard.sung_from_ms && heard.last_vowel_end_ms &&
      !(*heard.sung_from_ms <= *heard.last_vowel_end_ms)) {
    std::abort();
  }
  return 0;
}
