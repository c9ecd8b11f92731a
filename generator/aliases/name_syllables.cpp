#include "aliases/name_syllables.h"

#include <algorithm>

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

// A syllable a glottal stop can stand before: a bare vowel, or ん.
bool StartsWithItsVowel(std::u16string_view token) {
  return IsVowel(token.front()) || token == u"n";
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

std::u16string JoinedTokens(std::u16string_view name, char16_t joint) {
  name.remove_prefix(name.find_last_of(u"\\/") + 1);
  name.remove_prefix(std::min(name.find_first_not_of(u'_'), name.size()));
  const char16_t other = joint == u'_' ? u'-' : u'_';
  if (name.find(other) != std::u16string_view::npos) return {};
  std::u16string tokens;
  std::size_t count = 0;
  while (!name.empty()) {
    const std::size_t length = std::min(name.find(joint), name.size());
    if (length > 0) {
      if (count++ > 0) tokens += u'_';
      tokens += name.substr(0, length);
    }
    name.remove_prefix(length == name.size() ? length : length + 1);
  }
  if (count < 2) tokens.clear();
  return tokens;
}

void NameSyllables::Read(std::u16string_view line, std::size_t end, const SyllableTable& table,
                         const RomajiSyllables& romaji, const UnderscoreTwin& has_underscore_twin) {
  beats_.clear();
  unknown_.clear();
  unknown_syllables_.clear();
  for (std::size_t position = 0; position < end;) {
    // A key may run on into what follows the name: only the start of a match must lie in it.
    const SyllableTable::Entry* entry = table.Match(line, position);
    if (entry == nullptr) {
      // A rest counts only after a syllable: before one, an R is some other word's.
      if (IsRestLetter(line[position]) && !beats_.empty()) {
        beats_.push_back({&rest_, false, false, true});
      }
      ++position;
      continue;
    }
    beats_.push_back({entry, true});
    position += entry->key.size();
  }
  if (beats_.empty()) {
    std::u16string_view name = line.substr(0, end);
    name.remove_prefix(name.find_last_of(u"\\/") + 1);
    ReadRomaji(name, romaji, has_underscore_twin);
  }
  // A rest after the last syllable is where the recording ends anyway: it is no beat, or
  // the singing's span would be counted a beat too long.
  while (!beats_.empty() && beats_.back().rest) beats_.pop_back();
}

void NameSyllables::ReadRomaji(std::u16string_view name, const RomajiSyllables& romaji,
                               const UnderscoreTwin& has_underscore_twin) {
  const std::u16string_view whole = name;
  bool any_syllable = false;
  while (!name.empty()) {
    std::size_t length = 0;
    while (length < name.size() && !IsSeparator(name[length])) ++length;
    const std::u16string_view token = name.substr(0, length);
    name.remove_prefix(length == name.size() ? length : length + 1);
    if (token.empty()) continue;
    if (token.size() == 1 && IsRestLetter(token[0]) && !beats_.empty()) {
      beats_.push_back({&rest_, false, false, true});
      continue;
    }
    // Marked for now; unmarked below unless the name is a glottal take.
    if (const SyllableTable::Entry* known = romaji.Find(token)) {
      beats_.push_back({known, true, StartsWithItsVowel(token)});
      any_syllable = true;
      continue;
    }
    unknown_.emplace_back(token);
    const TokenShape shape = ShapeOfToken(token);
    if (shape == TokenShape::Other) continue;
    unknown_syllables_.push_back({std::u16string(token), std::u16string(token)});
    const bool syllable = shape == TokenShape::Syllable;
    beats_.push_back({&unknown_syllables_.back(), syllable, syllable && StartsWithItsVowel(token)});
    any_syllable = any_syllable || syllable;
  }
  if (!any_syllable) {
    beats_.clear();
    unknown_.clear();
    return;
  }
  // Only a name joined by "-" asks: other banks never pay for the search of a twin.
  bool glottal_take = false;
  if (has_underscore_twin && whole.find(u'-') != std::u16string_view::npos) {
    const std::u16string tokens = JoinedTokens(whole, u'-');
    glottal_take = !tokens.empty() && has_underscore_twin(tokens);
  }
  if (!glottal_take) {
    for (NameBeat& beat : beats_) beat.glottal = false;
  }
}

}  // namespace renzoku
