// Files and conversions as Windows handles them: sharing, the system's error texts, and
// text longer than the Win32 conversion functions take in one call.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "failure.h"
#include "foreign_handle_win32.h"
#include "platform/platform.h"
#include "run/alias_run.h"
#include "run_failure.h"
#include "test_files.h"

namespace renzoku {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

using test::ForeignHandle;

using test::RunFailure;
using test::RunWay;

class RunFileWin32 : public testing::TestWithParam<RunWay> {
 protected:
  test::TempDir dir;
  fs::path configuration = dir / "oto.ini";
  fs::path result = dir / "oto.iniedit";
};

TEST_P(RunFileWin32, ResultPathThatIsAFolderCannotBeCreated) {
  WriteBytes(configuration, "copied\r\n");
  fs::create_directory(result);
  // The system's own text follows, in the system's language, without its closing full
  // stop or line end.
  const std::u16string message = RunFailure(configuration.u16string(), GetParam());
  const std::u16string prefix = u"Cannot create file \"" + result.u16string() + u"\". ";
  ASSERT_GT(message.size(), prefix.size());
  EXPECT_EQ(message.substr(0, prefix.size()), prefix);
  for (const char16_t unwanted : {u'.', u'\u3002', u'\n', u'\r', u' '}) {
    EXPECT_NE(message.back(), unwanted);
  }
  EXPECT_TRUE(fs::is_empty(result));
  EXPECT_EQ(test::FileNames(dir.path()), (std::vector<std::string>{"oto.ini", "oto.iniedit"}));
}

TEST_P(RunFileWin32, ResultHeldOpenByAnotherProgramKeepsTheEarlierResult) {
  WriteBytes(configuration, "copied\r\n");
  WriteBytes(result, "earlier");
  {
    const ForeignHandle editor(result, GENERIC_READ | GENERIC_WRITE, 0);
    ASSERT_TRUE(editor.IsOpen());
    const std::u16string prefix = u"Cannot create file \"" + result.u16string() + u"\". ";
    EXPECT_EQ(RunFailure(configuration.u16string(), GetParam()).substr(0, prefix.size()), prefix);
  }
  EXPECT_EQ(ReadBytes(result), "earlier");
  EXPECT_EQ(test::FileNames(dir.path()), (std::vector<std::string>{"oto.ini", "oto.iniedit"}));
}

INSTANTIATE_TEST_SUITE_P(WindowAndCommandLine, RunFileWin32,
                         testing::Values(RunWay::KeepLines, RunWay::Streamed),
                         testing::PrintToStringParamName());

TEST(InputFileWin32, OthersMayReadButNotWriteWhileItIsOpen) {
  test::TempDir dir;
  const fs::path path = dir / "oto.ini";
  WriteBytes(path, "line\r\n");
  {
    platform::InputFile file(path.u16string());
    const ForeignHandle reader(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_TRUE(reader.IsOpen()) << reader.error();
    const ForeignHandle writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(writer.error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  }
  const ForeignHandle writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  EXPECT_TRUE(writer.IsOpen()) << writer.error();
}

TEST(InputFileWin32, ANameHoldingANulIsInvalidRatherThanCutShort) {
  test::TempDir dir;
  WriteBytes(dir / "oto", "another file\r\n");
  const std::u16string path = (dir / "oto").u16string() + u'\0' + u".ini";
  try {
    platform::InputFile file(path);
    ADD_FAILURE() << "opened";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.message(), u"I/O error 123");
  }
}

// The Win32 conversion functions take at most 2^31 units, so long text goes through in
// pieces of 2^24; a character that straddles a piece's end must come through whole.
constexpr std::size_t kPiece = std::size_t{1} << 24;

TEST(LongTextWin32, CodePageKeepsADoubleByteCharacterAcrossPieces) {
  // "あ," three bytes at a time: 2^24 is not a multiple of 3, so some "あ" straddles.
  std::string bytes;
  std::u16string expected;
  for (std::size_t i = 0; i < kPiece / 3 + 2; ++i) {
    bytes += "\x82\xa0,";
    expected += u"あ,";
  }
  ASSERT_EQ(static_cast<unsigned char>(bytes[kPiece - 1]), 0x82);
  platform::CodePage code_page;
  std::u16string text;
  code_page.Decode(bytes, text);
  EXPECT_TRUE(text == expected);
  std::string encoded;
  code_page.Encode(text, encoded);
  EXPECT_TRUE(encoded == bytes);
}

TEST(LongTextWin32, Utf8KeepsCharactersAcrossPieces) {
  const std::string before(kPiece - 2, 'a');
  const std::string utf8 = before + "\xe3\x81\x82" + "\xf0\x9f\x98\x80" + "b";
  const std::u16string units = std::u16string(before.begin(), before.end()) + u"あ😀b";
  EXPECT_TRUE(platform::FromUtf8(utf8) == units);
  // The surrogate pair of 😀 straddles the end of the first piece.
  ASSERT_EQ(units.size(), kPiece + 2);
  EXPECT_TRUE(platform::ToUtf8(units) == utf8);
}

}  // namespace
}  // namespace renzoku
