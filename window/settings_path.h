#pragma once

// Where the window keeps its choices (settings_file.h). One implementation file per
// platform is chosen by the build (settings_path_posix.cpp, settings_path_win32.cpp).

#include <string>
#include <string_view>

namespace renzoku {

// The settings file of the program at `program_path`. On Windows it is renzoku.ini beside
// the program when its folder can be written, since UTAU tools travel in a folder, and
// %APPDATA%\renzoku\renzoku.ini otherwise. Elsewhere it is
// $XDG_CONFIG_HOME/renzoku/renzoku.ini, by default ~/.config/renzoku/renzoku.ini. Empty
// when the system names no such place: the choices are then not kept.
std::u16string SettingsPath(std::u16string_view program_path);

}  // namespace renzoku
