/*
 * Copies out the next bytes, as many as the request, the remainder and most_per_read_ all allow.
 */
#include "platform/byte_source.h"

#include <algorithm>
#include <cstring>

namespace renzoku {

std::size_t MemorySource::Read(char* buffer, std::size_t size) {
  const std::size_t count = std::min({size, rest_.size(), most_per_read_});
  if (count > 0) std::memcpy(buffer, rest_.data(), count);
  rest_.remove_prefix(count);
  return count;
}

}  // namespace renzoku
