#include "run/alias_run.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <optional>
#include <unordered_set>

#include "aliases/integer_text.h"
#include "aliases/sound_alike.h"
#include "listening/recording_listener.h"
#include "messages.h"
#include "platform/platform.h"
#include "review/review_page.h"
#include "run/alias_report.h"
#include "run/result_writer.h"
#include "run/underscore_names.h"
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
                               LineSink& output, AliasOptions options, Listening listening,
                               UnderscoreNamesLoader load_underscore_names)
    : parameters_(parameters),
      load_table_(std::move(load_table)),
      load_underscore_names_(std::move(load_underscore_names)),
      output_(output),
      options_(std::move(options)),
      listening_(listening),
      aliases_(options_.duplicates, options_.suffix) {
  if (!load_underscore_names_) return;
  has_underscore_twin_ = [this](std::u16string_view tokens) {
    if (!underscore_names_) underscore_names_ = load_underscore_names_();
    return underscore_names_->contains(std::u16string(tokens));
  };
}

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
  summary_.doubtful = bank_doubt_.DoubtfulCount();
  if (listening_.observer != nullptr) listening_.observer->FileDone(bank_doubt_.Floor());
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
  const std::u16string_view name = prefix.substr(0, prefix.size() - 1);
  if (marker == 0) {
    names_without_syllables_.emplace_back(name);
    return;
  }
  LoadTable();
  name_.Read(line, marker, table_, romaji_, has_underscore_twin_);
  if (!name_.unknown_tokens().empty()) {
    unknown_tokens_.push_back({std::u16string(name), name_.unknown_tokens()});
  }
  if (std::none_of(name_.beats().begin(), name_.beats().end(),
                   [](const NameBeat& beat) { return beat.alias; })) {
    names_without_syllables_.emplace_back(name);
  }
  // The increment once read; a beat without an alias before the first syllable waits for
  // it, since the increment is read only once an alias line is on its way.
  std::optional<std::uint32_t> step;
  std::size_t waiting = 0;
  // Where the beat after the last syllable starts: the ending's offset.
  std::int32_t after_last = offset;
  const auto advance = [&offset](std::uint32_t by) {
    // Offsets wrap around like 32-bit two's-complement numbers.
    offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(offset) + by);
  };
  for (const NameBeat& beat : name_.beats()) {
    if (!beat.alias) {
      syllables_.push_back({beat.syllable, offset, false, false, beat.rest});
      if (step) {
        advance(*step);
      } else {
        ++waiting;
      }
      continue;
    }
    if (waiting > 0) {
      // Every beat so far is one of them: no syllable has come before.
      step = static_cast<std::uint32_t>(ParseInteger(parameters_.offset_increment));
      for (Syllable& silent : syllables_) {
        silent.offset = offset;
        advance(*step);
      }
      waiting = 0;
    }
    syllables_.push_back({beat.syllable, offset, true, beat.glottal, false});
    // Without listening each alias is written as soon as it is found, before the increment
    // is read; listening needs every syllable of the name first.
    if (!listening) {
      AddRestEnding(prefix);
      AddSyllableLines(prefix, syllables_.size() - 1, offset, [] {});
    }
    // The increment is read after each alias line, so a bad one fails right after the
    // first.
    step = static_cast<std::uint32_t>(ParseInteger(parameters_.offset_increment));
    advance(*step);
    after_last = offset;
  }
  if (listening) {
    Listen(prefix, after_last);
    return;
  }
  const SyllableTable::Entry* last = LastSyllable();
  if (last != nullptr && !options_.ending.empty()) {
    AddAliasLine(prefix, AliasContext(options_.style, last), {}, options_.ending, after_last);
  }
}

const SyllableTable::Entry* AliasGenerator::Before(std::size_t index) const {
  if (index == 0 || !syllables_[index - 1].alias) return nullptr;
  return syllables_[index - 1].entry;
}

bool AliasGenerator::EndsBeforeARest(std::size_t index) const {
  if (index + 1 >= syllables_.size() || !syllables_[index + 1].rest) return false;
  return std::any_of(syllables_.begin() + static_cast<std::ptrdiff_t>(index) + 2, syllables_.end(),
                     [](const Syllable& later) { return later.alias; });
}

