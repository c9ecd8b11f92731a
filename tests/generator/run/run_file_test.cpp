// The run as the window and the command line make it: real files, the table looked up
// in the current directory, and the result replaced whole or not at all.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "failure.h"
#include "platform/platform.h"
#include "run/alias_run.h"
#include "run_failure.h"
#include "test_files.h"
#include "worked_example.h"

namespace renzoku {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// Bound by reference, not copied, so nothing here reads the shared strings while static objects
// are still being initialized.
const std::string& kConfiguration = test::kExampleConfiguration;
const std::string& kTable = test::kExampleTable;
const std::string& kResult = test::kExampleResult;

std::u16string U16(const fs::path& path) {
  return path.u16string();
}

// Runs the command line's way, the lines going straight to the file.
std::u16string RunFailure(const std::u16string& configuration, const std::u16string& table) {
  return test::RunFailure(configuration, test::RunWay::Streamed, test::kExampleParameters, table);
}

// Each test gets a fresh folder and the three paths in it, but no files: a test writes those it
// needs. The folder must be declared first, as the paths are built from it.
class RunFile : public testing::Test {
 protected:
  test::TempDir dir;
  fs::path configuration = dir / "oto.ini";
  fs::path result = dir / "oto.iniedit";
  fs::path table = dir / "tableroma.txt";
};

TEST_F(RunFile, WritesTheWorkedExampleByteForByte) {
  WriteBytes(configuration, kConfiguration);
  WriteBytes(table, kTable);
  // Taken before the run to show that the configuration is not even rewritten with the same bytes.
  const auto written_before = fs::last_write_time(configuration);
  EXPECT_EQ(RunFailure(U16(configuration), U16(table)), u"");
  EXPECT_EQ(ReadBytes(result), kResult);
  EXPECT_EQ(ReadBytes(configuration), kConfiguration);
  EXPECT_EQ(fs::last_write_time(configuration), written_before);
  // The full list of names also proves that no temporary file stays behind.
  EXPECT_EQ(test::FileNames(dir.path()),
            (std::vector<std::string>{"oto.ini", "oto.iniedit", "tableroma.txt"}));
}

TEST_F(RunFile, TheWindowsRunKeepsTheLinesAndWritesTheSameBytes) {
  WriteBytes(configuration, kConfiguration);
  WriteBytes(table, kTable);
  // Starts with a line of its own, which must be gone afterwards: the run replaces the list and
  // does not add to it.
  OutputList memo{u"from an earlier run"};
  RunAliasGeneration(U16(configuration), test::kExampleParameters, U16(table), memo);
  EXPECT_EQ(ReadBytes(result), kResult);
  // The lines in memory are the text without line ends. The offsets rise by the increment of 250:
  // 100, 350, 600.
  EXPECT_EQ(memo, (OutputList{u"_あかあ.wav=- a,100,80,-300,120,40",
                              u"_あかあ.wav=あ ka,350,80,-300,120,40",
                              u"_あかあ.wav=か a,600,80,-300,120,40", u"keep.wav=k,1,2,3,4,5"}));
}

TEST_F(RunFile, ReplacesAnEarlierResultAndGivesTheSameBytesTwice) {
  WriteBytes(configuration, kConfiguration);
  WriteBytes(table, kTable);
  // Much longer than the new result, so a file overwritten in place without being shortened would
  // keep a tail of it.
  WriteBytes(result, std::string(100000, 'o'));
  EXPECT_EQ(RunFailure(U16(configuration), U16(table)), u"");
  EXPECT_EQ(ReadBytes(result), kResult);
  // The second run meets the result of the first, which must be neither read nor added to.
  EXPECT_EQ(RunFailure(U16(configuration), U16(table)), u"");
  EXPECT_EQ(ReadBytes(result), kResult);
}

TEST_F(RunFile, RelativePathsUseTheCurrentDirectory) {
  WriteBytes(configuration, kConfiguration);
  WriteBytes(table, kTable);
  // Both the configuration and the default table name are relative from here on; the result is
  // then checked by its full path.
  test::CurrentDirectory here(dir.path());
  EXPECT_EQ(RunFailure(u"oto.ini", std::u16string(kDefaultTableName)), u"");
  EXPECT_EQ(ReadBytes(result), kResult);
}

TEST_F(RunFile, EmptyOutputGivesAnEmptyFile) {
  // No table is written either: with no alias to make, its absence must not matter.
  WriteBytes(configuration, "");
  EXPECT_EQ(RunFailure(U16(configuration), U16(table)), u"");
  EXPECT_EQ(ReadBytes(result), "");
}

TEST_F(RunFile, CopiedLinesNeverOpenTheTable) {
  // A bare line feed and a last line without any end: both come out with a carriage return and
  // line feed.
  WriteBytes(configuration, "a\nb");
  // The table's path leads nowhere, so any attempt to open it would end the run with "File not
  // found".
  EXPECT_EQ(RunFailure(U16(configuration), U16(dir / "missing.txt")), u"");
  EXPECT_EQ(ReadBytes(result), "a\r\nb\r\n");
}

// The maker's choices of kana for romaji names are read beside the table, wherever the
// table is, in either encoding; the names that held tokens the table does not know are in
// the summary with them.
TEST_F(RunFile, RomajiNamesReadTheChoicesBesideTheTable) {
  // A folder apart from the configuration's, so that choices looked up beside the configuration
  // would not be found.
  const fs::path tables = dir / "tables";
  fs::create_directory(tables);
  WriteBytes(configuration, test::Cp932Lines({"ji_wo_la.wav=,,,,,", "_あ.wav=,,,,,",
                                              "a_h.wav=,,,,,", "keep.wav=- ka,1,2,3,4,5"}));
  // Both ji and wo have two kana here. Without a choices file the one listed first is taken: じ
  // over ぢ, and うぉ over を.
  WriteBytes(tables / "tableroma.txt",
             test::Cp932Lines({"うぉ=wo", "あ=a", "じ=ji", "ぢ=ji", "を=wo"}));
  const AliasParameters parameters = test::kExampleParameters;
  const RunOptions vowel_kana{.naming = {.style = AliasStyle::VowelKana}};
  OutputList lines;
  // The first run has no choices file, which is no error.
  RunSummary summary = RunAliasGeneration(U16(configuration), parameters,
                                          U16(tables / "tableroma.txt"), lines, vowel_kana);
  // The unknown la is written as it stands, while the h alone gives no line, so a_h.wav has just
  // one. The line of keep.wav is copied with its romaji, although the style asks for kana.
  EXPECT_EQ(lines,
            (OutputList{u"ji_wo_la.wav=- じ,100,80,-300,120,40",
                        u"ji_wo_la.wav=i うぉ,350,80,-300,120,40",
                        u"ji_wo_la.wav=o la,600,80,-300,120,40", u"_あ.wav=- あ,100,80,-300,120,40",
                        u"a_h.wav=- あ,100,80,-300,120,40", u"keep.wav=- ka,1,2,3,4,5"}));
  // Listed in the order of the configuration, and only for names that held such a token.
  EXPECT_EQ(summary.unknown_tokens,
            (std::vector<UnknownTokens>{{u"ji_wo_la.wav", {u"la"}}, {u"a_h.wav", {u"h"}}}));

  // UTF-8, with a byte-order mark, as a modern editor saves it.
  WriteBytes(tables / std::string(platform::ToUtf8(kRomajiChoicesName)),
             "\xEF\xBB\xBFji=\xE3\x81\xA2\r\nwo=\xE3\x82\x92\r\n");
  // The same list is passed again, so the first lines checked below must come from this run.
  summary = RunAliasGeneration(U16(configuration), parameters, U16(tables / "tableroma.txt"), lines,
                               vowel_kana);
  EXPECT_EQ(lines[0], u"ji_wo_la.wav=- ぢ,100,80,-300,120,40");
  EXPECT_EQ(lines[1], u"ji_wo_la.wav=i を,350,80,-300,120,40");
  // The result keeps the configuration's encoding, even though the choices were read as UTF-8.
  EXPECT_EQ(ReadBytes(result),
            test::Cp932Lines(
                {"ji_wo_la.wav=- ぢ,100,80,-300,120,40", "ji_wo_la.wav=i を,350,80,-300,120,40",
                 "ji_wo_la.wav=o la,600,80,-300,120,40", "_あ.wav=- あ,100,80,-300,120,40",
                 "a_h.wav=- あ,100,80,-300,120,40", "keep.wav=- ka,1,2,3,4,5"}));
}

// One way for a run to fail. The folder is prepared by a function because its path is known only
// once the test runs.
struct FailureCase {
  // Used as the end of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  // Prepares the folder; returns the configuration path to run and the table path.
  std::function<std::pair<fs::path, fs::path>(const fs::path&)> setup;
  // The expected message; "$" stands for the configuration path as given.
  std::u16string message;
};

// GoogleTest finds this by argument type when it prints a parameter; without it, it would dump the
// bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class RunFileFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(RunFileFailure, NamesTheCauseAndLeavesEverythingAsItWas) {
  test::TempDir dir;
  const auto [configuration, table] = GetParam().setup(dir.path());
  // An earlier result beside the configuration must survive the failed run.
  const fs::path earlier = fs::path(configuration.string() + "edit");
  // Some cases have no real folder to hold an earlier result: the folder is missing, is a file, or
  // the path is empty. Those check only the message and the names.
  const bool has_earlier =
      fs::is_directory(earlier.parent_path()) && !fs::exists(earlier) && !configuration.empty();
  if (has_earlier) WriteBytes(earlier, "earlier result\r\n");
  // Taken after the setup and the earlier result, so any difference at the end is the run's doing.
  const auto names_before = test::FileNames(dir.path());

