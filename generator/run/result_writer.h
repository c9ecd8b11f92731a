#pragma once

#include <optional>
#include <string>

#include "failure.h"
#include "platform/platform.h"
#include "platform/replacement_file.h"
#include "text/line_sink.h"
#include "text/text_encoding.h"

namespace renzoku {

// Writes lines to a result file as they come, each followed by CR LF, in the encoding of
// the configuration file it comes from (UTF-8 after its byte-order mark, if that had one).
// Nothing is visible at the result path until Commit(), which replaces it whole;
// the temporary file behind it is made at the first line or at Commit(). A failure to
// create or write the file is held back and raised by Commit(), so that it never hides a
// failure of the input later in the run, and a run that fails leaves no trace at all.
class ResultWriter final : public LineSink {
 public:
  ResultWriter(const std::u16string& path, TextEncoding encoding);

  void Add(std::u16string_view line) override;
  void Commit();

 private:
  void Flush();
  void Open();

  std::u16string path_;

  platform::CodePage code_page_;
  std::optional<ReplacementFile> file_;
  std::optional<Failure> failure_;
  std::string bytes_;
};

}  // namespace renzoku
