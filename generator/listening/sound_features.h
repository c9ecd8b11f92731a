#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "listening/recording.h"

namespace renzoku {

// Where the formant band starts: above a low voice's first harmonic, where its vowels alone
// are strong.
inline constexpr double kFormantBandFromHz = 400.0;

// The bands a spectrum's shape is drawn in: enough to see a formant move, few enough to be
// quick.
constexpr int kShapeBands = 16;

// What a small DSP hears in a recording, one value per short frame (a 5 ms hop): the
// levels of a few frequency bands, how periodic (voiced) the sound is, and how fast its
// spectrum changes. Levels are in dB relative to full scale.
struct SoundFeatures {
  double hop_ms = 5.0;
  std::vector<float> level;  // 60 Hz to 10 kHz: the whole voice
  std::vector<float> low;    // 60-400 Hz: the voicing and a nasal's murmur
  std::vector<float> mid;    // 400-2500 Hz: the first formants, strong only in a vowel
  // The same band from above the voice's first harmonic: a high voice's murmur rings on its
  // first harmonic, which lies in the band above 400 Hz (see kFirstHarmonicUnderBand). The
  // same as mid for a voice under about 267 Hz; empty where the features were not computed
  // from a recording (read it through FormantsAbovePitch).
  std::vector<float> above_pitch;
  double above_pitch_from_hz = kFormantBandFromHz;  // where that band starts
  // 60-2500 Hz: the voice under a voiceless frication's noise, its first harmonic included
  // (a high voice sings a close vowel's first formant on it, under the formant band).
  std::vector<float> under_frication;
  std::vector<float> high;  // 3-10 kHz: frication, bursts, breath
  // The formant band and the high band together: all of a vowel's formants, the upper ones
  // included, which a close vowel sung high keeps most of its strength in.
  std::vector<float> formants;
  std::vector<float> voicing;  // 0 (noise or silence) to 1 (perfectly periodic)
  std::vector<float> change;   // spectral change across the frame, dB per band
  // How the spectrum's shape differs between the 40 ms before and after a frame, its level
  // taken out, dB per band: large where one vowel turns into another, small through a held
  // vowel that only grows or fades.
  std::vector<float> vowel_change;
  // Each frame's spectral shape: the levels of kShapeBands log-spaced bands from 100 Hz to
  // 8 kHz less their mean, dB (where a vowel's formants lie, whatever its loudness).
  std::vector<std::array<float, kShapeBands>> shape;

  std::size_t size() const { return level.size(); }
  double TimeMs(std::size_t frame) const { return hop_ms * static_cast<double>(frame); }
};

// Frame i is centred on sample i * hop.
SoundFeatures ComputeFeatures(const Recording& recording);

// above_pitch, or mid where there is none.
const std::vector<float>& FormantsAbovePitch(const SoundFeatures& features);

}  // namespace renzoku
