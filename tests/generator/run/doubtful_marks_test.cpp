// The doubtful marks of a whole file: its least sure tenth is marked alike in the summary,
// the report and the review page, though a recording is set up before the rest are heard.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "run/alias_run.h"
#include "synthetic_voice.h"
#include "test_files.h"
#include "text/output_list.h"
#include "wave_writer.h"

namespace renzoku {
namespace {

namespace fs = std::filesystem;
using test::SungSyllable;

// The grid puts note starts at 1250, 1750, ...: where the singer sings them.
const AliasParameters kParameters{.start_offset = u"1000",
                                  .offset_increment = u"500",
                                  .consonant = u"100",
                                  .cutoff = u"-400",
                                  .preutterance = u"250",
                                  .overlap = u"80"};

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(DoubtfulMarks, AFilesLeastSureTenthIsMarkedAlikeEverywhere) {
  test::TempDir dir;
  test::WriteBytes(dir / "tableroma.txt", test::Cp932Lines({"あ=a", "い=i", "か=ka"}));
  // Six clean takes of あかいか, each at its own pitch: 24 aliases, few doubtful on their
  // own, so that the file's tenth decides.
  const std::vector<SungSyllable> syllables{{SyllableKind::AfterSilence, 'a'},
                                            {SyllableKind::Plosive, 'a'},
                                            {SyllableKind::NoConsonant, 'i'},
                                            {SyllableKind::Plosive, 'a'}};
  std::string configuration;
  for (int take = 0; take < 6; ++take) {
    const std::string name = "_あかいか" + std::to_string(take) + ".wav";
    test::Singing singing;
    singing.pitch_hz = 150.0 + 20.0 * take;
    const test::SungRecording sung = test::Sing(syllables, singing);
    test::WriteBytes(dir.path() / fs::path(platform::FromUtf8(name)),
                     test::WaveFile({}, sung.recording.samples));
    configuration += name + "=,,,,,\r\n";
  }
  test::WriteBytes(dir / "oto.ini", test::Cp932(configuration));

  const fs::path report = dir / "report.jsonl";
  OutputList lines;
  const RunSummary summary =
      GenerateLines((dir / "oto.ini").u16string(), kParameters, (dir / "tableroma.txt").u16string(),
                    lines, {.listen = true, .review = true, .report_path = report.u16string()});
  ASSERT_EQ(summary.listening.aliases, 24u);
  EXPECT_GE(summary.listening.doubtful, 2u) << "a tenth of 24, at the least";

  const std::string reported = test::ReadBytes(report);
  EXPECT_EQ(Occurrences(reported, "\n"), 24u);
  EXPECT_EQ(Occurrences(reported, "\"doubtful\":true"), summary.listening.doubtful);
  const std::string page = test::ReadBytes(dir / "oto.iniedit.html");
  EXPECT_EQ(Occurrences(page, "<g class=\"a doubt\""), summary.listening.doubtful);
}

}  // namespace
}  // namespace renzoku
