#pragma once

#include <string_view>

namespace renzoku {

// Where the lines of a run go, in order: a list kept in memory, or the result file.
class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void Add(std::u16string_view line) = 0;
};

}  // namespace renzoku
