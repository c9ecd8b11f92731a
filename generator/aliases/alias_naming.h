#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "aliases/syllable_table.h"

namespace renzoku {

// How a generated alias names its syllable and the sound before it.
enum class AliasStyle {
  // renzoku's own: the last kana of the syllable before, then the syllable's romaji ("か sa").
  KanaRomaji,
  // The vowel of the syllable before, then the syllable as the name spells it ("a さ"), as
  // hiragana VCV banks name their aliases.
  VowelKana,
  // The vowel of the syllable before, then the syllable's romaji ("a sa"), as romaji VCV
  // banks do.
  VowelRomaji,
};

// What becomes of a generated alias that the file already holds above it.
enum class Duplicates {
  Keep,    // written all the same
  Drop,    // left out: UTAU takes the first line of an alias anyway
  Number,  // numbered as bank makers number repeats: "a か2", "a か3" before any suffix
};

// The naming of generated aliases. The defaults give renzoku's own aliases, byte for byte.
struct AliasOptions {
  AliasStyle style = AliasStyle::KanaRomaji;
  // Appended to every generated alias: the pitch of one folder of a multi-pitch bank ("A3").
  std::u16string suffix = {};
  Duplicates duplicates = Duplicates::Keep;
  // When not empty, each recording ends with one more alias, its context and this text
  // ("a R"), one beat after its last syllable.
  std::u16string ending = {};
  // After each alias whose syllable has a kana that sounds alike (SoundAlike: じ and ぢ, ず
  // and づ, お and を), one more at the same point under that kana, so that lyrics written
  // either way find the sample.
  bool sound_alike = false;

  bool operator==(const AliasOptions&) const = default;
};

// The vowel a syllable ends on, from its romaji: the last letter where that is a, i, u, e,
// o or n (ん). Empty for anything else, such as a table whose values are kana.
std::u16string_view EndingVowel(std::u16string_view romaji);

// What stands before the space of an alias: "-" at the start of a recording (`previous` is
// null), else the last kana of the syllable before (KanaRomaji) or its vowel. A syllable
// whose vowel is unknown gives "-" too, the alias UTAU and OpenUtau fall back to.
// Inline, like the two below: they run for every alias of a run.
inline std::u16string_view AliasContext(AliasStyle style, const SyllableTable::Entry* previous) {
  if (previous == nullptr) return u"-";
  if (style == AliasStyle::KanaRomaji) {
    return std::u16string_view(previous->key).substr(previous->key.size() - 1);
  }
  const std::u16string_view vowel = EndingVowel(previous->value);
  return vowel.empty() ? u"-" : vowel;
}

// Where a syllable is sung after a glottal stop (NameBeat::glottal), this mark stands as the
// context at the start of a recording or after a beat without an alias ("・ あ"), and
// otherwise just before the syllable ("a ・あ", "あ ・a").
inline constexpr std::u16string_view kGlottalStop = u"・";

// What stands after the space: the syllable's romaji, or its kana as the name spells them.
inline std::u16string_view AliasSyllable(AliasStyle style, const SyllableTable::Entry& syllable) {
  return style == AliasStyle::VowelKana ? syllable.key : syllable.value;
}

// The aliases a file holds so far, to drop or number a repeat. Configured lines count with
// the text between their first "=" and the first "," after it.
class AliasRegister {
 public:
  AliasRegister(Duplicates duplicates, std::u16string_view suffix)
      : duplicates_(duplicates), suffix_(suffix) {}

  // Notes the alias of a line that is copied as it is.
  void NoteCopiedLine(std::u16string_view line);
  // Turns the alias that `line` holds from `alias_start` on (context, space, syllable)
  // into the alias to write, suffix and any number added, and notes it; false when the
  // line is to be left out. Inline: it runs for every alias of a run.
  bool Admit(std::u16string& line, std::size_t alias_start) {
    if (duplicates_ != Duplicates::Keep) return AdmitOnce(line, alias_start);
    line += suffix_;
    return true;
  }

 private:
  bool AdmitOnce(std::u16string& line, std::size_t alias_start);

  Duplicates duplicates_;
  std::u16string suffix_;
  std::unordered_set<std::u16string> held_;
  // For each numbered alias, the number to try next, so that many repeats stay cheap.
  std::unordered_map<std::u16string, unsigned> next_number_;
  std::u16string candidate_;
};

}  // namespace renzoku
