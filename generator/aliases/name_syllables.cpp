#include "aliases/name_syllables.h"

namespace renzoku {
namespace {

bool IsVowel(char16_t unit) {
  return std::u16string_view(u"aiueo").find(unit) != std::u16string_view::npos;
}

bool IsConsonant(char16_t unit) {
  return unit >= u'a' && unit <= u'z' && !IsVowel(unit);
}

bool IsSeparator(char16_t unit) {
  return unit == u'_' || unit == u'-';
}

// Consonant clusters of romaji run to three letters ("ngw", "tsy"); longer runs are words.
constexpr std::size_t kLongestCluster = 3;

}  // namespace

TokenShape ShapeOfToken(std::u16string_view token) {
  std::size_t consonants = 0;
  while (consonants < token.size() && IsConsonant(token[consonants])) ++consonants;
  if (consonants > kLongestCluster) return TokenShape::Other;
  if (consonants == token.size())
    return consonants > 0 ? TokenShape::Consonants : TokenShape::Other;
  return consonants + 1 == token.size() && IsVowel(token.back()) ? TokenShape::Syllable
                                                                 : TokenShape::Other;
}

void NameSyllables::Read(std::u16string_view line, std::size_t end, const SyllableTable& table,
                         const RomajiSyllables& romaji) {
  beats_.clear();
  unknown_.clear();
  unknown_syllables_.clear();
  for (std::size_t position = 0; position < end;) {
    // A key may run on into what follows the name: only the start of a match must lie in it.
    const SyllableTable::Entry* entry = table.Match(line, position);
    if (entry == nullptr) {
      ++position;
      continue;
    }
    beats_.push_back({entry, true});
    position += entry->key.size();
  }
  if (beats_.empty()) {
    std::u16string_view name = line.substr(0, end);
    name.remove_prefix(name.find_last_of(u"\\/") + 1);
    ReadRomaji(name, romaji);
  }
}

void NameSyllables::ReadRomaji(std::u16string_view name, const RomajiSyllables& romaji) {
  bool any_syllable = false;
  while (!name.empty()) {
    std::size_t length = 0;
    while (length < name.size() && !IsSeparator(name[length])) ++length;
    const std::u16string_view token = name.substr(0, length);
    name.remove_prefix(length == name.size() ? length : length + 1);
    if (token.empty()) continue;
    if (const SyllableTable::Entry* known = romaji.Find(token)) {
      beats_.push_back({known, true});
      any_syllable = true;
      continue;
    }
    unknown_.emplace_back(token);
    const TokenShape shape = ShapeOfToken(token);
    if (shape == TokenShape::Other) continue;
    unknown_syllables_.push_back({std::u16string(token), std::u16string(token)});
    beats_.push_back({&unknown_syllables_.back(), shape == TokenShape::Syllable});
    any_syllable = any_syllable || shape == TokenShape::Syllable;
  }
  if (!any_syllable) {
    beats_.clear();
    unknown_.clear();
  }
}

}  // namespace renzoku
