// The settings file: what it holds, what a damaged one gives, and its safe writing.

#include "settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "failure.h"
#include "test_files.h"

namespace renzoku {
namespace {

using namespace std::string_literals;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

const RunOptions kEverything{
    .naming = {.style = AliasStyle::VowelKana,
               .suffix = u"ア3",
               .duplicates = Duplicates::Number,
               .ending = u"R",
               .sound_alike = true},
    .listen = true,
    .review = true,
};

TEST(SettingsFile, HoldsTheWordsOfTheCommandLine) {
  EXPECT_EQ(SettingsText(kEverything),
            "[options]\n"
            "alias-style=vowel-kana\n"
            "suffix=\xE3\x82\xA2\x33\n"
            "duplicates=number\n"
            "ending=R\n"
            "sound-alike=true\n"
            "listen=true\n"
            "review=true\n");
  EXPECT_EQ(SettingsText({}),
            "[options]\nalias-style=kana-romaji\nsuffix=\nduplicates=keep\nending=\n"
            "sound-alike=false\nlisten=false\nreview=false\n");
}

TEST(SettingsFile, ChoicesComeBackAsTheyWereWritten) {
  const RunOptions cases[] = {
      {},
      kEverything,
      {.naming = {.style = AliasStyle::VowelRomaji, .duplicates = Duplicates::Drop}},
      {.naming = {.suffix = u" spaced ="}},
  };
  TempDir dir;
  // The folders on the way are made.
  const std::filesystem::path path = dir / "a" / "b" / "renzoku.ini";
  for (const RunOptions& options : cases) {
    SCOPED_TRACE(SettingsText(options));
    EXPECT_EQ(SettingsFromText(SettingsText(options)).naming.style, options.naming.style);
    SaveSettings(path.u16string(), options);
    const RunOptions read = LoadSettings(path.u16string());
    EXPECT_EQ(read.naming.style, options.naming.style);
    EXPECT_EQ(read.naming.duplicates, options.naming.duplicates);
    EXPECT_EQ(read.naming.ending, options.naming.ending);
    EXPECT_EQ(read.naming.sound_alike, options.naming.sound_alike);
    EXPECT_EQ(read.listen, options.listen);
    EXPECT_EQ(read.review, options.review);
    // Blanks around a value are the file's, not the value's.
    if (!options.naming.suffix.starts_with(u' ')) {
      EXPECT_EQ(read, options);
    }
  }
  EXPECT_EQ(test::FileNames(dir / "a" / "b"), std::vector<std::string>{"renzoku.ini"});
}

// As a bank maker may write it by hand: Windows line ends, a byte-order mark, blanks,
// comments, keys in another order, other sections and keys renzoku does not know.
TEST(SettingsFile, ReadsAFileWrittenByHand) {
  EXPECT_EQ(SettingsFromText("\xEF\xBB\xBF; shared by the bank\r\n"
                             "[other]\r\nalias-style=vowel-romaji\r\n"
                             "[options]\r\n"
                             "  review = true \r\n"
                             "# the pitch of this folder\r\n"
                             "suffix = A3\r\n"
                             "colour=blue\r\n"
                             "alias-style=vowel-kana\r\n"
                             "[ options ]\r\n"
                             "duplicates=drop"),
            (RunOptions{.naming = {.style = AliasStyle::VowelKana,
                                   .suffix = u"A3",
                                   .duplicates = Duplicates::Drop},
                        .review = true}));
}

// Each key that cannot be read keeps its default; the others still count.
TEST(SettingsFile, AnUnknownValueKeepsTheDefaultOfItsKeyOnly) {
  const struct {
    const char* line;
    RunOptions expected;
  } cases[] = {
      {"alias-style=kana", {.listen = true}},
      {"alias-style=VOWEL-KANA", {.listen = true}},
      {"duplicates=twice", {.listen = true}},
      {"review=yes", {.listen = true}},
      {"sound-alike=on", {.listen = true}},
      {"review", {.listen = true}},
      {"=true", {.listen = true}},
      {"suffix=\xFF\xFE", {.naming = {.suffix = u"\uFFFD\uFFFD"}, .listen = true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SettingsFromText(std::string("[options]\nlisten=true\n") + c.line + "\n"),
              c.expected);
  }
}

// Whatever stands at the path, the window starts: with the defaults where nothing readable
// is found.
TEST(SettingsFile, AMissingDamagedOrUnreadableFileGivesTheDefaults) {
  TempDir dir;
  WriteBytes(dir / "binary.ini", "\0\x01[options\xFF\nlisten=true"s);
  WriteBytes(dir / "empty.ini", "");
  std::filesystem::create_directory(dir / "folder.ini");
  for (const char* name : {"missing.ini", "binary.ini", "empty.ini", "folder.ini"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LoadSettings((dir / name).u16string()), RunOptions{});
  }
  EXPECT_EQ(LoadSettings(u""), RunOptions{});
}

// A file that cannot be written leaves the earlier one as it was.
TEST(SettingsFile, AFailedSaveLeavesTheEarlierFile) {
  TempDir dir;
  std::filesystem::create_directory(dir / "renzoku.ini");
  EXPECT_THROW(SaveSettings((dir / "renzoku.ini").u16string(), kEverything), Failure);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "renzoku.ini"));
  EXPECT_EQ(test::FileNames(dir.path()), std::vector<std::string>{"renzoku.ini"});
}

}  // namespace
}  // namespace renzoku
