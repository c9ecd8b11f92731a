#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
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
  // All the bytes from the first to the last, when the source knows (a file on disk does,
  // a pipe does not): a reader may size its memory by it, never by what the bytes claim.
  virtual std::optional<std::uint64_t> Size() const { return std::nullopt; }
};

// Bytes in memory; `most_per_read` hands them over a few at a time, as a pipe or a slow disk
// may, so that tests and fuzzers see what happens at the edges of a read.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes,
                        std::size_t most_per_read = std::numeric_limits<std::size_t>::max())
      : bytes_(bytes), rest_(bytes), most_per_read_(most_per_read) {}
  std::size_t Read(char* buffer, std::size_t size) override;
  void Rewind() override { rest_ = bytes_; }
  std::optional<std::uint64_t> Size() const override { return bytes_.size(); }

 private:
  std::string_view bytes_;
  std::string_view rest_;
  std::size_t most_per_read_;
};

}  // namespace renzoku
