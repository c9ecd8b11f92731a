/*
 * Builds a table from "key=value" lines and finds an entry whose key starts at a given position;
 * an index by first UTF-16 unit narrows the search.
 */
#include "syllable_table.h"

namespace renzoku {

SyllableTable SyllableTable::Read(LineReader& lines) {
  SyllableTable table;
  std::u16string line;
  while (lines.Next(line)) table.Add(line);
  return table;
}

void SyllableTable::Add(std::u16string_view line) {
  const auto equals = line.find(u'=');
  Entry entry;
  if (equals == std::u16string_view::npos) {
    entry.key = entry.value = line;
  } else {
    entry.key = line.substr(0, equals);
    entry.value = line.substr(equals + 1);
  }
  // front() below needs a non-empty key, so an empty line or "=x" adds nothing.
  if (entry.key.empty()) return;
  by_first_unit_[entry.key.front()].push_back(static_cast<std::uint32_t>(entries_.size()));
  entries_.push_back(std::move(entry));
}

const SyllableTable::Entry* SyllableTable::Match(std::u16string_view text,
                                                 std::size_t position) const {
  const auto candidates = by_first_unit_.find(text[position]);
  if (candidates == by_first_unit_.end()) return nullptr;
  const auto rest = text.substr(position);
  // The earliest line wins, not the longest key: with "a" before "ab", the text "abc" gives "a".
  for (const std::uint32_t index : candidates->second) {
    const Entry& entry = entries_[index];
    if (rest.starts_with(entry.key)) return &entry;
  }
  return nullptr;
}

}  // namespace renzoku
