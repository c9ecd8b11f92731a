#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"
#include "text/line_reader.h"
#include "text/text_encoding.h"

namespace renzoku {

// An input text file, the configuration file or the table, opened once for reading; its
// encoding is judged from all of its bytes before the first line is read.
class TextInput {
 public:
  explicit TextInput(const std::u16string& path);

  TextEncoding encoding() const { return encoding_; }
  LineReader& lines() { return lines_; }

 private:
  // Made before the file is opened, as it always was: the first conversion of a process
  // may need a file of its own (iconv loads its code page 932 module), and with no file
  // descriptor to spare that must fail where the bank's file is opened, not as an odd
  // error after it. UTF-8 needs no such module.
  platform::CodePage ansi_;
  platform::InputFile file_;
  TextEncoding encoding_;
  std::optional<platform::CodePage> utf8_;
  LineReader lines_;
};

}  // namespace renzoku
