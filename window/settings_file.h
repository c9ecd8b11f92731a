#pragma once

// The window's choices kept between starts, in a small ini file a bank maker can also write
// by hand and share:
//
//   [options]
//   alias-style=vowel-kana
//   suffix=A3
//   duplicates=number
//   ending=R
//   sound-alike=true
//   listen=true
//   review=true
//
// The keys and words are renzoku-cli's options and values. The file is UTF-8; blanks around
// keys and values are ignored, as are lines starting with ";" or "#", other sections and
// keys renzoku does not know.

#include <string>
#include <string_view>

#include "run/alias_run.h"

namespace renzoku {

// The choices a file's text holds. A key that is missing, or whose value is not one of its
// words, keeps its default: a damaged file costs only what is damaged in it.
RunOptions SettingsFromText(std::string_view utf8);

// The text of a file holding `options`, every key written.
std::string SettingsText(const RunOptions& options);

// The choices kept in the file at `path`: the defaults when it is missing, unreadable or
// not a settings file at all. Never fails, so that the window always starts.
RunOptions LoadSettings(const std::u16string& path) noexcept;

// Writes the file whole or not at all, making its folder first when it is missing. Throws
// renzoku::Failure with the user's message.
void SaveSettings(const std::u16string& path, const RunOptions& options);

}  // namespace renzoku
