#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "console_output.h"
#include "platform/platform.h"

namespace renzoku::cli {

void Write(Stream stream, std::u16string_view text) {
  std::FILE* file = stream == Stream::Output ? stdout : stderr;
  // What the C and C++ streams hold goes out first, to keep the order of the output.
  (stream == Stream::Output ? std::cout : std::cerr).flush();
  std::fflush(file);
  const HANDLE handle =
      GetStdHandle(stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
    const std::string utf8 = platform::ToUtf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), file);
    return;
  }
  // A console takes a limited amount in one call.
  constexpr std::size_t kChunk = 8192;
  for (std::size_t done = 0; done < text.size();) {
    const DWORD size = static_cast<DWORD>(std::min(kChunk, text.size() - done));
    DWORD written = 0;
    if (!WriteConsoleW(handle, text.data() + done, size, &written, nullptr) || written == 0) return;
    done += written;
  }
}

bool IsTerminal(Stream stream) {
  const HANDLE handle =
      GetStdHandle(stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

}  // namespace renzoku::cli
