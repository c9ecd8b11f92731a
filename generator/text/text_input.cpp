/*
 * Opens the file, judges its encoding, then reads its lines in that encoding's charset.
 */
#include "text/text_input.h"

namespace renzoku {

TextInput::TextInput(const std::u16string& path)
    : file_(path),
      encoding_(JudgeEncoding(file_)),
      lines_(file_, encoding_.charset == Charset::Utf8 ? utf8_.emplace(Charset::Utf8) : ansi_) {}

}  // namespace renzoku
