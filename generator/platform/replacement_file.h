#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace renzoku {

// Writes a new version of a file without ever leaving a damaged one: the bytes go to a
// hidden temporary file beside it, which Commit() flushes and renames over the path.
// Destroyed without Commit(), it removes the temporary file and leaves the path untouched.
// A failure to create the file throws "Cannot create file ..."; a short write "Stream
// write error".
class ReplacementFile {
 public:
  explicit ReplacementFile(const std::u16string& path);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  [[noreturn]] void FailToCreate(int error) const;

  std::u16string path_;
  std::u16string temporary_path_;
  platform::NewFile file_;
  bool committed_ = false;
};

}  // namespace renzoku
