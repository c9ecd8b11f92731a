// Files and conversions as Windows handles them: sharing, the system's error texts, and
// text longer than the Win32 conversion functions take in one call.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "alias_run.h"
#include "failure.h"
#include "foreign_handle_win32.h"
#include "messages.h"
#include "platform.h"
#include "test_files.h"

namespace renzoku {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

using test::ForeignHandle;

// What the system says for an error code, as a message shows it: the system's own words,
// in the system's language, without the closing full stop and line end.
std::u16string SystemText(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::u16string text(buffer, buffer + length);
  LocalFree(buffer);
  return text;
}

std::u16string RunFailure(const fs::path& config, bool keep_lines) {
  const AliasParameters texts{u"100", u"250", u"80", u"-300", u"120", u"40"};
  OutputList output;
  try {
    if (keep_lines) {
      RunAliasGeneration(config.u16string(), texts, u"tableroma.txt", output);
    } else {
      RunAliasGeneration(config.u16string(), texts, u"tableroma.txt");
    }
  } catch (const Failure& failure) {
    return failure.message();
  }
  return u"";
}

class RunFileWin32 : public testing::TestWithParam<bool> {
 protected:
  test::TempDir dir;
  fs::path config = dir / "oto.ini";
  fs::path result = dir / "oto.iniedit";
};

TEST_P(RunFileWin32, ResultPathThatIsAFolderCannotBeCreated) {
  WriteBytes(config, "copied\r\n");
  fs::create_directory(result);
  // The system's own text, in the system's language, trimmed as every such message is.
  EXPECT_EQ(RunFailure(config, GetParam()),
            CannotCreateFailure(result.u16string(), SystemText(ERROR_ACCESS_DENIED)).message());
  EXPECT_TRUE(fs::is_empty(result));
  EXPECT_EQ(test::FileNames(dir.path()), (std::vector<std::string>{"oto.ini", "oto.iniedit"}));
}

TEST_P(RunFileWin32, ResultHeldOpenByAnotherProgramKeepsTheEarlierResult) {
  WriteBytes(config, "copied\r\n");
  WriteBytes(result, "earlier");
  {
    const ForeignHandle editor(result, GENERIC_READ | GENERIC_WRITE, 0);
    ASSERT_TRUE(editor.IsOpen());
    const std::u16string prefix = u"Cannot create file \"" + result.u16string() + u"\". ";
    EXPECT_EQ(RunFailure(config, GetParam()).substr(0, prefix.size()), prefix);
  }
  EXPECT_EQ(ReadBytes(result), "earlier");
  EXPECT_EQ(test::FileNames(dir.path()), (std::vector<std::string>{"oto.ini", "oto.iniedit"}));
}

INSTANTIATE_TEST_SUITE_P(WindowAndCommandLine, RunFileWin32, testing::Bool());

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
