/*
 * Builds the table line by line and finds keys by their first code unit: the high byte picks a
 * page, the low byte a chain number, and that chain lists entry indices in table order.
 */
#include "aliases/syllable_table.h"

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
  if (entry.key.empty()) return;
  // あ (U+3042) goes to page 0x30, slot 0x42.
  auto& page = chain_pages_[entry.key.front() >> 8];
  if (!page) page = std::make_unique<ChainPage>();
  std::uint32_t& chain = (*page)[entry.key.front() & 0xFF];
  if (chain == 0) {
    chains_.emplace_back();
    // Taken after the append, so the first chain is stored as 1.
    chain = static_cast<std::uint32_t>(chains_.size());
  }
  // Must come before the push below: the current size is the new entry's index.
  chains_[chain - 1].push_back(static_cast<std::uint32_t>(entries_.size()));
  entries_.push_back(std::move(entry));
}

const SyllableTable::Entry* SyllableTable::Match(std::u16string_view text,
                                                 std::size_t position) const {
  // `position` must be less than the size of `text`.
  const auto& page = chain_pages_[text[position] >> 8];
  if (!page) return nullptr;
  const std::uint32_t chain = (*page)[text[position] & 0xFF];
  if (chain == 0) return nullptr;
  const auto rest = text.substr(position);
  for (const std::uint32_t index : chains_[chain - 1]) {
    const Entry& entry = entries_[index];
    if (rest.starts_with(entry.key)) return &entry;
  }
  return nullptr;
}

}  // namespace renzoku