  std::u16string expected = GetParam().message;
  // Only the first mark is replaced. The path is put in as given because the folder differs from
  // run to run.
  if (const auto at = expected.find(u'$'); at != std::u16string::npos) {
    expected.replace(at, 1, U16(configuration));
  }
  EXPECT_EQ(RunFailure(U16(configuration), U16(table)), expected);
  if (has_earlier) {
    EXPECT_EQ(ReadBytes(earlier), "earlier result\r\n");
  }
  // Where no earlier result was written, this shows that the failed run created none.
  EXPECT_EQ(test::FileNames(dir.path()), names_before);
}

// Returns the table's path without making the table. The missing-table case relies on this, and
// the case with a folder in its place makes that folder first.
std::pair<fs::path, fs::path> WithConfig(const fs::path& dir, const std::string& bytes) {
  WriteBytes(dir / "oto.ini", bytes);
  return {dir / "oto.ini", dir / "tableroma.txt"};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunFileFailure,
    testing::Values(FailureCase{"MissingFile",
                                [](const fs::path& dir) {
                                  // The table does not exist here or in the next four cases, which
                                  // must fail on the configuration before it could matter.
                                  return std::pair{dir / "none.ini", dir / "t.txt"};
                                },
                                u"File not found"},
                    FailureCase{"MissingFolderOnTheWay",
                                [](const fs::path& dir) {
                                  // A missing folder is told apart from a missing file: this
                                  // message names the path, the one above does not.
                                  return std::pair{dir / "gone" / "oto.ini", dir / "t.txt"};
                                },
                                u"Invalid file name - $"},
                    FailureCase{"FileOnTheWay",
                                [](const fs::path& dir) {
                                  // An ordinary file used as a folder gives the same message as a
                                  // folder that is missing.
                                  WriteBytes(dir / "file", "");
                                  return std::pair{dir / "file" / "oto.ini", dir / "t.txt"};
                                },
                                u"Invalid file name - $"},
                    FailureCase{"ConfigurationIsAFolder",
                                [](const fs::path& dir) {
                                  // Here the earlier result can be written, since the folder
                                  // around it exists, and it must survive.
                                  fs::create_directory(dir / "oto.ini");
                                  return std::pair{dir / "oto.ini", dir / "t.txt"};
                                },
                                u"File access denied"},
                    FailureCase{"EmptyPath",
                                [](const fs::path& dir) {
                                  // An empty path is reported like a missing file, not as an
                                  // invalid name.
                                  return std::pair{fs::path(), dir / "t.txt"};
                                },
                                u"File not found"},
                    FailureCase{"TableMissingWhenNeeded",
                                [](const fs::path& dir) { return WithConfig(dir, kConfiguration); },
                                u"File not found"},
                    FailureCase{"TableIsAFolder",
                                [](const fs::path& dir) {
                                  // The configuration is good, so the run gets as far as needing
                                  // the table and fails there. The earlier result must still be
                                  // whole.
                                  fs::create_directory(dir / "tableroma.txt");
                                  return WithConfig(dir, kConfiguration);
                                },
                                u"File access denied"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace renzoku
