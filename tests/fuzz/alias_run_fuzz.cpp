// A whole run in memory: six arbitrary parameter texts, arbitrary table bytes and
// arbitrary configuration bytes go through the generator exactly as a run from files does
// (the table read through LineReader when first needed), and the output list is encoded
// as the result file would be. Only the integer failure may end such a run; the table is
// read at most once; and the result, read back, has one line per line of the output list.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "alias_run.h"
#include "byte_source.h"
#include "failure.h"
#include "line_reader.h"
#include "platform.h"
#include "syllable_table.h"

namespace {

using renzoku::platform::CodePage;

bool EndsLines(const std::u16string& text) {
  return text.find_first_of(u"\r\n\x1a") != std::u16string::npos;
}

std::size_t LinesReadBack(const std::string& bytes, CodePage& code_page) {
  renzoku::MemorySource source(bytes);
  renzoku::LineReader reader(source, code_page);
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

  // One code page for the whole fuzzing process: it only caches the conversion of each
  // unit, and a fresh one per input would spend most of the time filling that cache.
  static CodePage code_page;
  int table_reads = 0;
  const auto load_table = [&] {
    ++table_reads;
    renzoku::MemorySource source(table_bytes);
    renzoku::LineReader lines(source, code_page);
    return renzoku::SyllableTable::Read(lines);
  };
  renzoku::MemorySource configuration_source(configuration_bytes);
  renzoku::LineReader configuration(configuration_source, code_page);
  renzoku::OutputList output;
  renzoku::AliasGenerator generator(parameters, load_table, output);
  try {
    generator.ProcessConfiguration(configuration);
  } catch (const renzoku::Failure& failure) {
    if (!failure.message().ends_with(u"'' is not a valid integer value")) std::abort();
    return 0;
  }
  if (table_reads > 1) std::abort();

  std::string bytes;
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
  if (!texts_break_lines && LinesReadBack(bytes, code_page) != output.size()) std::abort();
  return 0;
}
