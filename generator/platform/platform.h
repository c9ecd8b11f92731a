#pragma once

// Everything that differs between operating systems: the ANSI code page, UTF-8 for the
// outside world, file access and the safe replacement of the result file.
// One implementation file per platform is chosen by the build (platform_posix.cpp,
// platform_win32.cpp). Every function throws renzoku::Failure with the user's message.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_source.h"
#include "platform/charset.h"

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
  // The size of a regular file; nothing for a pipe or a device.
  std::optional<std::uint64_t> Size() const override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The system calls behind the safe replacement of the result file (ReplacementFile holds
// its rules). Errors are the system's own codes (errno, GetLastError()); 0 is success.

// A file made new for writing; nobody else may open it while it is open (on Windows).
class NewFile {
 public:
  NewFile();
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Creates the file, failing when the name exists already; gives the error code.
  int Create(const std::u16string& path);
  // Writes all the bytes; false when the write falls short (a full disk, say).
  bool Write(std::string_view bytes);
  // Flushes the file to the disk and closes it; false on failure.
  bool FlushAndClose();
  void Close();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The code of a name the system cannot take (one holding a NUL).
extern const int kInvalidNameError;
// Whether Create() failed because the name exists already.
bool IsNameTaken(int error);
// Puts `from` in the place of `to`, replacing it; gives the error code.
int RenameOver(const std::u16string& from, const std::u16string& to);
void RemoveFile(const std::u16string& path);
// Where the last part of a path, the file's own name, starts.
std::size_t FileNameStart(const std::u16string& path);
// The system's text for an error code (empty if it has none).
std::u16string SystemErrorText(int error);

// Makes the folder that holds `file_path` the process's current directory, where the table
// is looked up. A path without a folder leaves it as it is. Gives false when the folder
// cannot be entered (it no longer exists, say); the current directory then stays.
bool ChangeToFolderOf(const std::u16string& file_path);

// Whether `path` names a file that exists (not a folder). False for any name the system
// cannot take.
bool IsFile(const std::u16string& path);

// The path made absolute against the current directory, for messages.
std::u16string AbsolutePath(const std::u16string& path);

}  // namespace renzoku::platform
