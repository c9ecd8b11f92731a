// Judges the encoding of arbitrary bytes, handed over whole and a few bytes per read, and
// checks the answer against a plain decoding of every code point: UTF-8 exactly when every
// sequence decodes to a scalar value in its shortest form and a byte beyond ASCII occurs.
// After judging, the source must start over at the first byte, or right after a mark.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/byte_source.h"
#include "text/text_encoding.h"

namespace {

// Decodes each sequence to its code point, then asks whether that was allowed.
bool IsUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<std::uint8_t>(bytes[i]);
    int length = 0;
    std::uint32_t point = 0;
    if (lead < 0x80) {
      length = 1;
      point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      point = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = point << 6 | (next & 0x3F);
    }
    const std::uint32_t shortest = length == 1   ? 0
                                   : length == 2 ? 0x80
                                   : length == 3 ? 0x800
                                                 : 0x10000;
    if (point < shortest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::string Rest(renzoku::ByteSource& source) {
  std::string bytes;
  char buffer[256];
  for (std::size_t count; (count = source.Read(buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, count);
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const auto piece = provider.ConsumeIntegralInRange<std::size_t>(1, 7);
  const std::string bytes = provider.ConsumeRemainingBytesAsString();

  const bool non_ascii = std::any_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
  const bool utf8 = non_ascii && IsUtf8(bytes);
  const bool mark = utf8 && bytes.starts_with(renzoku::kUtf8ByteOrderMark);

  renzoku::MemorySource whole(bytes);
  renzoku::MemorySource pieces(bytes, piece);
  for (renzoku::ByteSource* source :
       {static_cast<renzoku::ByteSource*>(&whole), static_cast<renzoku::ByteSource*>(&pieces)}) {
    const renzoku::TextEncoding encoding = renzoku::JudgeEncoding(*source);
    if ((encoding.charset == renzoku::Charset::Utf8) != utf8) std::abort();
    if (encoding.byte_order_mark != mark) std::abort();
    if (Rest(*source) != std::string_view(bytes).substr(mark ? 3 : 0)) std::abort();
  }
  return 0;
}
