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

AliasGenerator::AliasGenerator(const AliasParameters& parameters, TableLoader load_table,
                               LineSink& output)
    : parameters_(parameters), load_table_(std::move(load_table)), output_(output) {}

void AliasGenerator::ProcessConfiguration(LineReader& configuration) {
  while (configuration.Next(line_)) {
    if (line_.find(kUnconfiguredMarker) == std::u16string::npos) {
      output_.Add(line_);
    } else {
      ExpandUnconfiguredLine(line_);
    }
  }
}

void AliasGenerator::ExpandUnconfiguredLine(const std::u16string& line) {
  // The start offset is read before the name is scanned, so a bad one fails even on a
  // line that yields nothing.
  std::int32_t offset = ParseInteger(parameters_.start_offset);
  // The prefix runs to the first "=", which may stand inside the file name.
  const std::u16string_view prefix(line.data(), line.find(u'=') + 1);
  const std::size_t marker = line.find(kUnconfiguredMarker);
  // What stands before the space: "-" for a recording's first alias, then the last
  // character of the key matched before.
  std::u16string_view previous_character = u"-";
  for (std::size_t position = 0; position < marker;) {
    // A key may run on into the marker: only the start of a match must lie in the name.
    const SyllableTable::Entry* entry = Table().Match(line, position);
    if (entry == nullptr) {
      ++position;
      continue;
    }
    AddAliasLine(prefix, previous_character, entry->value, offset);
    previous_character = std::u16string_view(entry->key).substr(entry->key.size() - 1);
    // The increment is read after each alias line, so a bad one fails right after the
    // first. Offsets wrap around like 32-bit two's-complement numbers.
    const auto step = static_cast<std::uint32_t>(ParseInteger(parameters_.offset_increment));
    offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(offset) + step);
    position += entry->key.size();
  }
}

void AliasGenerator::AddAliasLine(std::u16string_view prefix,
                                  std::u16string_view previous_character,
                                  std::u16string_view table_value, std::int32_t offset) {
  alias_line_.assign(prefix);
  alias_line_ += previous_character;
  alias_line_ += u' ';
  alias_line_ += table_value;
  alias_line_ += u',';
  AppendDecimal(alias_line_, offset);
  for (const std::u16string* text : {&parameters_.consonant, &parameters_.cutoff,
                                     &parameters_.preutterance, &parameters_.overlap}) {
    alias_line_ += u',';
    alias_line_ += *text;
  }
  output_.Add(alias_line_);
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
void GenerateFrom(TextInput& configuration, const AliasParameters& parameters,
                  const std::u16string& table_path, LineSink& output) {
  AliasGenerator generator(
      parameters,
      [&] {
        TextInput table(table_path);
        return SyllableTable::Read(table.lines());
      },
      output);
  generator.ProcessConfiguration(configuration.lines());
}

}  // namespace

TextEncoding GenerateLines(const std::u16string& configuration_path,
                           const AliasParameters& parameters, const std::u16string& table_path,
                           LineSink& output) {
  TextEncoding encoding;
  FailWhenMemoryRunsOut([&] {
    TextInput configuration(configuration_path);
    encoding = configuration.encoding();
    GenerateFrom(configuration, parameters, table_path, output);
  });
  return encoding;
}

std::u16string ResultPath(const std::u16string& configuration_path) {
  return configuration_path + u"edit";
}

void RunAliasGeneration(const std::u16string& configuration_path, const AliasParameters& parameters,
                        const std::u16string& table_path, OutputList& output) {
  output.clear();
  const TextEncoding encoding = GenerateLines(configuration_path, parameters, table_path, output);
  FailWhenMemoryRunsOut([&] {
    ResultWriter writer(ResultPath(configuration_path), encoding);
    for (const auto line : output) writer.Add(line);
    writer.Commit();
  });
}

void RunAliasGeneration(const std::u16string& configuration_path, const AliasParameters& parameters,
                        const std::u16string& table_path) {
  FailWhenMemoryRunsOut([&] {
    TextInput configuration(configuration_path);
    ResultWriter writer(ResultPath(configuration_path), configuration.encoding());
    GenerateFrom(configuration, parameters, table_path, writer);
    writer.Commit();
  });
}

}  // namespace renzoku
