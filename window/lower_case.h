#pragma once

// Lower case as the system knows it for every script, not for ASCII only. One
// implementation file per platform is chosen by the build (lower_case_posix.cpp,
// lower_case_win32.cpp).

#include <string>
#include <string_view>

namespace renzoku {

std::u16string LowerCase(std::u16string_view text);

}  // namespace renzoku