void AliasGenerator::AddRestEnding(std::u16string_view prefix) {
  if (options_.ending.empty()) return;
  for (std::size_t i = syllables_.size() - 1; i-- > 0;) {
    if (!syllables_[i].alias) continue;
    if (EndsBeforeARest(i)) {
      AddAliasLine(prefix, AliasContext(options_.style, syllables_[i].entry), {}, options_.ending,
                   syllables_[i + 1].offset);
    }
    return;
  }
}

const SyllableTable::Entry* AliasGenerator::LastSyllable() const {
  for (auto syllable = syllables_.rbegin(); syllable != syllables_.rend(); ++syllable) {
    if (syllable->alias) return syllable->entry;
  }
  return nullptr;
}

template <typename Written>
void AliasGenerator::AddSyllableLines(std::u16string_view prefix, std::size_t index,
                                      std::int32_t offset, Written&& written) {
  const SyllableTable::Entry* before = Before(index);
  // The glottal stop stands where the context does at the start, else before the syllable.
  const bool glottal = syllables_[index].glottal;
  const std::u16string_view context =
      glottal && before == nullptr ? kGlottalStop : AliasContext(options_.style, before);
  const std::u16string_view mark =
      glottal && before != nullptr ? kGlottalStop : std::u16string_view();
  const SyllableTable::Entry& syllable = *syllables_[index].entry;
  if (AddAliasLine(prefix, context, mark, AliasSyllable(options_.style, syllable), offset)) {
    written();
  }
  if (!options_.sound_alike) return;
  const SyllableTable::Entry* other = SoundAlike(table_, syllable);
  // In romaji じ and ぢ are both "ji": the same alias again would only be a repeat.
  if (other == nullptr ||
      AliasSyllable(options_.style, *other) == AliasSyllable(options_.style, syllable)) {
    return;
  }
  if (AddAliasLine(prefix, context, mark, AliasSyllable(options_.style, *other), offset)) {
    written();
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
    // A vowel after a glottal stop rises out of a closed glottis as out of silence.
    const std::u16string_view previous_value = previous != nullptr && !syllable.glottal
                                                   ? std::u16string_view(previous->value)
                                                   : std::u16string_view();
    expected_.push_back({KindOfSyllable(previous_value, syllable.entry->value),
                         static_cast<double>(syllable.offset) + preutterance,
                         ConsonantKindOf(syllable.entry->value), FricationOf(syllable.entry->value),
                         IsPalatal(syllable.entry->value),
                         GlideNearItsVowel(syllable.entry->value)});
    previous = syllable.entry;
  }
  report_.name.assign(prefix.substr(0, prefix.size() - 1));
  report_.audio = RecordingReport::Audio::NotListened;
  report_.problem.clear();
  report_.syllables = static_cast<std::size_t>(
      std::ranges::count_if(syllables_, [](const Syllable& syllable) { return syllable.alias; }));
  report_.recording = nullptr;
  report_.sung_from_ms.reset();
  report_.last_vowel_end_ms.reset();
  report_.aliases.clear();
  report_.unknown_tokens = name_.unknown_tokens();
  std::vector<HeardSyllable> heard;
  if (!syllables_.empty()) {
    // The beat is the increment, read once per syllable before: it is a whole number here.
    const double beat_ms = ParseInteger(parameters_.offset_increment);
    heard = listening_.locator->Locate(report_.name, expected_, beat_ms, report_);
    if (report_.audio == RecordingReport::Audio::Missing) ++summary_.recordings_missing;
    if (report_.audio == RecordingReport::Audio::Unreadable) ++summary_.recordings_unreadable;
  }
  const bool move = listening_.move_aliases && heard.size() == syllables_.size();
  std::size_t last_syllable = syllables_.size();
  for (std::size_t i = 0; i < syllables_.size(); ++i) {
    if (syllables_[i].alias) last_syllable = i;
  }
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
    // An ending before a rest keeps what was heard of its syllable: whether its fade was.
    if (!heard.empty() && (!ending || index != last_syllable)) alias.heard = heard[index];
    report_.aliases.push_back(std::move(alias));
  };
  std::size_t last = syllables_.size();
  for (std::size_t i = 0; i < syllables_.size(); ++i) {
    // A beat without an alias was listened for only to keep the beats of the others right.
    if (!syllables_[i].alias) continue;
    last = i;
    const std::int32_t offset =
        move ? WrappedOffset(heard[i].note_start_ms, whole_preutterance) : syllables_[i].offset;
    AddSyllableLines(prefix, i, offset, [&] {
      ++summary_.aliases;
      if (!heard.empty() && heard[i].clear) {
        ++summary_.heard;
      } else {
        ++summary_.unclear;
      }
      bank_doubt_.Add(heard.empty() ? std::nullopt : std::optional(heard[i]));
      note_alias(i, offset, false);
    });
    if (EndsBeforeARest(i) && !options_.ending.empty()) {
      // Where this vowel fades before the rest, as heard; else where the rest's beat starts.
      const double beat_ms = static_cast<double>(ParseInteger(parameters_.offset_increment));
      const std::int32_t ending_offset =
          move ? WrappedOffset(heard[i].vowel_end_ms.value_or(heard[i].note_start_ms + beat_ms),
                               whole_preutterance)
               : syllables_[i + 1].offset;
      if (AddAliasLine(prefix, AliasContext(options_.style, syllables_[i].entry), {},
                       options_.ending, ending_offset)) {
        note_alias(i, ending_offset, true);
      }
    }
  }
  if (last < syllables_.size() && !options_.ending.empty()) {
    // Where the last vowel fades, as heard; else one beat after the last syllable as heard,
    // or where the tempo puts it.
    const double beat_ms = static_cast<double>(ParseInteger(parameters_.offset_increment));
    const double ending_ms =
        move ? report_.last_vowel_end_ms.value_or(heard[last].note_start_ms + beat_ms) : 0.0;
    const std::int32_t offset = move ? WrappedOffset(ending_ms, whole_preutterance) : ending_offset;
    if (AddAliasLine(prefix, AliasContext(options_.style, syllables_[last].entry), {},
                     options_.ending, offset)) {
      note_alias(last, offset, true);
    }
  }
  if (listening_.observer != nullptr) listening_.observer->Observe(report_);
}

