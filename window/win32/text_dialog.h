#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace renzoku::win32 {

// The ID of the text box of the dialog, for tests and tools.
inline constexpr int kTextDialogBox = 100;

// A small modal dialog, owned by `owner`, with a prompt, one text box that starts with
// `current` selected, and OK and Cancel. Gives what the box holds on OK, nothing on Cancel.
// Throws renzoku::Failure when the dialog cannot open.
std::optional<std::u16string> AskText(HWND owner, const std::u16string& caption,
                                      const std::u16string& prompt, const std::u16string& current);

}  // namespace renzoku::win32
