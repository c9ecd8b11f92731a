// renzoku-cli as scripts use it: one run per configuration file, messages on standard
// error, exit status 0, 1 or 2.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "test_files.h"
#include "worked_example.h"

namespace renzoku {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

const std::string& kConfiguration = test::kExampleConfiguration;
const std::string& kTable = test::kExampleTable;
const std::string& kResult = test::kExampleResult;
// Puts the shared example values ahead of what a test adds. All six values are required, so a test
// that leaves one out or changes one spells its whole argument list instead.
std::vector<std::string> Args(std::vector<std::string> extra) {
  std::vector<std::string> args = test::kExampleArguments;
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// GoogleTest builds a new fixture for each test, so each one starts in an empty folder of its own
// and sees no files left by another.
class Cli : public testing::Test {
 protected:
  // The command runs with the test's folder as its current directory, so relative names such as
  // oto.ini and the default tableroma.txt are looked up there.
  test::ProcessResult Run(const std::vector<std::string>& args) {
    return test::RunProcess(RENZOKU_CLI, args, dir.path());
  }
  test::TempDir dir;
};

TEST_F(Cli, SetsUpAFileWithTheTableOfTheCurrentDirectory) {
  WriteBytes(dir / "oto.ini", kConfiguration);
  WriteBytes(dir / "tableroma.txt", kTable);
  const auto result = Run(Args({"oto.ini"}));
  EXPECT_EQ(result.exit_code, 0);
  // A run with nothing to report is silent on both streams.
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, "");
  // The result's name is the configuration's with "edit" appended, so the input itself stays as it
  // was.
  EXPECT_EQ(ReadBytes(dir / "oto.iniedit"), kResult);
  EXPECT_EQ(ReadBytes(dir / "oto.ini"), kConfiguration);
}

// OpenUtau keeps many banks in UTF-8: the result stays UTF-8, with the aliases that the
// same bank in code page 932 gives.
TEST_F(Cli, Utf8BankGivesTheSameAliasesInUtf8) {
  // The first line ends in CR LF and the second in a bare LF; the result ends both in CR LF. There
  // is no byte-order mark here, and none may appear in the result.
  const std::string bank = "_あかあ.wav=,,,,,\r\nkeep.wav=k,1,2,3,4,5\n";
  WriteBytes(dir / "oto.ini", bank);
  WriteBytes(dir / "tableroma.txt", kTable);
  const auto result = Run(Args({"oto.ini"}));
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // One line per kana, each offset one increment after the last: 100, 100 + 250 = 350, 350 + 250 =
  // 600. The line that already has values is copied.
  EXPECT_EQ(ReadBytes(dir / "oto.iniedit"),
            "_あかあ.wav=- a,100,80,-300,120,40\r\n"
            "_あかあ.wav=あ ka,350,80,-300,120,40\r\n"
            "_あかあ.wav=か a,600,80,-300,120,40\r\n"
            "keep.wav=k,1,2,3,4,5\r\n");
  EXPECT_EQ(ReadBytes(dir / "oto.ini"), bank);
}

// The table's path is taken from the current directory, not from the configuration's folder, while
// the result still goes beside the configuration. No tableroma.txt exists, so the default cannot
// stand in for the option.
TEST_F(Cli, TableOptionNamesAnotherTable) {
  fs::create_directory(dir / "bank");
  WriteBytes(dir / "bank" / "oto.ini", kConfiguration);
  WriteBytes(dir / "kana.txt", kTable);
  const auto result = Run(Args({"--table=kana.txt", "bank/oto.ini"}));
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(ReadBytes(dir / "bank" / "oto.iniedit"), kResult);
}

// The folder B3 is never made, and it comes between two good ones: C4 shows that the run goes on
// after the failure, yet the exit status is still 1.
TEST_F(Cli, AFailedFileIsReportedAndTheOthersAreStillDone) {
  for (const char* pitch : {"A3", "C4"}) {
    fs::create_directory(dir / pitch);
    WriteBytes(dir / pitch / "oto.ini", kConfiguration);
  }
  WriteBytes(dir / "tableroma.txt", kTable);
  const auto result = Run(Args({"A3/oto.ini", "B3/oto.ini", "C4/oto.ini"}));
  EXPECT_EQ(result.exit_code, 1);
  // Among several files, the message names the file that failed.
  EXPECT_EQ(result.err, "renzoku-cli: B3/oto.ini: Invalid file name - B3/oto.ini.\n");
  EXPECT_EQ(ReadBytes(dir / "A3" / "oto.iniedit"), kResult);
  EXPECT_EQ(ReadBytes(dir / "C4" / "oto.iniedit"), kResult);
  // The failed attempt must not create the missing folder either.
  EXPECT_FALSE(fs::exists(dir / "B3"));
}

TEST_F(Cli, FailuresReadAsTheWindowShowsThem) {
  WriteBytes(dir / "oto.ini", kConfiguration);
  WriteBytes(dir / "tableroma.txt", kTable);
  WriteBytes(dir / "oto.iniedit", "earlier");
  // The rejected text stands between doubled single quotes, so an empty value shows as four quotes
  // in a row. With a single configuration file the message does not start with its name.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--start-offset=Start Offset", "--increment=1",
        "--consonant=", "--cutoff=", "--preutterance=", "--overlap=", "oto.ini"},
       "renzoku-cli: ''Start Offset'' is not a valid integer value.\n"},
      {{"--start-offset=", "--increment=1",
        "--consonant=", "--cutoff=", "--preutterance=", "--overlap=", "oto.ini"},
       "renzoku-cli: '''' is not a valid integer value.\n"},
      {Args({"missing.ini"}), "renzoku-cli: File not found.\n"},
      {Args({"--table=none.txt", "oto.ini"}), "renzoku-cli: File not found.\n"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    const auto result = Run(args);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, message);
    // An earlier result survives each failure, so none of these runs may touch the result file
    // before it fails.
    EXPECT_EQ(ReadBytes(dir / "oto.iniedit"), "earlier");
  }
}

