#pragma once

#include <optional>
#include <vector>

#include "listening/sound_features.h"
#include "listening/syllable_kind.h"

namespace renzoku {

// A moment where a syllable of some kind could start its vowel, and how strongly the sound
// says so (0: barely, 1: as clearly as it gets).
struct OnsetCandidate {
  double ms;
  double strength;
};

// Every place in the recording where a syllable of `kind` could have its note start, in
// time order.
std::vector<OnsetCandidate> FindOnsetCandidates(const SoundFeatures& features, SyllableKind kind);

// The vowel onset near a chosen candidate, placed more finely for the kinds where a level
// tells it better than the change of spectrum: where the level climbs to within a few dB of
// the vowel's own on its way up out of the consonant. A glide is placed by IntoGlideVowel.
// `palatal`: a y comes between the consonant and its vowel (nya, myo).
double RefineOnset(const SoundFeatures& features, SyllableKind kind, Frication frication, double ms,
                   bool palatal = false);

// Where the vowel of a first syllable placed at `onset_ms` as its stop or frication
// (`consonant`) starts: past the buzz of a consonant voiced well before its release, where
// there is one; else at `onset_ms`. `palatal`: a y comes between the consonant and its
// vowel (pya, gyo), which a high voice sings as faint in the formants as a buzz.
double PastTheBuzz(const SoundFeatures& features, double onset_ms, SyllableKind consonant,
                   bool palatal = false);

// Where a palatal r (rya, ryu, ryo, rye) placed at `ms` opens: where the whole level climbs
// out of its tap, the latest within 150 ms before `ms`, when that lies well before `ms`;
// else `ms`. The y between the tap and the vowel is part of the note.
double OutOfTheTap(const SoundFeatures& features, double ms);

// Where a vowel turning into another, its change peaking at `ms`, is heard: most of the way
// along the move of the spectrum's shape from the old vowel's to the new one's. Nothing
// where the shape shows no such move near `ms`.
std::optional<double> AlongTheMove(const SoundFeatures& features, double ms);

// Where the formant band climbs out of a closure near `ms` to 10 dB below the vowel after
// it, as a first syllable's vowel is placed; nothing where it lies no lower than a few dB
// under that before (a ん sung open, as a nasal vowel).
std::optional<double> OutOfClosure(const SoundFeatures& features, double ms);

// Where a first syllable's palatal nasal (nya, myu), its change found at `ms`, opens into its
// vowel: where its formants rise out of the murmur sung since the voice set in, as after a
// vowel; the change itself where that murmur is too short or no steady murmur at all. The
// glide after the release makes the change the later of the two.
double OutOfMurmurAfterSilence(const SoundFeatures& features, double ms);

// Where a first syllable that opens on its vowel (after silence or a glottal stop), its
// candidate found at `ms`, is heard: where the voice climbs to near the vowel's level, for a
// high voice in the band that holds its first harmonic.
double FirstVowelOutOfSilence(const SoundFeatures& features, double ms);

// Where a glide, its change found at `ms`, reaches its vowel: partway along the move of the
// spectrum's shape from the glide's own to the vowel's. A glide that starts near its vowel
// (`near_vowel`: y before e, w before o) creeps on to it for longer.
double IntoGlideVowel(const SoundFeatures& features, double ms, bool near_vowel);

// Where a glide after ん, its change found at `ms`, reaches its vowel: as any glide's, but
// never before the formant band has climbed out of the murmur to near the vowel's level.
double GlideAfterN(const SoundFeatures& features, double ms, bool near_vowel);

}  // namespace renzoku
