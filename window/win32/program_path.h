#pragma once

#include <string>

namespace renzoku::win32 {

// The full path of the running program's file.
std::u16string ProgramPath();

}  // namespace renzoku::win32
