#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "aliases/romaji_syllables.h"
#include "aliases/syllable_table.h"

namespace renzoku {

// One beat of a recording as its name spells it.
struct NameBeat {
  // key: the kana (or, for a token no table knows, its romaji); value: the romaji.
  const SyllableTable::Entry* syllable;
  // False for a sound sung on a beat of its own that gets no alias: a token without a vowel
  // (a breath "h", a hum "m", a closing "k").
  bool alias;
  // True for a syllable sung after a glottal stop: one that starts with its vowel (or is
  // ん) in a take the maker recorded with a stop before each vowel (see NameSyllables).
  bool glottal = false;
  // True for a rest ("R" in a name, "_あRいR"): a beat of silence after a syllable, so the
  // syllable before ends there and the one after starts as after silence.
  bool rest = false;
};

// The letters that write a rest in a recording's name.
inline bool IsRestLetter(char16_t unit) {
  return unit == u'R' || unit == u'\uFF32';  // R, or a full-width one
}

// Whether the file holds a name that joins these tokens by "_" (JoinedTokens of the name
// with "_"): the take sung smoothly beside a take joined by "-".
using UnderscoreTwin = std::function<bool(std::u16string_view tokens)>;

// The tokens of a name (after any folder and leading "_"s) joined by "_", when the name
// joins two or more by `joint` alone ("a-i-u" with "-", or "_a_i_u" with "_", both give
// "a_i_u"); empty otherwise. Tokens are compared so, whatever the separators.
std::u16string JoinedTokens(std::u16string_view name, char16_t joint);

// Reads the syllables a recording's name spells, one name after another.
//
// A name that spells syllables in kana is read as it always was: the first table key that
// matches at each position, characters no key matches left out. Only a name in which no
// key matches is tried as romaji: its file name (after any folder) split at "_" and "-",
// each token either a romaji of the table, a syllable no line gives ("la", read as itself),
// consonants alone (a beat without an alias), or anything else (no beat). A name with no
// syllable of either kind is not romaji and spells nothing, as before. So names in kana
// followed by the same syllables in romaji give each syllable once.
//
// Some makers record a vowel line twice, smoothly and with a glottal stop before each
// vowel, and join the second take's tokens by "-" ("a_i_u" and "a-i-u"). A romaji name
// joined by "-" whose tokens the file also holds joined by "_" is such a take: its
// syllables that start with their vowel are marked glottal. Without the twin, "-" is a
// separator like "_" and nothing is marked.
class NameSyllables {
 public:
  // `line` holds the name before `end`; a key may run on past it. `has_underscore_twin` is
  // asked only about a romaji name joined by "-"; without it no take is glottal.
  void Read(std::u16string_view line, std::size_t end, const SyllableTable& table,
            const RomajiSyllables& romaji, const UnderscoreTwin& has_underscore_twin = {});

  const std::vector<NameBeat>& beats() const { return beats_; }
  // The tokens of a romaji name that neither the table nor the choices know, in order.
  const std::vector<std::u16string>& unknown_tokens() const { return unknown_; }

 private:
  void ReadRomaji(std::u16string_view name, const RomajiSyllables& romaji,
                  const UnderscoreTwin& has_underscore_twin);

  std::vector<NameBeat> beats_;
  std::vector<std::u16string> unknown_;
  // The syllables of unknown tokens, which the beats point to (a deque keeps them in place).
  std::deque<SyllableTable::Entry> unknown_syllables_;
  // What a rest's beat points to: no kana, no romaji.
  const SyllableTable::Entry rest_{u"R", u""};
};

// What a token of a romaji name is when no table line gives it.
enum class TokenShape {
  Syllable,    // consonants, then one vowel: "la", "tha"; its alias keeps its romaji
  Consonants,  // one to three consonants alone: a beat without an alias
  Other,       // anything else: no beat
};
TokenShape ShapeOfToken(std::u16string_view token);

}  // namespace renzoku
