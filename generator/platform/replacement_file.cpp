#include "platform/replacement_file.h"

#include <random>

#include "messages.h"

namespace renzoku {
namespace {

// Another run, or another program, may have taken a temporary name; a new random one is
// tried, a bounded number of times.
constexpr int kNameAttempts = 100;

std::u16string Digits(unsigned number) {
  const std::string digits = std::to_string(number);
  return {digits.begin(), digits.end()};
}

}  // namespace

ReplacementFile::ReplacementFile(const std::u16string& path) : path_(path) {
  // The system takes NUL-terminated names: a name holding a NUL would name another file.
  if (path.find(u'\0') != std::u16string::npos) FailToCreate(platform::kInvalidNameError);
  // A hidden name beside the result, so that the final rename stays within one folder and
  // one volume, and a file manager does not show it while it is written.
  const std::size_t name_start = platform::FileNameStart(path);
  const std::u16string hidden_name =
      path.substr(0, name_start) + u"." + path.substr(name_start) + u"-";
  std::random_device random;
  for (int attempt = 1;; ++attempt) {
    std::u16string candidate = hidden_name + Digits(random());
    const int error = file_.Create(candidate);
    if (error == 0) {
      temporary_path_ = std::move(candidate);
      return;
    }
    if (!platform::IsNameTaken(error) || attempt == kNameAttempts) FailToCreate(error);
  }
}

ReplacementFile::~ReplacementFile() {
  file_.Close();
  if (!committed_ && !temporary_path_.empty()) platform::RemoveFile(temporary_path_);
}

void ReplacementFile::Write(std::string_view bytes) {
  if (!file_.Write(bytes)) throw StreamWriteFailure();
}

void ReplacementFile::Commit() {
  // Flushed before the rename: after a power cut the path holds the old file or the new
  // one, never a part of the new one.
  if (!file_.FlushAndClose()) throw StreamWriteFailure();
  if (const int error = platform::RenameOver(temporary_path_, path_); error != 0) {
    FailToCreate(error);
  }
  committed_ = true;
}

void ReplacementFile::FailToCreate(int error) const {
  throw CannotCreateFailure(platform::AbsolutePath(path_), platform::SystemErrorText(error));
}

}  // namespace renzoku
