#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "alias_naming.h"
#include "line_reader.h"
#include "line_sink.h"
#include "output_list.h"
#include "syllable_table.h"
#include "text_encoding.h"

namespace renzoku {

// The six parameters typed by the user, exactly as typed: two integer texts and four texts
// copied into every alias line.
struct AliasParameters {
  std::u16string start_offset;
  std::u16string offset_increment;
  std::u16string consonant;
  std::u16string cutoff;
  std::u16string preutterance;
  std::u16string overlap;
};

// A line of a sample not yet set up holds this marker: file name, "=", and six empty fields.
inline constexpr std::u16string_view kUnconfiguredMarker = u".wav=,,,,,";

// The table name looked up in the current directory.
inline constexpr std::u16string_view kDefaultTableName = u"tableroma.txt";

// Expands the unconfigured lines of one configuration file into alias lines, copying every
// other line. The table is asked for at most once, when the first unconfigured line with
// a non-empty name is scanned.
class AliasGenerator {
 public:
  using TableLoader = std::function<SyllableTable()>;

  AliasGenerator(const AliasParameters& parameters, TableLoader load_table, LineSink& output,
                 AliasOptions options = {});

  // Reads every line and hands the result to the output, in order.
  void ProcessConfiguration(LineReader& configuration);

 private:
  // Replaces an unconfigured line by one alias line per syllable recognised in its name.
  void ExpandUnconfiguredLine(const std::u16string& line);
  // Writes the line of one alias, context and syllable, unless it is a repeat to drop.
  void AddAliasLine(std::u16string_view prefix, std::u16string_view context,
                    std::u16string_view syllable, std::int32_t offset);
  const SyllableTable& Table();

  const AliasParameters& parameters_;
  TableLoader load_table_;
  bool table_loaded_ = false;
  SyllableTable table_;
  LineSink& output_;
  AliasOptions options_;
  AliasRegister aliases_;
  // Reused from line to line, so that a run allocates almost nothing per line.
  std::u16string line_;
  std::u16string alias_line_;
};

// Reads the configuration file and hands its result lines to `output`; writes nothing.
// The table is read from `table_path` (relative to the current directory) when needed.
// Gives the configuration file's encoding, in which its result is written.
TextEncoding GenerateLines(const std::u16string& configuration_path,
                           const AliasParameters& parameters, const std::u16string& table_path,
                           LineSink& output, const AliasOptions& options = {});

// The path of the result of a configuration file: the same path with "edit" appended.
std::u16string ResultPath(const std::u16string& configuration_path);

// One run of the "Alias" button: the lines are kept in `output` (emptied first), then
// written to ResultPath(configuration_path).
void RunAliasGeneration(const std::u16string& configuration_path, const AliasParameters& parameters,
                        const std::u16string& table_path, OutputList& output);

// The same run without keeping the lines: they go straight to the result file, so a bank
// of any size needs little memory. The result file is the same byte for byte.
void RunAliasGeneration(const std::u16string& configuration_path, const AliasParameters& parameters,
                        const std::u16string& table_path, const AliasOptions& options = {});

}  // namespace renzoku
