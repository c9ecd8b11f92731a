// Splits arbitrary bytes into lines and decodes them twice: once handed over whole, and
// once a few bytes per read, as a slow disk or a pipe may deliver them. The lines must not
// depend on where the reads end, and no line may keep a terminator.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_source.h"
#include "platform/platform.h"
#include "text/line_reader.h"

namespace {

std::vector<std::u16string> Lines(renzoku::ByteSource& source,
                                  renzoku::platform::CodePage& code_page) {
  renzoku::LineReader reader(source, code_page);
  std::vector<std::u16string> lines;
  std::u16string line;
  while (reader.Next(line)) lines.push_back(line);
  // The end, once reached, stays the end.
  if (reader.Next(line)) std::abort();
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  // Taken from the end of the input, so a seed file is the text file with one byte added.
  const auto piece = provider.ConsumeIntegralInRange<std::size_t>(1, 7);
  const std::string bytes = provider.ConsumeRemainingBytesAsString();

  // One code page for the whole fuzzing process: it only caches the conversion of each
  // unit, and a fresh one per input would spend most of the time filling that cache.
  static renzoku::platform::CodePage code_page;
  renzoku::MemorySource whole(bytes);
  const auto lines = Lines(whole, code_page);
  renzoku::MemorySource pieces(bytes, piece);
  if (Lines(pieces, code_page) != lines) std::abort();

  if (lines.size() > static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1) {
    std::abort();
  }
  for (const auto& line : lines) {
    if (line.find_first_of(u"\r\n\x1a") != std::u16string::npos) std::abort();
  }
  return 0;
}
