#pragma once

#include <string_view>

namespace renzoku {

// What a syllable starts with, as its spelling says: what the sound between the vowel
// before and its own vowel should look like.
enum class SyllableKind {
  AfterSilence,  // the first syllable of a recording
  NoConsonant,   // a vowel after another vowel (あ after い)
  SameVowel,     // the same vowel again (あ after あ, ん after ん): often no audible boundary
  Plosive,       // k g t d p b
  Fricative,     // s sh h f z (as sung), v
  Affricate,     // ts ch j
  Nasal,         // m n ny
  Liquid,        // r
  Glide,         // y w
  SyllabicN,     // ん
};

// The kind of a syllable from its table value (romaji) and the value of the syllable before
// it (empty at the start of a recording).
SyllableKind KindOfSyllable(std::u16string_view previous_romaji, std::u16string_view romaji);

// How a syllable starts wherever it stands, as if after a different vowel: its consonant's
// kind, NoConsonant for a bare vowel (or a value that is not romaji), SyllabicN for ん;
// an l opens like a nasal. For the first syllable of a recording (AfterSilence) it says what
// follows the silence.
SyllableKind ConsonantKindOf(std::u16string_view romaji);

// How a fricative's or an affricate's noise is made, which moves where its vowel is heard.
enum class Frication {
  None,       // not a fricative or an affricate
  Voiceless,  // s sh f ts ch
  Voiced,     // z j dz v: a buzz goes on under the noise
  Glottal,    // h hy: breath through the open glottis, shaped by the vowel's own formants
};

// The frication of a syllable's consonant, from its table value (romaji).
Frication FricationOf(std::u16string_view romaji);

// Whether a syllable's consonant is palatalised: a y between it and its vowel (kya, nyu,
// ryo), from its table value (romaji).
bool IsPalatal(std::u16string_view romaji);

// Whether a syllable's glide starts near its own vowel, from its table value (romaji): y
// before e or i, w before o or u (ye, wo), whose way into the vowel is short and slow.
bool GlideNearItsVowel(std::u16string_view romaji);

// Whether a consonant closes or narrows the mouth to noise before its vowel (a plosive, a
// fricative, an affricate), so that its vowel starts at a clear event.
bool IsStopOrFrication(SyllableKind kind);

// A short English name for reports and benchmarks ("plosive", "same vowel", ...).
std::u16string_view KindName(SyllableKind kind);

}  // namespace renzoku
