#include "text/text_encoding.h"

#include <string>
#include <vector>

namespace renzoku {
namespace {

constexpr std::size_t kCheckBufferSize = 1 << 16;

void SkipBytes(ByteSource& source, std::size_t count) {
  char skipped[8];
  while (count > 0) {
    const std::size_t read = source.Read(skipped, count);
    if (read == 0) return;
    count -= read;
  }
}

}  // namespace

void Utf8Check::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    if (!valid_) return;
    const auto byte = static_cast<std::uint8_t>(c);
    if (pending_ > 0) {
      if (byte < low_ || byte > high_) {
        valid_ = false;
        return;
      }
      --pending_;
      low_ = 0x80;
      high_ = 0xBF;
      continue;
    }
    if (byte < 0x80) continue;
    saw_non_ascii_ = true;
    // The lead byte fixes how many bytes follow, and the range of the first of them
    // shuts out overlong forms (E0, F0), surrogates (ED) and code points past U+10FFFF (F4).
    if (byte >= 0xC2 && byte <= 0xDF) {
      pending_ = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      pending_ = 2;
      if (byte == 0xE0) low_ = 0xA0;
      if (byte == 0xED) high_ = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      pending_ = 3;
      if (byte == 0xF0) low_ = 0x90;
      if (byte == 0xF4) high_ = 0x8F;
    } else {
      valid_ = false;
    }
  }
}

TextEncoding JudgeEncoding(ByteSource& source) {
  std::vector<char> buffer(kCheckBufferSize);
  Utf8Check check;
  // The first bytes, however few each read gives, to tell a byte-order mark.
  std::string head;
  while (check.valid()) {
    const std::size_t count = source.Read(buffer.data(), buffer.size());
    if (count == 0) break;
    const std::string_view bytes(buffer.data(), count);
    if (head.size() < kUtf8ByteOrderMark.size()) {
      head.append(bytes.substr(0, kUtf8ByteOrderMark.size() - head.size()));
    }
    check.Feed(bytes);
  }
  source.Rewind();
  if (!check.complete() || !check.saw_non_ascii()) return {};
  TextEncoding encoding{.charset = Charset::Utf8};
  encoding.byte_order_mark = head.starts_with(kUtf8ByteOrderMark);
  if (encoding.byte_order_mark) SkipBytes(source, kUtf8ByteOrderMark.size());
  return encoding;
}

}  // namespace renzoku
