#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace renzoku::win32 {

// The system's file-open dialog for an oto file, modal to `owner`, opened at `last_path`
// (empty: the current directory). Gives the full path picked, which need not exist, or
// nothing when the user cancels. Throws renzoku::Failure when the dialog cannot open.
std::optional<std::u16string> ChooseOtoFile(HWND owner, const std::u16string& last_path);

}  // namespace renzoku::win32
