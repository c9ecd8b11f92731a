#pragma once

#include <optional>
#include <span>
#include <vector>

#include "listening/place_confidence.h"
#include "listening/recording.h"
#include "listening/syllable_kind.h"

namespace renzoku {

// A syllable the file name spells, and where the typed tempo puts its note start.
struct ExpectedSyllable {
  SyllableKind kind;
  double grid_ms;
  // How it starts wherever it stands (ConsonantKindOf): for the first syllable, what
  // follows the silence, so that a nasal's murmur is not taken for its vowel.
  SyllableKind consonant = SyllableKind::NoConsonant;
  // How its consonant's noise is made, if it is a fricative or an affricate (FricationOf).
  Frication frication = Frication::None;
  // Whether a y comes between its consonant and its vowel (IsPalatal).
  bool palatal = false;
  // Whether its glide starts near its vowel, y before e, w before o (GlideNearItsVowel).
  bool glide_near_vowel = false;
};

// Where a syllable was heard. When the audio gives no clear onset, `clear` is false and
// the note start is where the followed tempo puts it.
struct HeardSyllable {
  double note_start_ms;       // the vowel onset, where the note starts
  double consonant_start_ms;  // where its consonant starts (the note start when it has none)
  bool clear;
  // Not sure enough of its place to trust it unheard: the review lists it, the report and
  // the summary count it.
  bool doubtful = false;
  // How sure the finder is of the place, 0 to 1; doubtful below kDoubtfulBelow.
  double confidence = 1.0;
  PlaceEvidence evidence = {};
  // Where its vowel fades, when the voice stops after it (before a rest, at the end).
  std::optional<double> vowel_end_ms = {};
};

// What was heard in one recording: each expected syllable, and the span of its singing.
struct HeardRecording {
  std::vector<HeardSyllable> syllables;
  std::optional<double> sung_from_ms;       // the first sustained voicing after silence
  std::optional<double> last_vowel_end_ms;  // where the last vowel fades
};

// Finds each expected syllable in the recording, in order, following the singer's tempo
// from `beat_ms` (one syllable a beat). Gives one HeardSyllable per expected one.
std::vector<HeardSyllable> FindSyllables(const Recording& recording,
                                         std::span<const ExpectedSyllable> expected,
                                         double beat_ms);

// The same, with the span of the singing.
HeardRecording HearRecording(const Recording& recording, std::span<const ExpectedSyllable> expected,
                             double beat_ms);

}  // namespace renzoku
