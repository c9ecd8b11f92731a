#include "application_title.h"

#include <windows.h>

namespace renzoku::win32 {

std::u16string ApplicationTitle(std::u16string_view program_path) {
  const std::size_t folder_end = program_path.find_last_of(u"\\/:");
  std::u16string_view name =
      folder_end == std::u16string_view::npos ? program_path : program_path.substr(folder_end + 1);
  name = name.substr(0, name.find(u'.'));
  std::u16string title(name);
  // The system's own lower case, as the rest of the system spells names.
  if (title.size() > 1) {
    CharLowerBuffW(reinterpret_cast<wchar_t*>(title.data() + 1),
                   static_cast<DWORD>(title.size() - 1));
  }
  return title;
}

std::u16string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A path cut short fills the whole buffer: try again with more room.
    if (length < path.size()) return std::u16string(path.begin(), path.begin() + length);
    path.resize(path.size() * 2);
  }
}

}  // namespace renzoku::win32
