// Banks and tables kept in UTF-8 (as OpenUtau and modern editors save them) next to those in
// code page 932: the same names give the same aliases, and a result keeps its bank's encoding.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "failure.h"
#include "run/alias_run.h"
#include "test_files.h"
#include "worked_example.h"

namespace renzoku {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

const AliasParameters& kParameters = test::kExampleParameters;

// How the bytes of a test file are stored.
enum class Stored { Cp932, Utf8, Utf8WithMark };

const char* NameOf(Stored stored) {
  switch (stored) {
    case Stored::Cp932:
      return "code page 932";
    case Stored::Utf8:
      return "UTF-8";
    case Stored::Utf8WithMark:
      return "UTF-8 with a byte-order mark";
  }
  return "?";
}

// UTF-8 lines, each followed by CR LF, stored as asked.
std::string Stored(Stored stored, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  switch (stored) {
    case Stored::Cp932:
      return test::Cp932(text);
    case Stored::Utf8:
      return text;
    case Stored::Utf8WithMark:
      return "\xef\xbb\xbf" + text;
  }
  return text;
}

const std::vector<std::string> kTableLines{"きゃ=kya", "あ=a", "か=ka", "き=ki", "ん=n"};
const std::vector<std::string> kConfigurationLines{
    "_あかきゃん.wav=,,,,,",
    "あ.wav=- あ,1,2,3,4,5",
    "_きゃあ.wav=,,,,,",
};
const std::vector<std::string> kResultLines{
    "_あかきゃん.wav=- a,100,80,-300,120,40",
    "_あかきゃん.wav=あ ka,350,80,-300,120,40",
    "_あかきゃん.wav=か kya,600,80,-300,120,40",
    "_あかきゃん.wav=ゃ n,850,80,-300,120,40",
    "あ.wav=- あ,1,2,3,4,5",
    "_きゃあ.wav=- kya,100,80,-300,120,40",
    "_きゃあ.wav=ゃ a,350,80,-300,120,40",
};

class Utf8Bank : public testing::Test {
 protected:
  test::TempDir dir;
  fs::path configuration = dir / "oto.ini";
  fs::path result = dir / "oto.iniedit";
  fs::path table = dir / "tableroma.txt";
};

TEST_F(Utf8Bank, EveryEncodingOfBankAndTableGivesTheSameAliasesInTheBanksEncoding) {
  OutputList expected;
  for (const auto& line : kResultLines) expected.Add(platform::FromUtf8(line));
  for (const auto configuration_stored : {Stored::Cp932, Stored::Utf8, Stored::Utf8WithMark}) {
    for (const auto table_stored : {Stored::Cp932, Stored::Utf8, Stored::Utf8WithMark}) {
      SCOPED_TRACE(std::string("bank in ") + NameOf(configuration_stored) + ", table in " +
                   NameOf(table_stored));
      const std::string bank = Stored(configuration_stored, kConfigurationLines);
      WriteBytes(configuration, bank);
      WriteBytes(table, Stored(table_stored, kTableLines));
      // The window keeps the lines; the command line streams them. Both write the same.
      OutputList memo;
      RunAliasGeneration(configuration.u16string(), kParameters, table.u16string(), memo);
      EXPECT_EQ(memo, expected);
      EXPECT_EQ(ReadBytes(result), Stored(configuration_stored, kResultLines));
      fs::remove(result);
      RunAliasGeneration(configuration.u16string(), kParameters, table.u16string());
      EXPECT_EQ(ReadBytes(result), Stored(configuration_stored, kResultLines));
      EXPECT_EQ(ReadBytes(configuration), bank);
    }
  }
}

TEST_F(Utf8Bank, LinesCodePage932CannotHoldAreCopiedByteForByte) {
  // ゔ, é and an emoji (a surrogate pair) have no code page 932 bytes.
  const std::string line = "ゔ.wav=é 🎤,1,2,3,4,5\r\n";
  WriteBytes(configuration, "\xef\xbb\xbf" + line + "_あ.wav=,,,,,\r\n");
  WriteBytes(table, test::Cp932Lines({"あ=a"}));
  RunAliasGeneration(configuration.u16string(), kParameters, table.u16string());
  EXPECT_EQ(ReadBytes(result), "\xef\xbb\xbf" + line + "_あ.wav=- a,100,80,-300,120,40\r\n");
}

struct AnsiCase {
  const char* name;
  std::string configuration;
  std::string result;
};

TEST_F(Utf8Bank, AnythingButValidUtf8IsReadInTheCodePageAsBefore) {
  WriteBytes(table, test::Cp932Lines({"あ=a"}));
  const std::string aliases = test::Cp932("_あ.wav=- a,100,80,-300,120,40\r\n");
  const AnsiCase cases[] = {
      // The mark reads as the code page reads its bytes: 30FB, FF7F.
      {"MarkThenCodePage932", "\xef\xbb\xbf" + test::Cp932("_あ.wav=,,,,,\r\n"),
       "\x81\x45\xbf" + aliases},
      // A file that is not UTF-8 throughout reads as it always did, even where a line of
      // it is UTF-8: E3 81 is one character, and 82 takes the "." along, so ".wav" becomes
      // "・wav" (81 45) and the line is copied, not set up.
      {"Utf8ThenCodePage932", "_\xe3\x81\x82.wav=,,,,,\r\n" + test::Cp932("_あ.wav=,,,,,\r\n"),
       "_\xe3\x81\x81\x45wav=,,,,,\r\n" + aliases},
      {"AsciiOnly", "a.wav=x,1,2,3,4,5\n", "a.wav=x,1,2,3,4,5\r\n"},
  };
  for (const auto& [name, bytes, expected] : cases) {
    SCOPED_TRACE(name);
    WriteBytes(configuration, bytes);
    RunAliasGeneration(configuration.u16string(), kParameters, table.u16string());
    EXPECT_EQ(ReadBytes(result), expected);
  }
}

TEST_F(Utf8Bank, AMarkAloneGivesAResultOfTheMarkAlone) {
  WriteBytes(configuration, "\xef\xbb\xbf");
  OutputList memo{u"from an earlier run"};
  RunAliasGeneration(configuration.u16string(), kParameters, table.u16string(), memo);
  EXPECT_TRUE(memo.empty());
  EXPECT_EQ(ReadBytes(result), "\xef\xbb\xbf");
}

}  // namespace
}  // namespace renzoku
