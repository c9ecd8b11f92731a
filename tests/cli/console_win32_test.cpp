// renzoku-cli writing into a console: the console shows its kana as kana, whatever the
// console's code page, because it is given characters rather than bytes.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "test_files.h"

namespace renzoku {
namespace {

struct Handle {
  HANDLE value;
  ~Handle() { CloseHandle(value); }
};

// What the console's screen shows, row after row.
std::u16string ScreenText(HANDLE screen) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(screen, &info);
  std::wstring text(static_cast<std::size_t>(info.dwSize.X) * 10, L' ');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(screen, text.data(), static_cast<DWORD>(text.size()), {0, 0}, &read);
  text.resize(read);
  return {text.begin(), text.end()};
}

TEST(CliConsole, KanaReachAConsoleAsCharacters) {
  test::TempDir dir;
  test::WriteBytes(dir / "oto.ini", "\x82\xa0.wav=,,,,,\r\n");
  test::WriteBytes(dir / "tableroma.txt", "\x82\xa0=a\r\n");

  // A console of this test's own, which the command shares: its standard handles are the
  // console's, not files.
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  const Handle screen{CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                  nullptr)};
  ASSERT_NE(screen.value, INVALID_HANDLE_VALUE);
  // A console of the ANSI code page: bytes written to it are read as code page 932.
  ASSERT_EQ(GetConsoleOutputCP(), 932u);

  std::wstring command_line =
      L"\"" RENZOKU_CLI L"\" --start-offset=100 --increment=250 --consonant=80 --cutoff=-300 "
      L"--preutterance=120 --overlap=40 --dry-run oto.ini missing.ini";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(CreateProcessW(RENZOKU_CLI, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             dir.path().c_str(), &startup, &started));
  const Handle process{started.hProcess}, thread{started.hThread};
  ASSERT_EQ(WaitForSingleObject(process.value, 30000), WAIT_OBJECT_0);

  const std::u16string shown = ScreenText(screen.value);
  FreeConsole();
  EXPECT_NE(shown.find(u"あ.wav=- a,100,80,-300,120,40"), std::u16string::npos);
  // Among two files, the message names the one that failed.
  EXPECT_NE(shown.find(u"renzoku-cli: missing.ini: File not found."), std::u16string::npos);
}

}  // namespace
}  // namespace renzoku
