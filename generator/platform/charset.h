#pragma once

namespace renzoku {

// The two ways a text file's bytes become characters: the ANSI code page (code page 932 on
// a Japanese system, and the encoding of every UTAU bank before OpenUtau), or UTF-8.
enum class Charset { AnsiCodePage, Utf8 };

}  // namespace renzoku
