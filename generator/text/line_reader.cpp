/*
 * Cuts a byte stream into lines over a fixed buffer. Fill refills it once it is used up, Peek
 * looks one byte ahead across refills, and Next gathers a line's bytes over as many fills as it
 * takes.
 */
#include "text/line_reader.h"

namespace renzoku {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kEndOfFile = '\x1a';  // Ctrl-Z
constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

LineReader::LineReader(ByteSource& source, platform::CodePage& code_page)
    : source_(source), code_page_(code_page), buffer_(kBufferSize) {}

bool LineReader::Fill() {
  if (finished_) return false;
  position_ = 0;
  end_ = source_.Read(buffer_.data(), buffer_.size());
  finished_ = end_ == 0;
  return !finished_;
}

int LineReader::Peek() {
  if (position_ == end_ && !Fill()) return -1;
  // The cast keeps bytes from 0x80 up non-negative, distinct from the -1 for end of input.
  return static_cast<unsigned char>(buffer_[position_]);
}

void LineReader::SkipRestOfLine() {
  for (int c = Peek(); c >= 0; c = Peek()) {
    ++position_;
    if (c == kLineFeed) return;
    if (c == kEndOfFile) {
      finished_ = true;
      // Emptying the buffer sends the next Peek to Fill, which now refuses, so buffered bytes
      // after the Ctrl-Z are not read.
      position_ = end_ = 0;
      return;
    }
  }
}

bool LineReader::Next(std::u16string& line) {
  const int first = Peek();
  if (first < 0 || first == kEndOfFile) {
    finished_ = true;
    position_ = end_ = 0;
    return false;
  }

  bytes_.clear();
  while (position_ < end_ || Fill()) {
    const char* begin = buffer_.data() + position_;
    const char* const stop = buffer_.data() + end_;
    const char* p = begin;
    while (p != stop && *p != kLineFeed && *p != kCarriageReturn && *p != kEndOfFile) ++p;
    bytes_.append(begin, p);
    position_ = static_cast<std::size_t>(p - buffer_.data());
    if (p == stop) continue;

    ++position_;
    if (*p == kLineFeed) break;
    if (*p == kCarriageReturn) {
      // Peek may refill the buffer, so a CR and LF split between two reads still end one line.
      if (Peek() != kLineFeed) continue;  // a lone CR is dropped and the line goes on
      ++position_;
      break;
    }
    SkipRestOfLine();
    break;
  }
  code_page_.Decode(bytes_, line);
  return true;
}

}  // namespace renzoku