TEST_F(Cli, TextsArePassedOnExactlyAsTyped) {
  WriteBytes(dir / "oto.ini", "\x82\xa0.wav=,,,,,\r\n");
  WriteBytes(dir / "tableroma.txt", kTable);
  // The increment must be accepted as an integer, but a single kana gives a single line, so its
  // value never reaches the result.
  const auto result = Run({"--start-offset= -5", "--increment=$10", "--consonant=", "--cutoff=-1,5",
                           "--preutterance=--x", "--overlap=\xe3\x81\x8b", "oto.ini"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // Only the offset is normalised, from " -5" to -5. The empty consonant leaves an empty field,
  // the cutoff keeps its comma, "--x" is not taken for an option, and the overlap, typed in UTF-8,
  // is written in code page 932.
  EXPECT_EQ(ReadBytes(dir / "oto.iniedit"), "\x82\xa0.wav=- a,-5,,-1,5,--x,\x82\xa9\r\n");
}

TEST_F(Cli, DryRunPrintsUtf8AndWritesNothing) {
  WriteBytes(dir / "oto.ini", kConfiguration);
  WriteBytes(dir / "tableroma.txt", kTable);
  const auto result = Run(Args({"--dry-run", "oto.ini"}));
  EXPECT_EQ(result.exit_code, 0);
  // Printed lines end in a bare LF, unlike the CR LF of a result file.
  EXPECT_EQ(result.out,
            "_\xe3\x81\x82\xe3\x81\x8b\xe3\x81\x82.wav=- a,100,80,-300,120,40\n"
            "_\xe3\x81\x82\xe3\x81\x8b\xe3\x81\x82.wav=\xe3\x81\x82 ka,350,80,-300,120,40\n"
            "_\xe3\x81\x82\xe3\x81\x8b\xe3\x81\x82.wav=\xe3\x81\x8b a,600,80,-300,120,40\n"
            "keep.wav=k,1,2,3,4,5\n");
  EXPECT_FALSE(fs::exists(dir / "oto.iniedit"));
}

// The aliases UTAU and OpenUtau look up, for one pitch of a bank; the window and the
// default stay as they were.
TEST_F(Cli, AliasOptionsReachTheResult) {
  WriteBytes(dir / "oto.ini", test::Cp932Lines({"_あかあ.wav=,,,,,", "_か.wav=,,,,,"}));
  WriteBytes(dir / "tableroma.txt", kTable);
  const auto result = Run(Args(
      {"--alias-style=vowel-kana", "--suffix=A3", "--duplicates=number", "--ending=R", "oto.ini"}));
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // Offsets start again at 100 for each name, and the ending takes the step after the last kana:
  // 100 + 3 * 250 = 850. Duplicates are counted across the whole file, so the second "a R" gets
  // its 2 from the other name's line, and the number goes before the suffix: "a R2A3".
  EXPECT_EQ(ReadBytes(dir / "oto.iniedit"), test::Cp932Lines({
                                                "_あかあ.wav=- あA3,100,80,-300,120,40",
                                                "_あかあ.wav=a かA3,350,80,-300,120,40",
                                                "_あかあ.wav=a あA3,600,80,-300,120,40",
                                                "_あかあ.wav=a RA3,850,80,-300,120,40",
                                                "_か.wav=- かA3,100,80,-300,120,40",
                                                "_か.wav=a R2A3,350,80,-300,120,40",
                                            }));
}

// No oto.ini is written here: a wrong option value must end the run with status 2, not with the
// status 1 of a file that cannot be opened.
TEST_F(Cli, AWrongStyleOrDuplicatesModeIsNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"--alias-style=vowel", "--alias-style: vowel not in {kana-romaji,vowel-kana,vowel-romaji}"},
      {"--duplicates=twice", "--duplicates: twice not in {drop,keep,number}"},
  };
  for (const auto& [option, message] : cases) {
    SCOPED_TRACE(option);
    const auto result = Run(Args({option, "oto.ini"}));
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
  }
}

TEST_F(Cli, UsageErrorsExitWithTwoAndTheUsage) {
  // In order: no values at all, no configuration file, an unknown option, and one value (the
  // overlap) left out.
  const std::vector<std::string> cases[] = {
      {"oto.ini"},
      Args({}),
      Args({"--bogus", "oto.ini"}),
      {"--start-offset=1", "--increment=1",
       "--consonant=", "--cutoff=", "--preutterance=", "oto.ini"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const auto result = Run(args);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find("Usage: renzoku-cli"), std::string::npos) << result.err;
    // The folder was empty before the run, so this shows that a usage error creates no file.
    EXPECT_TRUE(test::FileNames(dir.path()).empty());
  }
}

// Help needs none of the required values and goes to standard output with status 0, whereas the
// usage after an error goes to standard error.
TEST_F(Cli, HelpExplainsEveryOptionWithAnExample) {
  const auto result = Run({"--help"});
  EXPECT_EQ(result.exit_code, 0);
  for (const char* text :
       {"--start-offset", "--increment", "--consonant", "--cutoff", "--preutterance", "--overlap",
        "--table", "--alias-style", "--suffix", "--duplicates", "--ending", "--sound-alike",
        "--dry-run", "CONFIG", "Example:", "oto.iniedit", "a かA3", "a か2A3", "a R"}) {
    EXPECT_NE(result.out.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace renzoku
