/*
 * Gathers encoded lines in one buffer and hands it to the replacement file about a megabyte at a
 * time; Commit flushes the rest first.
 */
#include "run/result_writer.h"

namespace renzoku {
namespace {

constexpr std::size_t kWriteChunkBytes = 1 << 20;

}  // namespace

ResultWriter::ResultWriter(const std::u16string& path, TextEncoding encoding)
    : path_(path), code_page_(encoding.charset) {
  // The mark waits in the buffer ahead of the first line, so it leaves with the first flush.
  if (encoding.byte_order_mark) bytes_ = kUtf8ByteOrderMark;
}

void ResultWriter::Open() {
  try {
    file_.emplace(path_);
  } catch (const Failure& failure) {
    failure_ = failure;
  }
}

void ResultWriter::Add(std::u16string_view line) {
  if (!file_ && !failure_) Open();
  if (failure_) return;
  code_page_.Encode(line, bytes_);
  bytes_ += "\r\n";
  if (bytes_.size() >= kWriteChunkBytes) Flush();
}

void ResultWriter::Flush() {
  try {
    file_->Write(bytes_);
  } catch (const Failure& failure) {
    failure_ = failure;
    // With failure_ set, Add returns early and does not reopen the file.
    file_.reset();
  }
  bytes_.clear();
}

void ResultWriter::Commit() {
  if (!file_ && !failure_) Open();
  if (!failure_) Flush();
  if (failure_) throw *failure_;
  file_->Commit();
}

}  // namespace renzoku
