#pragma once

#include <QString>

// The title that message boxes carry: the program file's name without its folder, cut at
// its first ".", with every character after the first in lower case ("RENZOKU.EXE" gives
// "Renzoku").
QString ApplicationTitle(const QString& program_path);
