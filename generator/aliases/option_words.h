#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "aliases/alias_naming.h"

namespace renzoku {

// The words that name the alias styles and the ways with repeats, as renzoku-cli's options
// and the window's settings file both spell them: one table, so the two never drift apart.
template <typename Value>
struct OptionWord {
  std::string_view word;
  Value value;
};

// kana-romaji, vowel-kana, vowel-romaji; the default first.
std::span<const OptionWord<AliasStyle>> AliasStyleWords();
// keep, drop, number; the default first.
std::span<const OptionWord<Duplicates>> DuplicatesWords();

// The value a word names, or nothing for a word of neither table.
template <typename Value>
std::optional<Value> ValueOfWord(std::span<const OptionWord<Value>> words, std::string_view word) {
  for (const auto& entry : words) {
    if (entry.word == word) return entry.value;
  }
  return std::nullopt;
}

// The word of a value.
template <typename Value>
std::string_view WordOfValue(std::span<const OptionWord<Value>> words, Value value) {
  for (const auto& entry : words) {
    if (entry.value == value) return entry.word;
  }
  return {};
}

}  // namespace renzoku
