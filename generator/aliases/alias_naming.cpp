#include "aliases/alias_naming.h"

namespace renzoku {

std::u16string_view EndingVowel(std::u16string_view romaji) {
  if (romaji.empty()) return {};
  const std::u16string_view last = romaji.substr(romaji.size() - 1);
  return std::u16string_view(u"aiueon").find(last) == std::u16string_view::npos
             ? std::u16string_view()
             : last;
}

void AliasRegister::NoteCopiedLine(std::u16string_view line) {
  if (duplicates_ == Duplicates::Keep) return;
  const std::size_t equals = line.find(u'=');
  if (equals == std::u16string_view::npos) return;
  const std::u16string_view fields = line.substr(equals + 1);
  held_.emplace(fields.substr(0, fields.find(u',')));
}

bool AliasRegister::AdmitOnce(std::u16string& line, std::size_t alias_start) {
  const std::u16string_view alias = std::u16string_view(line).substr(alias_start);
  candidate_.assign(alias);
  candidate_ += suffix_;
  if (held_.insert(candidate_).second) {
    line += suffix_;
    return true;
  }
  if (duplicates_ == Duplicates::Drop) return false;
  // The number goes before the suffix: UTAU appends a pitch's suffix to the alias a note
  // asks for, so "a か2" must read "a か2A3" to be found in that pitch.
  unsigned& number = next_number_.try_emplace(std::u16string(alias), 2).first->second;
  for (;; ++number) {
    const std::string digits = std::to_string(number);
    candidate_.assign(alias);
    candidate_.append(digits.begin(), digits.end());
    candidate_ += suffix_;
    if (held_.insert(candidate_).second) break;
  }
  ++number;
  line.resize(alias_start);
  line += candidate_;
  return true;
}

}  // namespace renzoku
