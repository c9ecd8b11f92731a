// renzoku-cli against what only Windows does: files that another program holds open,
// names Windows refuses, and arguments that the ANSI code page cannot carry.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "foreign_handle_win32.h"
#include "test_files.h"
#include "worked_example.h"

namespace renzoku {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// "あ.wav=,,,,," and the table "あ=a" in code page 932, and the result of the values below.
const std::string kConfiguration = "\x82\xa0.wav=,,,,,\r\n";
const std::string kTable = "\x82\xa0=a\r\n";
const std::string kResult = "\x82\xa0.wav=- a,100,80,-300,120,40\r\n";

std::vector<std::string> Args(const std::string& configuration) {
  std::vector<std::string> args = test::kExampleArguments;
  args.push_back(configuration);
  return args;
}

using test::ForeignHandle;

class CliWin32 : public testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(dir / "oto.ini", kConfiguration);
    WriteBytes(dir / "tableroma.txt", kTable);
    WriteBytes(dir / "oto.iniedit", "earlier");
  }
  test::ProcessResult Run(const std::string& configuration) {
    return test::RunProcess(RENZOKU_CLI, Args(configuration), dir.path());
  }
  test::TempDir dir;
};

TEST_F(CliWin32, AFileHeldOpenWithoutSharingIsASharingViolation) {
  for (const char* held : {"oto.ini", "tableroma.txt"}) {
    SCOPED_TRACE(held);
    const ForeignHandle other(dir / held, GENERIC_READ, 0);
    ASSERT_TRUE(other.IsOpen());
    const auto result = Run("oto.ini");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "renzoku-cli: I/O error 32.\n");
    EXPECT_EQ(ReadBytes(dir / "oto.iniedit"), "earlier");
  }
  EXPECT_EQ(test::FileNames(dir.path()),
            (std::vector<std::string>{"oto.ini", "oto.iniedit", "tableroma.txt"}));
}

TEST_F(CliWin32, AFileThatAnotherProgramReadsIsReadToo) {
  const ForeignHandle reader(dir / "oto.ini", GENERIC_READ, FILE_SHARE_READ);
  ASSERT_TRUE(reader.IsOpen());
  const auto result = Run("oto.ini");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(ReadBytes(dir / "oto.iniedit"), kResult);
}

TEST_F(CliWin32, ANameWithACharacterWindowsRefusesIsAnInvalidName) {
  const auto result = Run("oto<.ini");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, "renzoku-cli: I/O error 123.\n");
  EXPECT_EQ(ReadBytes(dir / "oto.iniedit"), "earlier");
}

TEST_F(CliWin32, KanaAndCharactersBeyondTheCodePageReachTheFileSystem) {
  // "あ" is in code page 932, "한" (Korean) is not: both must arrive as typed.
  for (const std::string folder : {"\xe3\x81\x82", "\xed\x95\x9c"}) {
    SCOPED_TRACE(folder);
    const fs::path bank = dir.path() / std::u8string(folder.begin(), folder.end());
    fs::create_directory(bank);
    WriteBytes(bank / "oto.ini", kConfiguration);
    const auto result = Run(folder + "/oto.ini");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadBytes(bank / "oto.iniedit"), kResult);
  }
}

}  // namespace
}  // namespace renzoku
