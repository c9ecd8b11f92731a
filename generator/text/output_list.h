#pragma once

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/line_sink.h"

namespace renzoku {

// The ordered list of lines a run produces. A bank of a million lines gives millions of
// alias lines, so the text is packed into large blocks instead of one allocation per line,
// and blocks never move: growing the list never copies what is already there.
class OutputList final : public LineSink {
 public:
  using value_type = std::u16string_view;
  using const_iterator = std::deque<std::u16string_view>::const_iterator;

  OutputList() = default;
  OutputList(std::initializer_list<std::u16string_view> lines);
  OutputList(const OutputList& other);
  OutputList& operator=(const OutputList& other);
  OutputList(OutputList&&) noexcept = default;
  OutputList& operator=(OutputList&&) noexcept = default;

  void Add(std::u16string_view line) override;
  void clear();

  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  std::u16string_view operator[](std::size_t index) const { return lines_[index]; }
  const_iterator begin() const { return lines_.begin(); }
  const_iterator end() const { return lines_.end(); }

  friend bool operator==(const OutputList& a, const OutputList& b);

 private:
  std::vector<std::unique_ptr<char16_t[]>> blocks_;
  std::size_t block_used_ = 0;
  std::size_t block_size_ = 0;
  std::deque<std::u16string_view> lines_;
};

}  // namespace renzoku
