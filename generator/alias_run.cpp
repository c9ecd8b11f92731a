#include "alias_run.h"

#include <charconv>
#include <new>

#include "integer_text.h"
#include "messages.h"
#include "platform.h"
#include "result_writer.h"
#include "text_input.h"

namespace renzoku {
namespace {

void AppendDecimal(std::u16string& text, std::int32_t value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}

// A file far beyond any bank, such as a line of hundreds of megabytes where the memory of
// a process is limited, can exhaust memory. The run then fails like any other run, with a
// message and nothing written, instead of ending the program.
template <typename Steps>
void FailWhenMemoryRunsOut(Steps&& steps) {
  try {
    steps();
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryFailure();
  }
}

}  // namespace

AliasGenerator::AliasGenerator(const AliasParameters& texts, TableLoader load_table,
                               LineSink& output)
    : texts_(texts), load_table_(std::move(load_table)), output_(output) {}

void AliasGenerator::ProcessConfiguration(LineReader& config) {
  while (config.Next(CurrentLine)) {
    PreviousChar = u"-";
    if (CurrentLine.find(kUnconfiguredMarker) == std::u16string::npos) {
      output_.Add(CurrentLine);
    } else {
      GenerateAliases();
    }
  }
}

void AliasGenerator::GenerateAliases() {
  // The start offset is read before the name is scanned, so a bad one fails even on a
  // line that yields nothing.
  CurrentOffset = ParseInteger(texts_.start_offset);
  const std::size_t marker = CurrentLine.find(kUnconfiguredMarker);
  for (std::size_t position = 0; position < marker;) {
    // A key may run on into the marker: only the start of a match must lie in the name.
    const SyllableTable::Entry* entry = Table().Match(CurrentLine, position);
    if (entry == nullptr) {
      ++position;
      continue;
    }
    TableKey = entry->key;
    TableValue = entry->value;
    AddAliasLine();
    position += TableKey.size();
  }
}

void AliasGenerator::AddAliasLine() {
  const std::size_t prefix_length = CurrentLine.find(u'=') + 1;
  alias_line_.clear();
  alias_line_.append(CurrentLine.data(), prefix_length);
  alias_line_ += PreviousChar;
  alias_line_ += u' ';
  alias_line_ += TableValue;
  alias_line_ += u',';
  AppendDecimal(alias_line_, CurrentOffset);
  for (const std::u16string* text :
       {&texts_.consonant, &texts_.cutoff, &texts_.preutterance, &texts_.overlap}) {
    alias_line_ += u',';
    alias_line_ += *text;
  }
  output_.Add(alias_line_);

  PreviousChar.assign(1, TableKey.back());
  // Offsets wrap around like 32-bit two's-complement numbers.
  const auto step = static_cast<std::uint32_t>(ParseInteger(texts_.offset_increment));
  CurrentOffset = static_cast<std::int32_t>(static_cast<std::uint32_t>(CurrentOffset) + step);
}

const SyllableTable& AliasGenerator::Table() {
  if (!table_loaded_) {
    table_ = load_table_();
    table_loaded_ = true;
  }
  return table_;
}

namespace {

// The table is judged on its own: a UTF-8 table serves a code page 932 bank and the other
// way round.
void GenerateFrom(TextInput& config, const AliasParameters& texts, const std::u16string& table_path,
                  LineSink& output) {
  AliasGenerator generator(
      texts,
      [&] {
        TextInput table(table_path);
        return SyllableTable::Read(table.lines());
      },
      output);
  generator.ProcessConfiguration(config.lines());
}

}  // namespace

TextEncoding GenerateLines(const std::u16string& config_path, const AliasParameters& texts,
                           const std::u16string& table_path, LineSink& output) {
  TextEncoding encoding;
  FailWhenMemoryRunsOut([&] {
    TextInput config(config_path);
    encoding = config.encoding();
    GenerateFrom(config, texts, table_path, output);
  });
  return encoding;
}

std::u16string ResultPath(const std::u16string& config_path) {
  return config_path + u"edit";
}

void RunAliasGeneration(const std::u16string& config_path, const AliasParameters& texts,
                        const std::u16string& table_path, OutputList& output) {
  output.clear();
  const TextEncoding encoding = GenerateLines(config_path, texts, table_path, output);
  FailWhenMemoryRunsOut([&] {
    ResultWriter writer(ResultPath(config_path), encoding);
    for (const auto line : output) writer.Add(line);
    writer.Commit();
  });
}

void RunAliasGeneration(const std::u16string& config_path, const AliasParameters& texts,
                        const std::u16string& table_path) {
  FailWhenMemoryRunsOut([&] {
    TextInput config(config_path);
    ResultWriter writer(ResultPath(config_path), config.encoding());
    GenerateFrom(config, texts, table_path, writer);
    writer.Commit();
  });
}

}  // namespace renzoku
