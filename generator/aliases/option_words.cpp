/*
 * Keeps the word tables in static storage and hands them out as spans, which therefore stay valid
 * for the whole run; ValueOfWord and WordOfValue search them from the top.
 */
#include "aliases/option_words.h"

namespace renzoku {
namespace {

constexpr OptionWord<AliasStyle> kAliasStyleWords[] = {
    {"kana-romaji", AliasStyle::KanaRomaji},
    {"vowel-kana", AliasStyle::VowelKana},
    {"vowel-romaji", AliasStyle::VowelRomaji},
};

constexpr OptionWord<Duplicates> kDuplicatesWords[] = {
    {"keep", Duplicates::Keep},
    {"drop", Duplicates::Drop},
    {"number", Duplicates::Number},
};

}  // namespace

std::span<const OptionWord<AliasStyle>> AliasStyleWords() {
  return kAliasStyleWords;
}

std::span<const OptionWord<Duplicates>> DuplicatesWords() {
  return kDuplicatesWords;
}

}  // namespace renzoku
