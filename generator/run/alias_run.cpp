#include "run/alias_run.h"

#include <charconv>
#include <cmath>
#include <new>
#include <optional>

#include "aliases/integer_text.h"
#include "listening/recording_listener.h"
#include "messages.h"
#include "platform/platform.h"
#include "review/review_page.h"
#include "run/alias_report.h"
#include "run/result_writer.h"
#include "text/text_input.h"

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
                               LineSink& output, AliasOptions options, Listening listening)
    : parameters_(parameters),
      load_table_(std::move(load_table)),
      output_(output),
      options_(std::move(options)),
      listening_(listening),
      aliases_(options_.duplicates, options_.suffix) {}

void AliasGenerator::ProcessConfiguration(LineReader& configuration,
                                          const std::function<void()>& recording_done) {
  while (configuration.Next(line_)) {
    if (line_.find(kUnconfiguredMarker) == std::u16string::npos) {
      output_.Add(line_);
      aliases_.NoteCopiedLine(line_);
    } else {
      ExpandUnconfiguredLine(line_);
      if (recording_done) recording_done();
    }
  }
}

void AliasGenerator::ExpandUnconfiguredLine(const std::u16string& line) {
  // The start offset is read before the name is scanned, so a bad one fails even on a
  // line that yields nothing.
  std::int32_t offset = ParseInteger(parameters_.start_offset);
  // Listening moves aliases by whole milliseconds of preutterance, so it must be one.
  if (listening_.move_aliases) ParseInteger(parameters_.preutterance);
  const bool listening = listening_.locator != nullptr;
  // The prefix runs to the first "=", which may stand inside the file name.
  const std::u16string_view prefix(line.data(), line.find(u'=') + 1);
  const std::size_t marker = line.find(kUnconfiguredMarker);
  syllables_.clear();
  for (std::size_t position = 0; position < marker;) {
    // A key may run on into the marker: only the start of a match must lie in the name.
    const SyllableTable::Entry* entry = Table().Match(line, position);
    if (entry == nullptr) {
      ++position;
      continue;
    }
    syllables_.push_back({entry, offset});
    // Without listening each alias is written as soon as it is found, before the increment
    // is read; listening needs every syllable of the name first.
    if (!listening) {
      const Syllable* previous =
          syllables_.size() > 1 ? &syllables_[syllables_.size() - 2] : nullptr;
      AddAliasLine(prefix, AliasContext(options_.style, previous ? previous->entry : nullptr),
                   AliasSyllable(options_.style, *entry), offset);
    }
    // The increment is read after each alias line, so a bad one fails right after the
    // first. Offsets wrap around like 32-bit two's-complement numbers.
    const auto step = static_cast<std::uint32_t>(ParseInteger(parameters_.offset_increment));
    offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(offset) + step);
    position += entry->key.size();
  }
  if (listening) {
    Listen(prefix, offset);
    return;
  }
  if (!syllables_.empty() && !options_.ending.empty()) {
    AddAliasLine(prefix, AliasContext(options_.style, syllables_.back().entry), options_.ending,
                 offset);
  }
}

namespace {

std::int32_t WrappedOffset(double note_start_ms, std::int64_t preutterance) {
  const auto offset = static_cast<std::int64_t>(std::llround(note_start_ms)) - preutterance;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(offset));
}

}  // namespace

