// renzoku-cli --listen as a bank maker runs it: one line per file saying what was heard,
// recordings that cannot be heard left on the grid, and every byte as before without it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "child_process.h"
#include "test_files.h"

namespace renzoku {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

const std::string kTable = test::Cp932Lines({"あ=a", "か=ka"});
const std::vector<std::string> kValues{"--start-offset=1000", "--increment=500",
                                       "--consonant=375",     "--cutoff=-583",
                                       "--preutterance=250",  "--overlap=83"};

std::vector<std::string> Args(std::vector<std::string> extra) {
  std::vector<std::string> args = kValues;
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

class CliListen : public testing::Test {
 protected:
  CliListen() {
    WriteBytes(dir / "tableroma.txt", kTable);
    fs::create_directory(dir / "A3");
    WriteBytes(dir / "A3" / "oto.ini", kConfiguration);
    // Not a recording at all, as a damaged download may leave.
    // A UTF-8 name: a narrow one would be read in the ANSI code page on Windows.
    WriteBytes(dir.path() / "A3" / u8"_かあ.wav", "not a recording\r\n");
  }
  test::ProcessResult Run(const std::vector<std::string>& args) {
    return test::RunProcess(RENZOKU_CLI, args, dir.path());
  }

  const std::string kConfiguration = test::Cp932Lines({
      "_あか.wav=,,,,,",
      "_かあ.wav=,,,,,",
      "_あかあ.wav=,,,,,",
      "keep.wav=k,1,2,3,4,5",
  });
  // Both the missing and the unreadable recording keep the typed tempo.
  const std::string kGridResult = test::Cp932Lines({
      "_あか.wav=- a,1000,375,-583,250,83",
      "_あか.wav=あ ka,1500,375,-583,250,83",
      "_かあ.wav=- ka,1000,375,-583,250,83",
      "_かあ.wav=か a,1500,375,-583,250,83",
      "_あかあ.wav=- a,1000,375,-583,250,83",
      "_あかあ.wav=あ ka,1500,375,-583,250,83",
      "_あかあ.wav=か a,2000,375,-583,250,83",
      "keep.wav=k,1,2,3,4,5",
  });
  test::TempDir dir;
};

TEST_F(CliListen, RecordingsThatCannotBeHeardAreCountedAndStayOnTheGrid) {
  const auto result = Run(Args({"--listen", "A3/oto.ini"}));
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out,
            "A3/oto.ini: 7 aliases, 0 heard, 7 unclear, 7 doubtful, 2 recordings not found, "
            "1 recording unreadable\n");
  EXPECT_EQ(ReadBytes(dir / "A3" / "oto.iniedit"), kGridResult);
  EXPECT_FALSE(fs::exists(dir / "A3" / "oto.iniedit.html"));
}

TEST_F(CliListen, WithoutListeningEveryByteIsAsBefore) {
  const auto result = Run(Args({"A3/oto.ini"}));
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(ReadBytes(dir / "A3" / "oto.iniedit"), kGridResult);
  EXPECT_EQ(test::FileNames(dir / "A3"),
            (std::vector<std::string>{"_かあ.wav", "oto.ini", "oto.iniedit"}));
}

TEST_F(CliListen, ADryRunPrintsTheLinesAloneOnStandardOutput) {
  const auto result = Run(Args({"--listen", "--dry-run", "A3/oto.ini"}));
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err,
            "A3/oto.ini: 7 aliases, 0 heard, 7 unclear, 7 doubtful, 2 recordings not found, "
            "1 recording unreadable\n");
  EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "_あか.wav=- a,1000,375,-583,250,83");
  EXPECT_FALSE(fs::exists(dir / "A3" / "oto.iniedit"));
}

TEST_F(CliListen, PreutteranceMustBeAWholeNumberAndNothingIsWritten) {
  WriteBytes(dir / "A3" / "oto.iniedit", "earlier");
  std::vector<std::string> args = kValues;
  args[4] = "--preutterance=250.5";
  args.insert(args.end(), {"--listen", "--review", "A3/oto.ini"});
  const auto result = Run(args);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("''250.5'' is not a valid integer value."), std::string::npos)
      << result.err;
  EXPECT_EQ(ReadBytes(dir / "A3" / "oto.iniedit"), "earlier");
  EXPECT_FALSE(fs::exists(dir / "A3" / "oto.iniedit.html"));
}

TEST_F(CliListen, AReviewBesideADryRunIsTheOnlyFileWritten) {
  const auto result = Run(Args({"--review", "--dry-run", "A3/oto.ini"}));
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "") << "only --listen prints what was heard";
  EXPECT_TRUE(fs::exists(dir / "A3" / "oto.iniedit.html"));
  EXPECT_FALSE(fs::exists(dir / "A3" / "oto.iniedit"));
}

