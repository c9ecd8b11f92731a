// How a file's encoding is judged from its bytes, before its first line is read.

#include "text/text_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/byte_source.h"

namespace renzoku {
namespace {

// Reads from wherever the source stands until Read returns 0, so called after JudgeEncoding it
// shows the position that was left for the first line.
std::string Rest(ByteSource& source) {
  std::string bytes;
  char buffer[4096];
  for (std::size_t count; (count = source.Read(buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, count);
  }
  return bytes;
}

constexpr TextEncoding kAnsi{};
constexpr TextEncoding kUtf8{.charset = Charset::Utf8};
constexpr TextEncoding kUtf8WithMark{.charset = Charset::Utf8, .byte_order_mark = true};

// Must stay above kCases: both are initialized at run time in order of definition, and kCases
// builds strings from this one.
const std::string kMegabyteOfAscii(1 << 20, 'a');

struct Case {
  const char* name;
  std::string bytes;
  TextEncoding encoding;
};

// UTF-8 needs a mark or at least one multibyte sequence, and no malformed byte anywhere; otherwise
// the code page is kept. The edges are exact: F4 8F BF BF is U+10FFFF and passes, F4 90 80 80
// would be U+110000 and fails; ED 9F BF is U+D7FF and passes, ED A0 80 would be the surrogate
// U+D800 and fails.
const Case kCases[] = {
    {"Empty", "", kAnsi},
    {"AsciiOnlyStaysInTheCodePage", "_a.wav=,,,,,\r\n", kAnsi},
    {"Cp932Kana", "_\x82\xa0\x82\xa9.wav=,,,,,\r\n", kAnsi},
    {"Utf8Kana", "_\xe3\x81\x82\xe3\x81\x8b.wav=,,,,,\r\n", kUtf8},
    {"Utf8KanaWithMark", "\xef\xbb\xbf_\xe3\x81\x82.wav=,,,,,\r\n", kUtf8WithMark},
    {"MarkAndAsciiIsUtf8",
     "\xef\xbb\xbf"
     "a\r\n",
     kUtf8WithMark},
    {"MarkAlone", "\xef\xbb\xbf", kUtf8WithMark},
    {"MarkThenCp932", "\xef\xbb\xbf\x82\xa0\r\n", kAnsi},
    {"MarkNotAtTheStartIsText", "a\xef\xbb\xbf", kUtf8},
    {"NulAndCtrlZAreAscii", std::string("\0\x1a\xe3\x81\x82", 5), kUtf8},
    {"LargestCodePoint", "\xf4\x8f\xbf\xbf", kUtf8},
    {"LastBeforeSurrogates", "\xed\x9f\xbf", kUtf8},
    {"FirstAfterSurrogates", "\xee\x80\x80", kUtf8},
    {"OverlongTwoBytes", "\xc0\xaf", kAnsi},
    {"OverlongC1", "\xc1\xbf", kAnsi},
    {"OverlongThreeBytes", "\xe0\x9f\xbf", kAnsi},
    {"OverlongFourBytes", "\xf0\x8f\xbf\xbf", kAnsi},
    {"Surrogate", "\xed\xa0\x80", kAnsi},
    {"BeyondU10FFFF", "\xf4\x90\x80\x80", kAnsi},
    {"LeadByteF5", "\xf5\x80\x80\x80", kAnsi},
    {"LoneContinuationByte", "a\x80", kAnsi},
    {"SequenceCutShortByAscii",
     "\xe3\x81"
     "a",
     kAnsi},
    {"SequenceCutShortByTheEnd", "\xe3\x81\x82\xe3\x81", kAnsi},
    {"Utf16WithMark", std::string("\xff\xfe\x42\x30", 4), kAnsi},
    {"Utf8ForAMegabyteThenCp932", "\xe3\x81\x82" + kMegabyteOfAscii + "\x82\xa0", kAnsi},
    {"Utf8ForAMegabyteThenCutShort", "\xe3\x81\x82" + kMegabyteOfAscii + "\xe3", kAnsi},
    {"AMegabyteOfAsciiThenUtf8", kMegabyteOfAscii + "\xe3\x81\x82", kUtf8},
};

TEST(JudgeEncoding, DecidesFromEveryByteAndRewinds) {
  for (const auto& [name, bytes, encoding] : kCases) {
    // E3 81 82 arrives as E3, 81, 82 in pieces of one and as E3 81, 82 in pieces of two, so a
    // sequence must be carried over between reads. 2^30 is larger than any case.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{1} << 30}) {
      SCOPED_TRACE(std::string(name) + ", read " + std::to_string(piece) + " bytes at a time");
      // Pieces of one or two bytes: a few cases are enough to split every sequence.
      if (piece < 3 && bytes.size() > 64) continue;
      MemorySource source(bytes, piece);
      EXPECT_EQ(JudgeEncoding(source), encoding);
      // The first line starts right after the mark, or at the first byte.
      const std::string rest = Rest(source);
      // The mark is three bytes long and is skipped only when the verdict includes it; in
      // MarkThenCp932 it stays in the text. Comparing inside EXPECT_TRUE keeps megabyte strings
      // out of a failure's output.
      EXPECT_TRUE(rest == (encoding.byte_order_mark ? bytes.substr(3) : bytes));
    }
  }
}

TEST(JudgeEncoding, CheckingStopsAtTheFirstByteThatIsNotUtf8) {
  // A code page 932 bank costs one buffer, however large it is.
  const std::string bytes = "\x82\xa0" + std::string(8 << 20, 'a');
  struct CountingSource final : public ByteSource {
    explicit CountingSource(std::string_view bytes) : memory(bytes) {}
    std::size_t Read(char* buffer, std::size_t size) override {
      const std::size_t count = memory.Read(buffer, size);
      read += count;
      return count;
    }
    // The count is not reset here, so bytes read again after a rewind would add to it.
    void Rewind() override { memory.Rewind(); }
    MemorySource memory;
    std::size_t read = 0;
  } source(bytes);
  EXPECT_EQ(JudgeEncoding(source), kAnsi);
  // At most 65536 of the 8388610 bytes may be fetched.
  EXPECT_LE(source.read, std::size_t{1} << 16);
}

}  // namespace
}  // namespace renzoku