void AliasGenerator::Listen(std::u16string_view prefix, std::int32_t ending_offset) {
  const double preutterance = LeadingNumber(parameters_.preutterance);
  const auto whole_preutterance = static_cast<std::int64_t>(preutterance);
  expected_.clear();
  const SyllableTable::Entry* previous = nullptr;
  for (const Syllable& syllable : syllables_) {
    const std::u16string_view previous_value =
        previous != nullptr ? std::u16string_view(previous->value) : std::u16string_view();
    expected_.push_back({KindOfSyllable(previous_value, syllable.entry->value),
                         static_cast<double>(syllable.offset) + preutterance,
                         ConsonantKindOf(syllable.entry->value),
                         FricationOf(syllable.entry->value)});
    previous = syllable.entry;
  }
  report_.name.assign(prefix.substr(0, prefix.size() - 1));
  report_.audio = RecordingReport::Audio::NotListened;
  report_.problem.clear();
  report_.syllables = syllables_.size();
  report_.recording = nullptr;
  report_.sung_from_ms.reset();
  report_.last_vowel_end_ms.reset();
  report_.aliases.clear();
  std::vector<HeardSyllable> heard;
  if (!syllables_.empty()) {
    // The beat is the increment, read once per syllable before: it is a whole number here.
    const double beat_ms = ParseInteger(parameters_.offset_increment);
    heard = listening_.locator->Locate(report_.name, expected_, beat_ms, report_);
    if (report_.audio == RecordingReport::Audio::Missing) ++summary_.recordings_missing;
    if (report_.audio == RecordingReport::Audio::Unreadable) ++summary_.recordings_unreadable;
  }
  const bool move = listening_.move_aliases && heard.size() == syllables_.size();
  const auto note_alias = [&](std::size_t index, std::int32_t offset, bool ending) {
    const std::size_t alias_start = prefix.size();
    const std::size_t alias_end = alias_line_.find(u',', alias_start);
    RecordingReport::Alias alias{
        .alias = alias_line_.substr(alias_start, alias_end - alias_start),
        .offset = offset,
        .kind = expected_[index].kind,
        .grid_note_start_ms = expected_[index].grid_ms,
        .heard = {},
        .ending = ending,
    };
    if (!ending && !heard.empty()) alias.heard = heard[index];
    report_.aliases.push_back(std::move(alias));
  };
  for (std::size_t i = 0; i < syllables_.size(); ++i) {
    const std::int32_t offset =
        move ? WrappedOffset(heard[i].note_start_ms, whole_preutterance) : syllables_[i].offset;
    const SyllableTable::Entry* before = i > 0 ? syllables_[i - 1].entry : nullptr;
    if (!AddAliasLine(prefix, AliasContext(options_.style, before),
                      AliasSyllable(options_.style, *syllables_[i].entry), offset)) {
      continue;
    }
    ++summary_.aliases;
    if (!heard.empty() && heard[i].clear) {
      ++summary_.heard;
    } else {
      ++summary_.unclear;
    }
    if (heard.empty() || heard[i].doubtful) ++summary_.doubtful;
    note_alias(i, offset, false);
  }
  if (!syllables_.empty() && !options_.ending.empty()) {
    // Where the last vowel fades, as heard; else one beat after the last syllable as heard,
    // or where the tempo puts it.
    const double beat_ms = static_cast<double>(ParseInteger(parameters_.offset_increment));
    const double ending_ms =
        report_.last_vowel_end_ms.value_or(move ? heard.back().note_start_ms + beat_ms : 0.0);
    const std::int32_t offset = move ? WrappedOffset(ending_ms, whole_preutterance) : ending_offset;
    if (AddAliasLine(prefix, AliasContext(options_.style, syllables_.back().entry), options_.ending,
                     offset)) {
      note_alias(syllables_.size() - 1, offset, true);
    }
  }
  if (listening_.observer != nullptr) listening_.observer->Observe(report_);
}

bool AliasGenerator::AddAliasLine(std::u16string_view prefix, std::u16string_view context,
                                  std::u16string_view syllable, std::int32_t offset) {
  alias_line_.assign(prefix);
  alias_line_ += context;
  alias_line_ += u' ';
  alias_line_ += syllable;
  if (!aliases_.Admit(alias_line_, prefix.size())) return false;
  alias_line_ += u',';
  AppendDecimal(alias_line_, offset);
  for (const std::u16string* text : {&parameters_.consonant, &parameters_.cutoff,
                                     &parameters_.preutterance, &parameters_.overlap}) {
    alias_line_ += u',';
    alias_line_ += *text;
  }
  output_.Add(alias_line_);
  return true;
}

const SyllableTable& AliasGenerator::Table() {
  if (!table_loaded_) {
    table_ = load_table_();
    table_loaded_ = true;
  }
  return table_;
}

