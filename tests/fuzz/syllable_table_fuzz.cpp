// Reads arbitrary bytes as a syllable table and looks up every position of an arbitrary
// name. The table's index must give exactly what a walk from the top of the table gives:
// the first entry whose key starts at that position.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "aliases/syllable_table.h"
#include "platform/byte_source.h"
#include "platform/platform.h"
#include "text/line_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  // The table comes first, ended by a backslash and one more byte; the name is the rest.
  const std::string table_bytes = provider.ConsumeRandomLengthString();
  const std::string name_bytes = provider.ConsumeRemainingBytesAsString();

  // One code page for the whole fuzzing process: it only caches the conversion of each
  // unit, and a fresh one per input would spend most of the time filling that cache.
  static renzoku::platform::CodePage code_page;
  renzoku::MemorySource source(table_bytes);
  renzoku::LineReader lines(source, code_page);
  const auto table = renzoku::SyllableTable::Read(lines);
  std::u16string name;
  code_page.Decode(name_bytes, name);

  for (const auto& entry : table.entries()) {
    if (entry.key.empty()) std::abort();
  }
  for (std::size_t position = 0; position < name.size(); ++position) {
    const auto rest = std::u16string_view(name).substr(position);
    const renzoku::SyllableTable::Entry* first = nullptr;
    for (const auto& entry : table.entries()) {
      if (rest.starts_with(entry.key)) {
        first = &entry;
        break;
      }
    }
    if (table.Match(name, position) != first) std::abort();
  }
  return 0;
}
