#pragma once

#include <cstddef>
#include <string_view>

namespace renzoku {

// Where the bytes of a text file come from: a file on disk, or memory in tests and fuzzing.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills up to `size` bytes; returns 0 only at the end.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // Starts over at the first byte: a file's encoding is judged from all of its bytes
  // before its first line is read, without opening its path a second time.
  virtual void Rewind() = 0;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes), rest_(bytes) {}
  std::size_t Read(char* buffer, std::size_t size) override;
  void Rewind() override { rest_ = bytes_; }

 private:
  std::string_view bytes_;
  std::string_view rest_;
};

}  // namespace renzoku
