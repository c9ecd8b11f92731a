#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/line_reader.h"

namespace renzoku {

// The syllable table: one entry per line, split at the first "=" into key and value (a
// line without "=" is its own key and value). At a position of a name the first entry from
// the top whose key matches wins. Entries with an empty key would match everywhere
// without moving the scan, so they are left out.
class SyllableTable {
 public:
  struct Entry {
    std::u16string key;
    std::u16string value;
  };

  static SyllableTable Read(LineReader& lines);
  void Add(std::u16string_view line);

  // The first entry whose key equals `text` from `position` on, or nullptr. The key must
  // fit in `text` as a whole.
  const Entry* Match(std::u16string_view text, std::size_t position) const;

  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  // The indices of the entries that start with the same code unit, in table order, so that
  // a lookup never walks the whole table.
  std::vector<std::vector<std::uint32_t>> chains_;
  // For each code unit, 1 + the number of its chain (0: no key starts with it), in pages of
  // 256 units made only where a key starts: a lookup happens at every position of every
  // name, so it is two array reads, and a small table stays small to make.
  using ChainPage = std::array<std::uint32_t, 256>;
  std::array<std::unique_ptr<ChainPage>, 256> chain_pages_;
};

}  // namespace renzoku
