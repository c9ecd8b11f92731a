/*
 * Converts text to UTF-8 and writes it through the C streams, in the same way for a terminal, a
 * file or a pipe.
 */
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console_output.h"
#include "platform/platform.h"

namespace renzoku::cli {

void Write(Stream stream, std::u16string_view text) {
  const std::string utf8 = platform::ToUtf8(text);
  std::fwrite(utf8.data(), 1, utf8.size(), stream == Stream::Output ? stdout : stderr);
}

bool IsTerminal(Stream stream) {
  return ::isatty(stream == Stream::Output ? STDOUT_FILENO : STDERR_FILENO) == 1;
}

}  // namespace renzoku::cli
