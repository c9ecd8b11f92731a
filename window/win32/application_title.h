#pragma once

#include <string>
#include <string_view>

namespace renzoku::win32 {

// The title that message boxes carry: the program file's name without its folder, cut at
// its first ".", with every character after the first in lower case ("C:\Tools\RENZOKU.EXE"
// gives "Renzoku").
std::u16string ApplicationTitle(std::u16string_view program_path);

// The full path of the running program.
std::u16string ProgramPath();

}  // namespace renzoku::win32
