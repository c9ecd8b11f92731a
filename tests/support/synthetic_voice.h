#pragma once

#include <limits>
#include <span>
#include <vector>

#include "listening/recording.h"
#include "listening/syllable_kind.h"

namespace renzoku::test {

// One syllable to sing: how it starts (AfterSilence, NoConsonant or SameVowel for a bare
// vowel) and its vowel, one of "aiueo", or 'n' for ん.
struct SungSyllable {
  SyllableKind start;
  char vowel;
  // How a fricative's noise is made: voiceless hiss, hiss over a buzz (z), or breath
  // through the vowel's own formants (h).
  Frication frication = Frication::None;
  // A liquid with a y after its tap (rya, ryo): the vowel starts where the tap ends, as an
  // i held 40 ms that then moves into the vowel in 40 ms (the stronger change).
  bool palatal = false;
};

struct Singing {
  double first_onset_ms = 1250.0;  // the first vowel onset
  double beat_ms = 500.0;          // from one vowel onset to the next
  double gain_db = 0.0;            // 0: vowels peak near -6 dB full scale
  // White noise this far below the vowels' level; infinite for none.
  double noise_snr_db = std::numeric_limits<double>::infinity();
  // Mains hum (50 Hz and three harmonics) this far below the vowels' level; infinite for none.
  double hum_below_db = std::numeric_limits<double>::infinity();
  // A breath in before the first syllable: 300 ms of breath through an a, ending 300 ms
  // before the first onset, about 16 dB below the vowels.
  bool breath_before = false;
  // A click (a lip smack, a bumped microphone) 450 ms before the first onset: 2 ms as loud
  // as the vowels' peak.
  bool click_before = false;
  // A guide's count-in leaking from the singer's headphones: a beep of 100 ms at the
  // voice's pitch, a pure tone this far under the vowels, on every beat before the first
  // onset; infinite for none.
  double count_in_below_db = std::numeric_limits<double>::infinity();
  // A voice after the last syllable (a hum, a word to the engineer): 600 ms of murmur,
  // from 300 ms after the last vowel stops.
  bool hum_after = false;
  // The first syllable opens with a voiced stop (b, d) sung voiced this long before its
  // release: a low buzz out of silence, then a 5 ms burst at the vowel's onset. 0: none.
  double buzz_before_ms = 0.0;
  // Glides sung as loud as the vowel they move into (some voices do): only the formants'
  // move shows them.
  bool loud_glides = false;
  // Sung in a bare room: its echo, 6 dB under the voice at its loudest, dies away 60 dB
  // in this many seconds. 0: a dry room.
  double echo_seconds = 0.0;
  double pitch_hz = 196.0;  // the voice's pitch, held throughout
  // Where a murmur (m, n, ん) rings: its one low resonance. A high voice's may ring on its
  // first harmonic, which then lies above where a low voice's murmur does.
  double murmur_hz = 250.0;
  // A vibrato: the pitch swinging this many cents either way, 5.5 times a second. 0: none.
  double vibrato_cents = 0.0;
  int sample_rate = 44100;
};

struct SungRecording {
  Recording recording;
  std::vector<double> onsets_ms;  // each syllable's vowel onset (ん: its murmur's start)
};

// A crude singer, enough to show each kind's signs: vowels are harmonic tones (196 Hz unless told)
// weighted by three formants; a plosive is closure silence, a burst and a little
// aspiration; a fricative is high-band noise (over a low buzz when voiced; an h is breath
// shaped by its vowel's formants); an affricate a closure then frication; a
// nasal a low murmur with weak formants; a liquid a short dip (a palatal one followed by
// a y); a glide a formant move
// from i or u; ん the vowel turning into a murmur. Deterministic.
SungRecording Sing(std::span<const SungSyllable> syllables, const Singing& singing = {});

}  // namespace renzoku::test
