#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "listening/recording_report.h"
#include "platform/replacement_file.h"

namespace renzoku {

// What the report says of one alias line written.
struct ReportedAlias {
  std::u16string_view recording;  // the .wav name as the line spells it
  std::u16string_view alias;
  std::int32_t offset;
  double note_start_ms;       // offset + preutterance
  std::u16string_view kind;   // KindName, or "ending"
  std::u16string_view heard;  // "clear", "unclear", "no recording" or "unreadable"
  bool doubtful;
  // The tokens of the recording's name that the table does not know, if any ("la", "h").
  std::span<const std::u16string> unknown_tokens = {};
};

// One line of JSON (a JSON Lines record, ending in "\n") with the keys recording, alias,
// offset, note_start_ms, kind, heard and doubtful, in that order, then unknown_tokens, a list
// of strings, only when the name held any. Every text is written as
// a JSON string in UTF-8: quotes, backslashes and control characters escaped, a lone
// surrogate as its \u escape, so that any name gives valid JSON.
std::string AliasReportLine(const ReportedAlias& alias);

// Writes the report of a run (renzoku-cli --report=PATH): one line per alias line written,
// in file order, into a hidden file beside PATH; Commit() renames it over PATH, so that the
// report is written whole or not at all. Whether a syllable is doubtful waits for the whole
// file, whose least sure places are (FileDone), so the lines are written from there.
// `preutterance` is the typed one, for the note starts.
class AliasReport final : public RecordingObserver {
 public:
  AliasReport(const std::u16string& path, double preutterance);

  void Observe(const RecordingReport& report) override;
  void FileDone(double least_sure_floor) override;
  void Commit() { file_.Commit(); }

 private:
  // One line, split where its doubtful value goes.
  struct Line {
    std::string before_doubtful;
    std::string after_doubtful;
    bool doubtful;                     // on its own
    std::optional<double> confidence;  // a syllable's heard, against the file's floor
  };

  ReplacementFile file_;
  double preutterance_;
  std::vector<Line> lines_;
};

// Fails with a clear message when the report would be written over what the run reads or
// writes: the configuration file, its result, its review page, the table, or a recording
// (any name ending in .wav).
void CheckReportPath(const std::u16string& report_path, const std::u16string& configuration_path,
                     const std::u16string& table_path);

}  // namespace renzoku
