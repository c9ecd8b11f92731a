#pragma once

// Everything that differs between operating systems: the ANSI code page, UTF-8 for the
// outside world, file access and the safe replacement of the result file.
// One implementation file per platform is chosen by the build (platform_posix.cpp,
// platform_win32.cpp). Every function throws renzoku::Failure with the user's message.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "byte_source.h"
#include "text_encoding.h"

namespace renzoku::platform {

// Conversion between the bytes of a text file and UTF-16, in the process's ANSI code page
// or in UTF-8. The ANSI code page is GetACP() on Windows; elsewhere code page 932
// (Microsoft's Shift-JIS, the encoding of UTAU voice banks). Bytes the code page cannot
// decode become its substitute character (U+FFFD for UTF-8); characters it cannot hold are
// written as its default character. Neither is an error.
class CodePage {
 public:
  explicit CodePage(Charset charset = Charset::AnsiCodePage);
  ~CodePage();
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;

  // Replaces `text` by the decoding of `bytes` (one whole line).
  void Decode(std::string_view bytes, std::u16string& text);
  // Appends the encoding of `text` to `bytes`.
  void Encode(std::u16string_view text, std::string& bytes);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// UTF-8 for arguments, messages and standard output. Invalid input becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// The program's arguments in UTF-8, its name first. On Windows they come from the UTF-16
// command line, since argv holds only what the ANSI code page can spell.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// A file opened for reading only; others may read it but not write it while it is open.
class InputFile final : public ByteSource {
 public:
  explicit InputFile(const std::u16string& path);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override;
  // Moves back to the start of the same open file (a pipe cannot, and fails).
  void Rewind() override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Writes a new version of a file without ever leaving a damaged one: the bytes go to a
// temporary file in the same folder, which Commit() flushes and renames over the path.
// Destroyed without Commit(), it removes the temporary file and leaves the path untouched.
class ReplacementFile {
 public:
  explicit ReplacementFile(const std::u16string& path);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Makes the folder that holds `file_path` the process's current directory, where the table
// is looked up. A path without a folder leaves it as it is. Gives false when the folder
// cannot be entered (it no longer exists, say); the current directory then stays.
bool ChangeToFolderOf(const std::u16string& file_path);

// The path made absolute against the current directory, for messages.
std::u16string AbsolutePath(const std::u16string& path);

}  // namespace renzoku::platform
