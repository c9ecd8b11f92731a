#pragma once

#include <string>
#include <string_view>

namespace renzoku {

// The title that message boxes carry: the program file's name without its folder, cut at
// its first ".", with every character after the first in lower case ("RENZOKU.EXE" gives
// "Renzoku").
std::u16string ApplicationTitle(std::u16string_view program_path);

}  // namespace renzoku
