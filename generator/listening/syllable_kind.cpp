#include "syllable_kind.h"

namespace renzoku {

SyllableKind KindOfSyllable(std::u16string_view previous_romaji, std::u16string_view romaji) {
  if (previous_romaji.empty()) return SyllableKind::AfterSilence;
  if (romaji == u"n") return SyllableKind::SyllabicN;
  return SyllableKind::NoConsonant;
}

std::u16string_view KindName(SyllableKind kind) {
  switch (kind) {
    case SyllableKind::AfterSilence:
      return u"after silence";
    case SyllableKind::NoConsonant:
      return u"vowel";
    case SyllableKind::SameVowel:
      return u"same vowel";
    case SyllableKind::Plosive:
      return u"plosive";
    case SyllableKind::Fricative:
      return u"fricative";
    case SyllableKind::Affricate:
      return u"affricate";
    case SyllableKind::Nasal:
      return u"nasal";
    case SyllableKind::Liquid:
      return u"liquid";
    case SyllableKind::Glide:
      return u"glide";
    case SyllableKind::SyllabicN:
      return u"n";
  }
  return u"";
}

}  // namespace renzoku
