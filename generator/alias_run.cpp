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
                               LineSink& output, AliasOptions options)
    : parameters_(parameters),
      load_table_(std::move(load_table)),
      output_(output),
      options_(std::move(options)),
      aliases_(options_.duplicates, options_.suffix) {}

void AliasGenerator::ProcessConfiguration(LineReader& configuration) {
  while (configuration.Next(line_)) {
    if (line_.find(kUnconfiguredMarker) == std::u16string::npos) {
      output_.Add(line_);
      aliases_.NoteCopiedLine(line_);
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
  // The syllable matched before, which names the sound the next alias starts from.
  const SyllableTable::Entry* previous = nullptr;
  for (std::size_t position = 0; position < marker;) {
    // A key may run on into the marker: only the start of a match must lie in the name.
    const SyllableTable::Entry* entry = Table().Match(line, position);
    if (entry == nullptr) {
      ++position;
      continue;
    }
    AddAliasLine(prefix, AliasContext(options_.style, previous),
                 AliasSyllable(options_.style, *entry), offset);
    previous = entry;
    // The increment is read after each alias line, so a bad one fails right after the
    // first. Offsets wrap around like 32-bit two's-complement numbers.
    const auto step = static_cast<std::uint32_t>(ParseInteger(parameters_.offset_increment));
    offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(offset) + step);
    position += entry->key.size();
  }
  if (previous != nullptr && !options_.ending.empty()) {
    AddAliasLine(prefix, AliasContext(options_.style, previous), options_.ending, offset);
  }
}

void AliasGenerator::AddAliasLine(std::u16string_view prefix, std::u16string_view context,
                                  std::u16string_view syllable, std::int32_t offset) {
  alias_line_.assign(prefix);
  alias_line_ += context;
  alias_line_ += u' ';
  alias_line_ += syllable;
  if (!aliases_.Admit(alias_line_, prefix.size())) return;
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
                  const std::u16string& table_path, LineSink& output, const AliasOptions& options) {
  AliasGenerator generator(
      parameters,
      [&] {
        TextInput table(table_path);
        return SyllableTable::Read(table.lines());
      },
      output, options);
  generator.ProcessConfiguration(configuration.lines());
}

}  // namespace

TextEncoding GenerateLines(const std::u16string& configuration_path,
                           const AliasParameters& parameters, const std::u16string& table_path,
                           LineSink& output, const AliasOptions& options) {
  TextEncoding encoding;
  FailWhenMemoryRunsOut([&] {
    TextInput configuration(configuration_path);
    encoding = configuration.encoding();
    GenerateFrom(configuration, parameters, table_path, output, options);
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
                        const std::u16string& table_path, const AliasOptions& options) {
  FailWhenMemoryRunsOut([&] {
    TextInput configuration(configuration_path);
    ResultWriter writer(ResultPath(configuration_path), configuration.encoding());
    GenerateFrom(configuration, parameters, table_path, writer, options);
    writer.Commit();
  });
}

}  // namespace renzoku
