#include "aliases/romaji_syllables.h"

#include <algorithm>
#include <tuple>

namespace renzoku {
namespace {

bool IsSmallKana(char16_t unit) {
  return std::u16string_view(u"ぁぃぅぇぉゃゅょゎっァィゥェォャュョヮッヵヶ").find(unit) !=
         std::u16string_view::npos;
}

// Kana that today's spelling writes only in a few words and that sing as another kana:
// ぢ and づ as じ and ず, を as お, ゐ and ゑ as い and え. A romaji name that spells their
// sound means the common kana; one that spells "wo" means the w-sound, うぉ.
bool IsOldSpellingKana(char16_t unit) {
  return std::u16string_view(u"ぢづをゐゑヂヅヲヰヱ").find(unit) != std::u16string_view::npos;
}

bool IsKatakana(char16_t unit) {
  return unit >= u'\u30A1' && unit <= u'\u30FA';
}

// Lower is what a maker means sooner.
auto Rank(std::u16string_view kana) {
  const bool lone_small = kana.size() == 1 && IsSmallKana(kana.front());
  const bool old_spelling = std::ranges::any_of(kana, IsOldSpellingKana);
  const auto katakana = std::ranges::count_if(kana, IsKatakana);
  return std::make_tuple(lone_small, old_spelling, katakana, kana.size());
}

}  // namespace

bool IsPreferredSpelling(std::u16string_view a, std::u16string_view b) {
  return Rank(a) < Rank(b);
}

RomajiSyllables::RomajiSyllables(const SyllableTable& table,
                                 std::span<const std::u16string> choices) {
  // The maker's choices first, so that they win; then, for every other romaji, the table's
  // kana a VCV list would spell it with, the line higher in the table among equals.
  for (const std::u16string& line : choices) {
    const std::size_t equals = line.find(u'=');
    if (equals == std::u16string::npos || equals == 0 || equals + 1 == line.size()) continue;
    std::u16string romaji = line.substr(0, equals);
    by_romaji_.try_emplace(romaji, SyllableTable::Entry{line.substr(equals + 1), romaji});
  }
  std::unordered_map<std::u16string_view, const SyllableTable::Entry*> best;
  for (const SyllableTable::Entry& entry : table.entries()) {
    if (entry.value.empty()) continue;
    auto [place, added] = best.try_emplace(entry.value, &entry);
    if (!added && IsPreferredSpelling(entry.key, place->second->key)) place->second = &entry;
  }
  for (const auto& [romaji, entry] : best) by_romaji_.try_emplace(std::u16string(romaji), *entry);
}

std::u16string HepburnSpelling(std::u16string_view romaji) {
  if (romaji == u"hu") return u"fu";
  if (romaji.size() != 3 || romaji[1] != u'y' ||
      std::u16string_view(u"aueo").find(romaji[2]) == std::u16string_view::npos) {
    return {};
  }
  switch (romaji[0]) {
    case u's':
      return u"sh" + std::u16string(1, romaji[2]);
    case u't':
      return u"ch" + std::u16string(1, romaji[2]);
    case u'z':
    case u'j':
      return u"j" + std::u16string(1, romaji[2]);
    default:
      return {};
  }
}

const SyllableTable::Entry* RomajiSyllables::Find(std::u16string_view romaji) const {
  auto found = by_romaji_.find(std::u16string(romaji));
  if (found == by_romaji_.end()) {
    const std::u16string hepburn = HepburnSpelling(romaji);
    if (!hepburn.empty()) found = by_romaji_.find(hepburn);
  }
  return found == by_romaji_.end() ? nullptr : &found->second;
}

}  // namespace renzoku