// Without --listen the report still tells what was heard of each alias left on the grid;
// it is written beside a dry run too, and nothing else is.
TEST_F(CliListen, AReportHasOneLinePerAliasLineInFileOrder) {
  const auto result = Run(Args({"--report=report.jsonl", "--dry-run", "A3/oto.ini"}));
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const auto line = [](const char* recording, const char* alias, int offset, const char* kind,
                       const char* heard) {
    return std::string("{\"recording\":\"") + recording + "\",\"alias\":\"" + alias +
           "\",\"offset\":" + std::to_string(offset) +
           ",\"note_start_ms\":" + std::to_string(offset + 250) + ",\"kind\":\"" + kind +
           "\",\"heard\":\"" + heard + "\",\"doubtful\":true}\n";
  };
  EXPECT_EQ(ReadBytes(dir / "report.jsonl"),
            line("_あか.wav", "- a", 1000, "after silence", "no recording") +
                line("_あか.wav", "あ ka", 1500, "plosive", "no recording") +
                line("_かあ.wav", "- ka", 1000, "after silence", "unreadable") +
                line("_かあ.wav", "か a", 1500, "same vowel", "unreadable") +
                line("_あかあ.wav", "- a", 1000, "after silence", "no recording") +
                line("_あかあ.wav", "あ ka", 1500, "plosive", "no recording") +
                line("_あかあ.wav", "か a", 2000, "same vowel", "no recording"));
  EXPECT_FALSE(fs::exists(dir / "A3" / "oto.iniedit"));
  EXPECT_EQ(test::FileNames(dir.path()),
            (std::vector<std::string>{"A3", "report.jsonl", "tableroma.txt"}));
}

// The report never lands on what the run reads or writes, and a failed run leaves an
// earlier report as it was.
TEST_F(CliListen, AReportIsNeverWrittenOverWhatTheRunReadsOrWrites) {
  WriteBytes(dir / "A3" / "take.wav", "a recording");
  for (const char* path : {"A3/oto.ini", "A3/oto.iniedit", "./A3/../A3/oto.ini",
                           "A3/oto.iniedit.html", "tableroma.txt", "A3/take.wav", "new.WAV"}) {
    SCOPED_TRACE(path);
    const auto result = Run(Args({std::string("--report=") + path, "--listen", "A3/oto.ini"}));
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("would be written over a file the run reads or writes"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(ReadBytes(dir / "A3" / "oto.ini"), kConfiguration);
    EXPECT_EQ(ReadBytes(dir / "tableroma.txt"), kTable);
    EXPECT_EQ(ReadBytes(dir / "A3" / "take.wav"), "a recording");
    EXPECT_FALSE(fs::exists(dir / "new.WAV"));
  }
  WriteBytes(dir / "report.jsonl", "earlier");
  std::vector<std::string> args = kValues;
  args[1] = "--increment=x";
  args.insert(args.end(), {"--report=report.jsonl", "A3/oto.ini"});
  EXPECT_EQ(Run(args).exit_code, 1);
  EXPECT_EQ(ReadBytes(dir / "report.jsonl"), "earlier");
  EXPECT_EQ(test::FileNames(dir.path()),
            (std::vector<std::string>{"A3", "report.jsonl", "tableroma.txt"}));
}

TEST_F(CliListen, AReportTakesOneOtoFile) {
  fs::create_directory(dir / "B3");
  WriteBytes(dir / "B3" / "oto.ini", kConfiguration);
  const auto result = Run(Args({"--report=r.jsonl", "A3/oto.ini", "B3/oto.ini"}));
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("--report writes one file"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(dir / "r.jsonl"));
}

// Where the bank's maker put each note start (offset + preutterance) by hand, in one
// recording of the fixtures (tests/fixtures/dorodoro, with that bank's licence).
const std::pair<const char*, double> kMakerNoteStarts[] = {
    {"- か", 1459.5}, {"n か", 2372.6}, {"a か", 2871.1}, {"a き", 3359.7},
    {"i か", 3844.3}, {"a く", 4360.0}, {"u か", 4830.0},
};

TEST(CliListenToSinging, EachAliasMovesOntoItsSyllableAsTheMakerHeardIt) {
  test::TempDir dir;
  const std::string recording = "_かんかかきかくか.wav";
  fs::copy_file(fs::path(RENZOKU_FIXTURES) / "dorodoro" / fs::u8path(recording),
                dir.path() / fs::u8path(recording));
  WriteBytes(dir / "oto.ini", test::Cp932Lines({recording + "=,,,,,"}));
  WriteBytes(dir / "tableroma.txt", test::Cp932Lines({"か=ka", "き=ki", "く=ku", "ん=n"}));
  // A start offset a third of a beat late and a tempo 2% slow: it must follow the singer.
  const auto result =
      test::RunProcess(RENZOKU_CLI,
                       {"--start-offset=1170", "--increment=510", "--consonant=375",
                        "--cutoff=-583", "--preutterance=250", "--overlap=83",
                        "--alias-style=vowel-kana", "--listen", "--report=report.jsonl", "oto.ini"},
                       dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out.substr(0, result.out.find(" heard")), "oto.ini: 8 aliases, 8") << result.out;
  // The report says each was heard clearly, on the places written.
  const std::string report = ReadBytes(dir / "report.jsonl");
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 8) << report;
  EXPECT_EQ(report.find("\"heard\":\"unclear\""), std::string::npos) << report;
  const std::string lines = ReadBytes(dir / "oto.iniedit");
  for (const auto& [alias, note_start] : kMakerNoteStarts) {
    SCOPED_TRACE(alias);
    const std::string start = test::Cp932(recording + "=" + alias + ",");
    const auto at = lines.find(start);
    ASSERT_NE(at, std::string::npos) << lines;
    const double offset = std::stod(lines.substr(at + start.size()));
    EXPECT_NEAR(offset + 250.0, note_start, 30.0);
  }
}

}  // namespace
}  // namespace renzoku
