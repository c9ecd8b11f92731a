#include <windows.h>

#include <string>

#include "settings_path.h"

namespace renzoku {
namespace {

const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// Whether a new file can be made in the folder (ending in "\"): a file that goes again as
// soon as it is closed is tried.
bool CanWriteIn(const std::u16string& folder) {
  const std::wstring process = std::to_wstring(GetCurrentProcessId());
  const std::u16string probe =
      folder + u"renzoku.ini-" + std::u16string(process.begin(), process.end());
  const HANDLE file = CreateFileW(Wide(probe), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

std::u16string EnvironmentVariable(const wchar_t* name) {
  std::wstring value(GetEnvironmentVariableW(name, nullptr, 0), L'\0');
  if (value.empty()) return {};
  value.resize(GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
  return std::u16string(value.begin(), value.end());
}

}  // namespace

std::u16string SettingsPath(std::u16string_view program_path) {
  const std::u16string folder(program_path.substr(0, program_path.find_last_of(u"\\/") + 1));
  if (!folder.empty() && CanWriteIn(folder)) return folder + u"renzoku.ini";
  const std::u16string app_data = EnvironmentVariable(L"APPDATA");
  if (app_data.empty()) return {};
  return app_data + u"\\renzoku\\renzoku.ini";
}

}  // namespace renzoku
