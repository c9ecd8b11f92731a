#include "text/output_list.h"

#include <algorithm>
#include <cstring>

namespace renzoku {
namespace {

// Blocks start small, so that a run of a few lines stays cheap, and double up to a size
// where the allocations of a large run are few.
constexpr std::size_t kFirstBlockUnits = std::size_t{1} << 12;
constexpr std::size_t kLargestBlockUnits = std::size_t{1} << 20;

}  // namespace

OutputList::OutputList(std::initializer_list<std::u16string_view> lines) {
  for (const auto line : lines) Add(line);
}

OutputList::OutputList(const OutputList& other) {
  for (const auto line : other) Add(line);
}

OutputList& OutputList::operator=(const OutputList& other) {
  if (this != &other) {
    clear();
    for (const auto line : other) Add(line);
  }
  return *this;
}

void OutputList::Add(std::u16string_view line) {
  if (line.empty()) {
    lines_.emplace_back();
    return;
  }
  if (line.size() > block_size_ - block_used_) {
    // A line longer than a block gets a block of its own size.
    const std::size_t next =
        blocks_.empty() ? kFirstBlockUnits : std::min(2 * block_size_, kLargestBlockUnits);
    block_size_ = std::max(next, line.size());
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
