#pragma once

#include <string>
#include <vector>

#include "platform/byte_source.h"
#include "platform/platform.h"

namespace renzoku {

// Splits the bytes of a text file into lines and decodes each whole line, so that a
// multi-byte character is never cut in two.
//  - A line ends at LF or CR LF; the terminator is not part of it.
//  - A CR not followed by LF is dropped and the line goes on.
//  - Ctrl-Z (26) at the start of a line ends the file. Inside a line it ends the line's
//    text; the rest of that line is skipped through its LF, and a second Ctrl-Z met while
//    skipping ends the file.
//  - A file ending with a terminator gives no extra empty line; an empty file gives none.
//  - There is no limit on the length of a line. A UTF-8 byte-order mark is skipped before
//    the reader starts (JudgeEncoding), so the reader itself never sees one.
class LineReader {
 public:
  LineReader(ByteSource& source, platform::CodePage& code_page);

  // Reads the next line into `line`; false at the end of the file.
  bool Next(std::u16string& line);

 private:
  bool Fill();
  int Peek();
  void SkipRestOfLine();

  ByteSource& source_;
  platform::CodePage& code_page_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool finished_ = false;
  std::string bytes_;
};

}  // namespace renzoku
