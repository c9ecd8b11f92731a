// Where the window keeps its choices on Windows: beside the program when its folder can be
// written, since UTAU tools travel in a folder.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "settings_path.h"
#include "test_files.h"

namespace renzoku {
namespace {

TEST(SettingsPath, BesideAProgramWhoseFolderCanBeWritten) {
  test::TempDir dir;
  const std::u16string program = (dir / "renzoku.exe").u16string();
  EXPECT_EQ(SettingsPath(program), (dir / "renzoku.ini").u16string());
  // The probe leaves nothing behind.
  EXPECT_EQ(test::FileNames(dir.path()), std::vector<std::string>{});
}

TEST(SettingsPath, InTheRoamingFolderOtherwise) {
  test::TempDir dir;
  // A folder that does not exist cannot be written.
  const std::u16string program = (dir / "gone" / "renzoku.exe").u16string();
  wchar_t app_data[MAX_PATH];
  ASSERT_GT(GetEnvironmentVariableW(L"APPDATA", app_data, MAX_PATH), 0u);
  const std::wstring expected = std::wstring(app_data) + L"\\renzoku\\renzoku.ini";
  EXPECT_EQ(SettingsPath(program), std::u16string(expected.begin(), expected.end()));
}

}  // namespace
}  // namespace renzoku