bool AliasGenerator::AddAliasLine(std::u16string_view prefix, std::u16string_view context,
                                  std::u16string_view mark, std::u16string_view syllable,
                                  std::int32_t offset) {
  alias_line_.assign(prefix);
  alias_line_ += context;
  alias_line_ += u' ';
  alias_line_ += mark;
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

void AliasGenerator::LoadTable() {
  if (table_loaded_) return;
  SyllableFiles files = load_table_();
  table_ = std::move(files.table);
  romaji_ = RomajiSyllables(table_, files.romaji_choices);
  table_loaded_ = true;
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
  void FileDone(double least_sure_floor) override {
    for (RecordingObserver* observer : observers_) observer->FileDone(least_sure_floor);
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
    CheckReportPath(options.report_path, configuration_path, table_path);
    report.emplace(options.report_path, LeadingNumber(parameters.preutterance));
    observers.Add(&*report);
  }
  listening.observer = observers.One();
  // The table is judged on its own: a UTF-8 table serves a code page 932 bank and the
  // other way round. So are the choices beside it, which most tables go without.
  AliasGenerator generator(
      parameters,
      [&] {
        TextInput table(table_path);
        SyllableFiles files(SyllableTable::Read(table.lines()));
        const std::u16string choices_path =
            table_path.substr(0, platform::FileNameStart(table_path)) +
            std::u16string(kRomajiChoicesName);
        if (platform::IsFile(choices_path)) {
          TextInput choices(choices_path);
          std::u16string line;
          while (choices.lines().Next(line)) files.romaji_choices.push_back(line);
        }
        return files;
      },
      output, options.naming, listening,
      // A second pass over the file, made only for a bank with a name joined by "-": its
      // twin joined by "_" may come after it.
      [&] {
        TextInput again(configuration_path);
        return UnderscoreJoinedNames(again.lines());
      });
  std::size_t recordings = 0;
  generator.ProcessConfiguration(configuration.lines(), [&] {
    if (progress) progress(++recordings);
  });
  summary.listening = generator.listening_summary();
  summary.unknown_tokens = generator.unknown_tokens();
  summary.names_without_syllables = generator.names_without_syllables();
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

std::vector<std::u16string> DistinctTokens(const std::vector<UnknownTokens>& names) {
  std::vector<std::u16string> tokens;
  std::unordered_set<std::u16string> seen;
  for (const UnknownTokens& name : names) {
    for (const std::u16string& token : name.tokens) {
      if (seen.insert(token).second) tokens.push_back(token);
    }
  }
  return tokens;
}

}  // namespace renzoku
