#pragma once

#include <cstdint>
#include <string_view>

#include "platform/byte_source.h"
#include "platform/charset.h"

namespace renzoku {

// How one input file is stored, and so how its result is written back.
struct TextEncoding {
  Charset charset = Charset::AnsiCodePage;
  // A UTF-8 file that began with EF BB BF: the mark is no part of the first line, and the
  // result begins with it again.
  bool byte_order_mark = false;

  friend bool operator==(const TextEncoding&, const TextEncoding&) = default;
};

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Strict UTF-8 as Unicode defines it: no overlong forms, no surrogates, nothing above
// U+10FFFF, no sequence cut short. Fed piece by piece, so that a file of any size is
// checked in one pass without being held. Written by hand: it is a few lines, and neither
// iconv nor MultiByteToWideChar says plainly whether they would have accepted all of it.
class Utf8Check {
 public:
  void Feed(std::string_view bytes);
  // Every byte so far belongs to a valid sequence (the last one may still be open).
  bool valid() const { return valid_; }
  // Valid, with no sequence left open: the whole input is UTF-8.
  bool complete() const { return valid_ && pending_ == 0; }
  bool saw_non_ascii() const { return saw_non_ascii_; }

 private:
  bool valid_ = true;
  bool saw_non_ascii_ = false;
  int pending_ = 0;  // continuation bytes still expected
  std::uint8_t low_ = 0x80;
  std::uint8_t high_ = 0xBF;
};

// Decides how a file is read, from all of its bytes: UTF-8 when it is valid UTF-8 throughout
// (after an optional byte-order mark) and holds at least one byte beyond ASCII; the ANSI
// code page otherwise, exactly as files were always read, so that a code page 932 bank, or
// a file that only starts out as UTF-8, reads as it always did. Reading stops at the first
// byte that is not UTF-8, which for a code page 932 file comes with its first kana. The
// source is then rewound, past the mark when it is UTF-8 with one.
TextEncoding JudgeEncoding(ByteSource& source);

}  // namespace renzoku
