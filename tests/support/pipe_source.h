#pragma once

#include <cstddef>
#include <string_view>

#include "platform/byte_source.h"

namespace renzoku::test {

// Bytes handed over `most_per_read` at a time by a source that cannot tell its size, as a
// pipe: a reader must then find the end by reading to it.
class PipeSource final : public ByteSource {
 public:
  PipeSource(std::string_view bytes, std::size_t most_per_read) : bytes_(bytes, most_per_read) {}
  std::size_t Read(char* buffer, std::size_t size) override { return bytes_.Read(buffer, size); }
  void Rewind() override { bytes_.Rewind(); }

 private:
  MemorySource bytes_;
};

}  // namespace renzoku::test
