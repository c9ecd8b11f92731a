#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "aliases/syllable_table.h"

namespace renzoku {

// The file beside the table where a maker says which kana a romaji name means, one
// "romaji=kana" line each ("wo=を"); the first line of a romaji wins.
inline constexpr std::u16string_view kRomajiChoicesName = u"romaji-choices.txt";

// The table read the other way, romaji to kana, for recordings named in romaji. Several kana
// may share a romaji (ji: じ and ぢ; wo: を and うぉ; a: あ and ぁ); a name means the one a
// VCV list spells a sung syllable with (PreferredSpelling), unless the maker's choices say
// otherwise.
class RomajiSyllables {
 public:
  RomajiSyllables() = default;
  RomajiSyllables(const SyllableTable& table, std::span<const std::u16string> choices);

  // The syllable a romaji token names: key the kana, value the romaji; nullptr for a token
  // no table line gives and no choice names. A token the table spells otherwise in its
  // romaji (hu for fu, sya for sha, zyo or jyo for jo) is read as the table's spelling.
  const SyllableTable::Entry* Find(std::u16string_view romaji) const;

 private:
  std::unordered_map<std::u16string, SyllableTable::Entry> by_romaji_;
};

// Whether the kana `a` is what a VCV list writes rather than `b`, for one romaji: a syllable
// before a small kana on its own (あ, not ぁ), a kana of today's spelling before one that
// sings as another (じ before ぢ, うぉ before を: を sings as お), hiragana before katakana
// (ヴぃ before ヴィ), and fewer kana before more (わ before うぁ).
bool IsPreferredSpelling(std::u16string_view a, std::u16string_view b);

// The Hepburn spelling of a romaji spelt the other ways Japanese is written in Latin
// letters: hu is fu, sy and ty before a vowel are sh and ch, zy and jy are j. Empty for a
// romaji with no other spelling. Si, ti, tu, zi, di and du are not among them: the table
// gives them syllables of their own (すぃ, てぃ, とぅ, ...).
std::u16string HepburnSpelling(std::u16string_view romaji);

}  // namespace renzoku
