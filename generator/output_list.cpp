/*
 * Stores the text of many lines in a few large blocks, with each entry pointing into one. Blocks
 * are never resized, so entries stay valid as lines are added.
 */
#include "output_list.h"

#include <algorithm>
#include <cstring>

namespace renzoku {
namespace {

constexpr std::size_t kBlockUnits = std::size_t{1} << 20;

}  // namespace

OutputList::OutputList(std::initializer_list<std::u16string_view> lines) {
  for (const auto line : lines) push_back(line);
}

OutputList::OutputList(const OutputList& other) {
  for (const auto line : other) push_back(line);
}

OutputList& OutputList::operator=(const OutputList& other) {
  // On self-assignment, clear() would free the very text about to be copied.
  if (this != &other) {
    clear();
    for (const auto line : other) push_back(line);
  }
  return *this;
}

void OutputList::push_back(std::u16string_view line) {
  // Without this return, an empty first line would pass the size check (0 > 0 is false) and reach
  // blocks_.back() with no block made.
  if (line.empty()) {
    lines_.emplace_back();
    return;
  }
  if (line.size() > block_size_ - block_used_) {
    // A line longer than a block gets a block of its own size.
    block_size_ = std::max(kBlockUnits, line.size());
    blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(block_size_));
    block_used_ = 0;
  }
  char16_t* const start = blocks_.back().get() + block_used_;
  std::memcpy(start, line.data(), line.size() * sizeof(char16_t));
  block_used_ += line.size();
  lines_.emplace_back(start, line.size());
}

void OutputList::clear() {
  lines_.clear();
  blocks_.clear();
  block_used_ = block_size_ = 0;
}

bool operator==(const OutputList& a, const OutputList& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace renzoku
