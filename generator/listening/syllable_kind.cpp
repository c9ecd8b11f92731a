#include "listening/syllable_kind.h"

namespace renzoku {
namespace {

char16_t Lower(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

bool IsVowel(char16_t c) {
  c = Lower(c);
  return c == u'a' || c == u'i' || c == u'u' || c == u'e' || c == u'o';
}

bool IsRomaji(std::u16string_view value) {
  if (value.empty()) return false;
  for (const char16_t c : value) {
    if (!(Lower(c) >= u'a' && Lower(c) <= u'z')) return false;
  }
  return true;
}

bool StartsWith(std::u16string_view text, std::u16string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (Lower(text[i]) != start[i]) return false;
  }
  return true;
}

bool IsSyllabicN(std::u16string_view romaji) {
  return romaji.size() == 1 && Lower(romaji[0]) == u'n';
}

// The consonant kind from the letters before the vowel. Sung Japanese z is a voiced
// fricative between vowels, which is where a VCV recording has all but its first syllable;
// j, like ch and ts, starts with a closure more often than not, so it is an affricate.
// What matters to the listening is where the vowel starts, and both kinds end in frication.
SyllableKind ConsonantKind(std::u16string_view romaji) {
  if (StartsWith(romaji, u"ts") || StartsWith(romaji, u"ch") || StartsWith(romaji, u"dz") ||
      StartsWith(romaji, u"j")) {
    return SyllableKind::Affricate;
  }
  switch (Lower(romaji[0])) {
    case u'k':
    case u'g':
    case u't':
    case u'd':
    case u'p':
    case u'b':
      return SyllableKind::Plosive;
    case u's':
    case u'z':
    case u'h':
    case u'f':
    case u'v':
      return SyllableKind::Fricative;
    case u'm':
    case u'n':
      return SyllableKind::Nasal;
    case u'r':
    case u'l':
      return SyllableKind::Liquid;
    case u'y':
    case u'w':
      return SyllableKind::Glide;
    default:
      // Any other letter: no kind of its own, so the listening looks for a plain change
      // into the vowel.
      return SyllableKind::NoConsonant;
  }
}

}  // namespace

SyllableKind ConsonantKindOf(std::u16string_view romaji) {
  if (!IsRomaji(romaji)) return SyllableKind::NoConsonant;
  if (IsSyllabicN(romaji)) return SyllableKind::SyllabicN;
  if (romaji.size() == 1 && IsVowel(romaji[0])) return SyllableKind::NoConsonant;
  // An l is held, voiced, before its vowel, as a nasal's murmur is (the Japanese r is a
  // tap, sung out of silence like a stop). After a vowel it is still spelt a liquid.
  if (Lower(romaji[0]) == u'l') return SyllableKind::Nasal;
  return ConsonantKind(romaji);
}

SyllableKind KindOfSyllable(std::u16string_view previous_romaji, std::u16string_view romaji) {
  if (previous_romaji.empty()) return SyllableKind::AfterSilence;
  // A value that is not romaji (a table of kana, say) tells nothing of the consonant: the
  // listening then looks for any change into the next vowel, which every syllable has.
  if (IsRomaji(romaji) && romaji.size() == 1 && IsVowel(romaji[0])) {
    const bool same = IsRomaji(previous_romaji) && !IsSyllabicN(previous_romaji) &&
                      Lower(previous_romaji.back()) == Lower(romaji[0]);
    return same ? SyllableKind::SameVowel : SyllableKind::NoConsonant;
  }
  if (IsRomaji(romaji) && Lower(romaji[0]) == u'l') return SyllableKind::Liquid;
  // ん held on into another ん is the same sound again: a murmur that goes on, with no
  // closure or change to hear between them.
  if (IsRomaji(romaji) && IsSyllabicN(romaji) && IsRomaji(previous_romaji) &&
      IsSyllabicN(previous_romaji)) {
    return SyllableKind::SameVowel;
  }
  return ConsonantKindOf(romaji);
}

Frication FricationOf(std::u16string_view romaji) {
  const SyllableKind kind = ConsonantKindOf(romaji);
  if (kind != SyllableKind::Fricative && kind != SyllableKind::Affricate) return Frication::None;
  switch (Lower(romaji[0])) {
    case u'z':
    case u'j':
    case u'd':
    case u'v':
      return Frication::Voiced;
    case u'h':
      return Frication::Glottal;
    default:
      return Frication::Voiceless;
  }
}

bool IsPalatal(std::u16string_view romaji) {
  return IsRomaji(romaji) && romaji.size() > 2 && Lower(romaji[1]) == u'y' && !IsVowel(romaji[0]) &&
         Lower(romaji[0]) != u'y';
}

bool GlideNearItsVowel(std::u16string_view romaji) {
  if (!IsRomaji(romaji) || romaji.size() != 2) return false;
  const char16_t glide = Lower(romaji[0]), vowel = Lower(romaji[1]);
  if (glide == u'y') return vowel == u'e' || vowel == u'i';
  if (glide == u'w') return vowel == u'o' || vowel == u'u';
  return false;
}

bool IsStopOrFrication(SyllableKind kind) {
  return kind == SyllableKind::Plosive || kind == SyllableKind::Fricative ||
         kind == SyllableKind::Affricate;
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