namespace {

// Hands each recording's report to every observer of the run (the review page, the
// report file).
class Observers final : public RecordingObserver {
 public:
  void Add(RecordingObserver* observer) { observers_.push_back(observer); }
  // Null when there is none, the observer itself when there is one.
  RecordingObserver* One() {
    if (observers_.empty()) return nullptr;
    return observers_.size() == 1 ? observers_.front() : this;
  }
  void Observe(const RecordingReport& report) override {
    for (RecordingObserver* observer : observers_) observer->Observe(report);
  }

 private:
  std::vector<RecordingObserver*> observers_;
};

// One configuration file through the generator, listening as the options ask, with the
// review page written before `commit` makes the result (if any) visible.
template <typename Commit>
RunSummary Generate(TextInput& configuration, const std::u16string& configuration_path,
                    const AliasParameters& parameters, const std::u16string& table_path,
                    LineSink& output, const RunOptions& options, const ProgressReport& progress,
                    Commit&& commit) {
  RunSummary summary;
  summary.encoding = configuration.encoding();
  summary.listened = options.listen || options.review || !options.report_path.empty();
  std::optional<RecordingListener> listener;
  std::optional<ReviewPage> review;
  std::optional<AliasReport> report;
  Observers observers;
  Listening listening;
  if (summary.listened) {
    listener.emplace(configuration_path);
    listening.locator = &*listener;
    listening.move_aliases = options.listen;
  }
  if (options.review) {
    review.emplace(configuration_path, parameters, options);
    observers.Add(&*review);
  }
  if (!options.report_path.empty()) {
    CheckReportPath(options.report_path, configuration_path);
    report.emplace(options.report_path, LeadingNumber(parameters.preutterance));
    observers.Add(&*report);
  }
  listening.observer = observers.One();
  // The table is judged on its own: a UTF-8 table serves a code page 932 bank and the
  // other way round.
  AliasGenerator generator(
      parameters,
      [&] {
        TextInput table(table_path);
        return SyllableTable::Read(table.lines());
      },
      output, options.naming, listening);
  std::size_t recordings = 0;
  generator.ProcessConfiguration(configuration.lines(), [&] {
    if (progress) progress(++recordings);
  });
  summary.listening = generator.listening_summary();
  if (review) review->Write(ReviewPath(configuration_path));
  if (report) report->Commit();
  commit();
  return summary;
}

}  // namespace

RunSummary GenerateLines(const std::u16string& configuration_path,
                         const AliasParameters& parameters, const std::u16string& table_path,
                         LineSink& output, const RunOptions& options,
                         const ProgressReport& progress) {
  RunSummary summary;
  FailWhenMemoryRunsOut([&] {
    TextInput configuration(configuration_path);
    summary = Generate(configuration, configuration_path, parameters, table_path, output, options,
                       progress, [] {});
  });
  return summary;
}

std::u16string ResultPath(const std::u16string& configuration_path) {
  return configuration_path + u"edit";
}

std::u16string ReviewPath(const std::u16string& configuration_path) {
  return ResultPath(configuration_path) + u".html";
}

RunSummary RunAliasGeneration(const std::u16string& configuration_path,
                              const AliasParameters& parameters, const std::u16string& table_path,
                              OutputList& output, const RunOptions& options,
                              const ProgressReport& progress) {
  output.clear();
  RunSummary summary;
  FailWhenMemoryRunsOut([&] {
    TextInput configuration(configuration_path);
    summary = Generate(
        configuration, configuration_path, parameters, table_path, output, options, progress, [&] {
          ResultWriter writer(ResultPath(configuration_path), configuration.encoding());
          for (const auto line : output) writer.Add(line);
          writer.Commit();
        });
  });
  return summary;
}

RunSummary RunAliasGeneration(const std::u16string& configuration_path,
                              const AliasParameters& parameters, const std::u16string& table_path,
                              const RunOptions& options, const ProgressReport& progress) {
  RunSummary summary;
  FailWhenMemoryRunsOut([&] {
    TextInput configuration(configuration_path);
    ResultWriter writer(ResultPath(configuration_path), configuration.encoding());
    summary = Generate(configuration, configuration_path, parameters, table_path, writer, options,
                       progress, [&] { writer.Commit(); });
  });
  return summary;
}

}  // namespace renzoku
