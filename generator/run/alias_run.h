#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "aliases/alias_naming.h"
#include "aliases/name_syllables.h"
#include "aliases/romaji_syllables.h"
#include "aliases/run_settings.h"
#include "aliases/syllable_table.h"
#include "listening/bank_doubt.h"
#include "listening/recording_report.h"
#include "listening/syllable_locator.h"
#include "text/line_reader.h"
#include "text/line_sink.h"
#include "text/output_list.h"
#include "text/text_encoding.h"

namespace renzoku {

// A line of a sample not yet set up holds this marker: file name, "=", and six empty fields.
inline constexpr std::u16string_view kUnconfiguredMarker = u".wav=,,,,,";

// The table name looked up in the current directory.
inline constexpr std::u16string_view kDefaultTableName = u"tableroma.txt";

// What listening found in one configuration file; all zero when the run did not listen.
struct ListeningSummary {
  std::size_t aliases = 0;  // aliases of syllables (endings not counted)
  std::size_t heard = 0;    // of those, heard clearly in their recording
  // the rest: heard without a clear onset, or in a recording that could not be read; they
  // stay where the followed tempo (or the typed one) puts them
  std::size_t unclear = 0;
  // aliases whose place listening is not sure of (those not heard at all included, and
  // the file's least sure tenth, BankDoubt): the ones to check by ear
  std::size_t doubtful = 0;
  std::size_t recordings_missing = 0;     // named by a line, but no such .wav
  std::size_t recordings_unreadable = 0;  // there, but damaged or in a form renzoku cannot read
};

// The tokens of one recording's romaji name that the table does not know, as the name
// spells them ("la", a breath "h").
struct UnknownTokens {
  std::u16string recording;  // the name as its line spells it, ".wav" included
  std::vector<std::u16string> tokens;

  bool operator==(const UnknownTokens&) const = default;
};

// Each token of `names` once, in the order first met: what a summary line lists.
std::vector<std::u16string> DistinctTokens(const std::vector<UnknownTokens>& names);

// What a run reads beside the configuration when it scans the first name: the table, and
// the maker's choices of kana for romaji names (RomajiSyllables), none when there are none.
struct SyllableFiles {
  // Not explicit: a table alone is files without choices.
  SyllableFiles(SyllableTable table_read, std::vector<std::u16string> choices = {})
      : table(std::move(table_read)), romaji_choices(std::move(choices)) {}

  SyllableTable table;
  std::vector<std::u16string> romaji_choices;
};

// How a generator listens. Without a locator it writes the typed tempo, as it always did.
struct Listening {
  SyllableLocator* locator = nullptr;
  // Move each alias onto its syllable as heard; otherwise the aliases stay on the typed
  // tempo and listening only informs the observer.
  bool move_aliases = false;
  // Told about each recording set up (the review page).
  RecordingObserver* observer = nullptr;
};

// Expands the unconfigured lines of one configuration file into alias lines, copying every
// other line. The table is asked for at most once, when the first unconfigured line with
// a non-empty name is scanned; the names joined by "_" (UnderscoreJoinedNames,
// run/underscore_names.h) at most once, when the first romaji name joined by "-" is, to tell a
// glottal take from a bank that joins every name so. Without that loader no take is glottal.
class AliasGenerator {
 public:
  using TableLoader = std::function<SyllableFiles()>;
  using UnderscoreNamesLoader = std::function<std::unordered_set<std::u16string>()>;

  AliasGenerator(const AliasParameters& parameters, TableLoader load_table, LineSink& output,
                 AliasOptions options = {}, Listening listening = {},
                 UnderscoreNamesLoader load_underscore_names = {});
  // The twin search below points back to the generator.
  AliasGenerator(const AliasGenerator&) = delete;
  AliasGenerator& operator=(const AliasGenerator&) = delete;

  // Reads every line and hands the result to the output, in order. `recording_done` is
  // called after each unconfigured line.
  void ProcessConfiguration(LineReader& configuration,
                            const std::function<void()>& recording_done = {});

  const ListeningSummary& listening_summary() const { return summary_; }
  // One for each name that held tokens the table does not know, in the file's order.
  const std::vector<UnknownTokens>& unknown_tokens() const { return unknown_tokens_; }
  // The names of the unconfigured lines that spelled no syllable, so gave no line at all,
  // in the file's order (".wav" for a line with no name before it).
  const std::vector<std::u16string>& names_without_syllables() const {
    return names_without_syllables_;
  }

 private:
  // One beat the name spells, and the offset the typed tempo gives it.
  struct Syllable {
    const SyllableTable::Entry* entry;
    std::int32_t offset;
    bool alias;    // false for a beat without an alias (NameBeat)
    bool glottal;  // sung after a glottal stop (NameBeat)
    bool rest;     // a rest's beat (NameBeat)
  };

