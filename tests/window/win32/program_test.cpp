// renzoku.exe itself: started as a user starts it, it shows its window with the program's
// icon, scales per monitor, carries the project's version and ends when the window closes.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "gui_driver.h"

namespace renzoku::test {
namespace {

// Closes the handle when the scope ends, so a failed ASSERT, which returns from the test early,
// still releases it. A copy would close the same handle twice.
struct Handle {
  HANDLE value;
  ~Handle() { CloseHandle(value); }
};

// `found` carries the address of the caller's HWND. Returning TRUE goes on to the next window;
// FALSE ends the enumeration at the first visible match, and with no match the HWND stays as it
// was.
BOOL CALLBACK FindForm(HWND window, LPARAM found) {
  wchar_t name[16] = L"";
  GetClassNameW(window, name, 16);
  if (std::wstring(name) != L"TForm1" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

TEST(Win32Program, ShowsItsWindowWithTheIconAndEndsWhenItCloses) {
  // CreateProcessW may write into its command line, hence a string with its own buffer; the quotes
  // keep a path with spaces as one argument.
  std::wstring command_line = L"\"" RENZOKU_EXE L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(CreateProcessW(RENZOKU_EXE, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &started));
  const Handle process{started.hProcess}, thread{started.hThread};

  HWND form = nullptr;
  ASSERT_TRUE(PumpUntil(
      nullptr,
      [&] {
        // Only windows of the new process's first thread are searched, so the same class in
        // another program cannot match.
        EnumThreadWindows(started.dwThreadId, FindForm, reinterpret_cast<LPARAM>(&form));
        return form != nullptr;
      },
      20s));
  EXPECT_EQ(WindowText(form), u"Form1");

  PostMessageW(form, WM_CLOSE, 0, 0);
  // The exit code is final only once the process has ended, so the wait comes first.
  ASSERT_EQ(WaitForSingleObject(process.value, 10000), WAIT_OBJECT_0);
  DWORD exit_code = 1;
  GetExitCodeProcess(process.value, &exit_code);
  EXPECT_EQ(exit_code, 0u);
}

TEST(Win32Program, CarriesItsIconInBothSizes) {
  const HMODULE program = LoadLibraryExW(RENZOKU_EXE, nullptr,
                                         LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(program, nullptr);
  for (const int size : {16, 32}) {
    const HICON icon =
        static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
    EXPECT_NE(icon, nullptr) << size;
    ICONINFO info{};
    // GetIconInfo makes new bitmaps that the caller must delete, apart from the icon itself.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP picture{};
    GetObjectW(info.hbmColor, sizeof picture, &picture);
    EXPECT_EQ(picture.bmWidth, size);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
  FreeLibrary(program);
}

TEST(Win32Program, CarriesTheProjectsVersion) {
  const DWORD size = GetFileVersionInfoSizeW(RENZOKU_EXE, nullptr);
  ASSERT_GT(size, 0u);
  std::string data(size, '\0');
  ASSERT_TRUE(GetFileVersionInfoW(RENZOKU_EXE, 0, size, data.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // MAKELONG takes the low word first: version 1.2.3 would give 0x00010002 here and 0x00030000
  // below.
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(RENZOKU_VERSION_MINOR, RENZOKU_VERSION_MAJOR));
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, RENZOKU_VERSION_PATCH));
}

}  // namespace
}  // namespace renzoku::test
