#pragma once

#include <string_view>

namespace renzoku::cli {

enum class Stream { Output, Error };

// Writes text to standard output or error: as UTF-8 bytes into files and pipes, but as
// characters into a Windows console, which would read bytes in its own code page (932 on
// a Japanese system) and garble every kana.
void Write(Stream stream, std::u16string_view text);

// Whether the stream is a terminal (a console on Windows), where a progress line may show.
bool IsTerminal(Stream stream);

}  // namespace renzoku::cli