  // Whether syllable `index` is followed by a rest and then by another syllable: it ends
  // there, and gets an ending of its own (the last syllable's comes after all).
  bool EndsBeforeARest(std::size_t index) const;
  // Without listening, as each syllable comes: the ending of the syllable before it, when
  // a rest stands between them.
  void AddRestEnding(std::u16string_view prefix);

  // Replaces an unconfigured line by one alias line per syllable recognised in its name.
  void ExpandUnconfiguredLine(const std::u16string& line);
  // Moves the offsets of `syllables_` (and the ending's) to where the locator heard them, and
  // tells the observer; `prefix` is the line up to its first "=".
  void Listen(std::u16string_view prefix, std::int32_t ending_offset);
  // Writes the line of one alias, context and syllable (after `mark`, the glottal stop or
  // nothing), unless it is a repeat to drop. Gives whether it was written.
  bool AddAliasLine(std::u16string_view prefix, std::u16string_view context,
                    std::u16string_view mark, std::u16string_view syllable, std::int32_t offset);
  // The alias line of the syllable `syllables_[index]` and, with sound_alike, the line of
  // its sound-alike kana; calls `written` after each line written.
  template <typename Written>
  void AddSyllableLines(std::u16string_view prefix, std::size_t index, std::int32_t offset,
                        Written&& written);
  // The syllable before `syllables_[index]` that gives the context of its alias: none at
  // the start, nor after a beat without an alias.
  const SyllableTable::Entry* Before(std::size_t index) const;
  // The last syllable with an alias, or nullptr.
  const SyllableTable::Entry* LastSyllable() const;
  void LoadTable();

  const AliasParameters& parameters_;
  TableLoader load_table_;
  bool table_loaded_ = false;
  SyllableTable table_;
  RomajiSyllables romaji_;
  UnderscoreNamesLoader load_underscore_names_;
  std::optional<std::unordered_set<std::u16string>> underscore_names_;
  UnderscoreTwin has_underscore_twin_;
  LineSink& output_;
  AliasOptions options_;
  Listening listening_;
  AliasRegister aliases_;
  ListeningSummary summary_;
  BankDoubt bank_doubt_;
  // Reused from line to line, so that a run allocates almost nothing per line.
  std::u16string line_;
  std::u16string alias_line_;
  NameSyllables name_;
  std::vector<Syllable> syllables_;
  std::vector<UnknownTokens> unknown_tokens_;
  std::vector<std::u16string> names_without_syllables_;
  std::vector<ExpectedSyllable> expected_;
  RecordingReport report_;
};

// What a run reports back.
struct RunSummary {
  TextEncoding encoding = {};  // the configuration's, and its result's
  bool listened = false;
  ListeningSummary listening;
  // Each name that held tokens the table does not know, with them; how many is its size.
  std::vector<UnknownTokens> unknown_tokens;
  // The names whose lines spelled no syllable and were left out, in the file's order.
  std::vector<std::u16string> names_without_syllables;
};

// Told how many recordings have been set up so far, after each one, for a progress line.
using ProgressReport = std::function<void(std::size_t recordings_done)>;

// Reads the configuration file and hands its result lines to `output`; writes no result.
// The table is read from `table_path` (relative to the current directory) when needed.
// With options.review the review page is written all the same (it is then the only file).
RunSummary GenerateLines(const std::u16string& configuration_path,
                         const AliasParameters& parameters, const std::u16string& table_path,
                         LineSink& output, const RunOptions& options = {},
                         const ProgressReport& progress = {});

// The path of the result of a configuration file: the same path with "edit" appended.
std::u16string ResultPath(const std::u16string& configuration_path);

// The path of the review page of a configuration file: its result's path with ".html".
std::u16string ReviewPath(const std::u16string& configuration_path);

// One run of the "Alias" button: the lines are kept in `output` (emptied first), then
// written to ResultPath(configuration_path).
RunSummary RunAliasGeneration(const std::u16string& configuration_path,
                              const AliasParameters& parameters, const std::u16string& table_path,
                              OutputList& output, const RunOptions& options = {},
                              const ProgressReport& progress = {});

// The same run without keeping the lines: they go straight to the result file, so a bank
// of any size needs little memory. The result file is the same byte for byte.
RunSummary RunAliasGeneration(const std::u16string& configuration_path,
                              const AliasParameters& parameters, const std::u16string& table_path,
                              const RunOptions& options = {}, const ProgressReport& progress = {});

}  // namespace renzoku
