// A whole run in memory: six arbitrary parameter texts, arbitrary table bytes and
// arbitrary configuration bytes go through the generator exactly as a run from files does
// (each file's encoding judged on its own, the table read through LineReader when first
// needed), and the output list is encoded as the result file would be, in the encoding of
// the configuration. Only the integer failure may end such a run; the table is read at
// most once; the result, read back, has one line per line of the output list; and the
// result of a UTF-8 configuration is judged UTF-8 again (unless it is all ASCII).

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "aliases/syllable_table.h"
#include "failure.h"
#include "platform/byte_source.h"
#include "platform/platform.h"
#include "run/alias_run.h"
#include "run/underscore_names.h"
#include "text/line_reader.h"
#include "text/text_encoding.h"

namespace {

using renzoku::platform::CodePage;

bool EndsLines(const std::u16string& text) {
  return text.find_first_of(u"\r\n\x1a") != std::u16string::npos;
}

// One code page of each kind for the whole fuzzing process: it only caches the conversion
// of each unit, and a fresh one per input would spend most of the time filling that cache.
CodePage& CodePageFor(renzoku::Charset charset) {
  static CodePage ansi;
  static CodePage utf8(renzoku::Charset::Utf8);
  return charset == renzoku::Charset::Utf8 ? utf8 : ansi;
}

std::size_t LinesReadBack(const std::string& bytes, renzoku::TextEncoding encoding) {
  renzoku::MemorySource source(bytes);
  const bool non_ascii = std::any_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
  const renzoku::TextEncoding judged = renzoku::JudgeEncoding(source);
  // (Only the charset: a line that starts with U+FEFF, first in the result after the lines
  // above it vanished, reads back as a mark.)
  if (encoding.charset == renzoku::Charset::Utf8 && non_ascii &&
      judged.charset != encoding.charset) {
    std::abort();
  }
  renzoku::LineReader reader(source, CodePageFor(judged.charset));
  std::size_t count = 0;
  for (std::u16string line; reader.Next(line);) ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  // Each text, then the table, ends at a backslash followed by one more byte.
  renzoku::AliasParameters parameters;
  for (auto* text : {&parameters.start_offset, &parameters.offset_increment, &parameters.consonant,
                     &parameters.cutoff, &parameters.preutterance, &parameters.overlap}) {
    *text = renzoku::platform::FromUtf8(provider.ConsumeRandomLengthString(64));
  }
  const std::string table_bytes = provider.ConsumeRandomLengthString();
  const std::string configuration_bytes = provider.ConsumeRemainingBytesAsString();

  int table_reads = 0;
  const auto load_table = [&] {
    ++table_reads;
    renzoku::MemorySource source(table_bytes);
    const renzoku::TextEncoding encoding = renzoku::JudgeEncoding(source);
    renzoku::LineReader lines(source, CodePageFor(encoding.charset));
    return renzoku::SyllableTable::Read(lines);
  };
  renzoku::MemorySource configuration_source(configuration_bytes);
  const renzoku::TextEncoding encoding = renzoku::JudgeEncoding(configuration_source);
  CodePage& code_page = CodePageFor(encoding.charset);
  renzoku::LineReader configuration(configuration_source, code_page);
  renzoku::OutputList output;
  // The names joined by "_", read again from the same bytes as a run reads its file again.
  int name_reads = 0;
  const auto load_underscore_names = [&] {
    ++name_reads;
    renzoku::MemorySource again(configuration_bytes);
    renzoku::JudgeEncoding(again);
    renzoku::LineReader lines(again, code_page);
    return renzoku::UnderscoreJoinedNames(lines);
  };
  renzoku::AliasGenerator generator(parameters, load_table, output, {}, {}, load_underscore_names);
  try {
    generator.ProcessConfiguration(configuration);
  } catch (const renzoku::Failure& failure) {
    if (!failure.message().ends_with(u"'' is not a valid integer value")) std::abort();
    return 0;
  }
  if (table_reads > 1 || name_reads > 1) std::abort();

  std::string bytes(encoding.byte_order_mark ? renzoku::kUtf8ByteOrderMark : "");
  std::u16string chunk;
  for (const auto& line : output) {
    chunk = line;
    chunk += u"\r\n";
    code_page.Encode(chunk, bytes);
  }
  // Typed texts may hold line breaks of their own; every other line reads back as one.
  const bool texts_break_lines = EndsLines(parameters.consonant) || EndsLines(parameters.cutoff) ||
                                 EndsLines(parameters.preutterance) ||
                                 EndsLines(parameters.overlap);
  if (!texts_break_lines && LinesReadBack(bytes, encoding) != output.size()) std::abort();
  return 0;
}
