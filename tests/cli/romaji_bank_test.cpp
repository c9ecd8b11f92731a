// A real bank named in romaji, set up as its maker would: every VCV alias the maker wrote
// by hand comes out of the unconfigured list under the maker's own name.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/platform.h"
#include "test_files.h"
#include "text/text_input.h"

namespace renzoku {
namespace {

namespace fs = std::filesystem;

const fs::path kBank = fs::path(RENZOKU_FIXTURES) / "milk-a3";

// The aliases of each recording, without the pitch suffix.
using Aliases = std::map<std::u16string, std::set<std::u16string>>;

void AddLine(std::u16string_view line, Aliases& aliases) {
  const std::size_t equals = line.find(u'=');
  if (equals == std::u16string_view::npos) return;
  std::u16string_view alias = line.substr(equals + 1);
  alias = alias.substr(0, alias.find(u','));
  if (alias.ends_with(u"A3")) alias.remove_suffix(2);
  aliases[std::u16string(line.substr(0, equals))].emplace(alias);
}

Aliases ReadAliases(const fs::path& path) {
  TextInput file(path.u16string());
  Aliases aliases;
  std::u16string line;
  while (file.lines().Next(line)) AddLine(line, aliases);
  return aliases;
}

Aliases AliasesOfLines(std::string_view utf8) {
  Aliases aliases;
  const std::u16string text = platform::FromUtf8(utf8);
  std::u16string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find(u'\n');
    AddLine(rest.substr(0, end), aliases);
    rest.remove_prefix(end == std::u16string_view::npos ? rest.size() : end + 1);
  }
  return aliases;
}

// A VCV alias the maker placed on a syllable the name spells: a context, a space and the
// syllable, after a glottal stop (・) in the takes joined by "-" ("・ あ", "a ・あ"). Left
// out: breaths (息), endings (R), vocal fry (', "- あ'") and the stops that close those
// takes ("a ・"): none of them is a syllable of the name.
bool IsSyllableAlias(std::u16string_view alias) {
  const std::size_t space = alias.find(u' ');
  if (space == std::u16string_view::npos || space == 0 || space + 1 == alias.size()) return false;
  const std::u16string_view syllable = alias.substr(space + 1);
  return syllable != u"息" && syllable != u"R" && syllable != u"・" &&
         alias.find(u'\'') == std::u16string_view::npos;
}

class RomajiBank : public testing::Test {
 protected:
  test::ProcessResult Run(std::vector<std::string> extra) {
    std::vector<std::string> args{
        "--start-offset=40",
        "--increment=490",
        "--consonant=100",
        "--cutoff=-400",
        "--preutterance=250",
        "--overlap=80",
        "--table=" + platform::ToUtf8(fs::path(RENZOKU_SHIPPED_TABLE).u16string()),
        "--dry-run"};
    args.insert(args.end(), extra.begin(), extra.end());
    // A relative name: on Windows an argument starting with "/" reads as an option.
    fs::copy_file(kBank / "oto.ini", dir / "oto.ini", fs::copy_options::overwrite_existing);
    args.push_back("oto.ini");
    return test::RunProcess(RENZOKU_CLI, args, dir.path());
  }
  test::TempDir dir;
};

TEST_F(RomajiBank, GivesEveryVcvAliasTheMakerWroteUnderTheMakersName) {
  // The maker wrote aliases under を beside お: with --sound-alike they are all there.
  const auto result = Run({"--alias-style=vowel-kana", "--suffix=A3", "--sound-alike"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const Aliases generated = AliasesOfLines(result.out);
  const Aliases maker = ReadAliases(kBank / "oto.maker.ini");
  // Two the maker misspelled: ほぅ where the name says fu, やぇ where it says ye.
  const std::set<std::pair<std::u16string, std::u16string>> misspelled{
      {u"hi_hi_fu_ha_he_hi_he.wav", u"i ほぅ"}, {u"n_i_n_ye_n_yo.wav", u"n やぇ"}};
  std::size_t found = 0;
  std::vector<std::string> missing;
  for (const auto& [recording, aliases] : maker) {
    for (const std::u16string& alias : aliases) {
      if (!IsSyllableAlias(alias) || misspelled.contains({recording, alias})) continue;
      const auto mine = generated.find(recording);
      if (mine != generated.end() && mine->second.contains(alias)) {
        ++found;
      } else {
        missing.push_back(platform::ToUtf8(recording + u"=" + alias));
      }
    }
  }
  EXPECT_EQ(missing, std::vector<std::string>{});
  EXPECT_GT(found, 1000u);
  // A take joined by "-" sits above its twin joined by "_" in the file; each of its
  // syllables was sung after a glottal stop, and none takes the twin's aliases.
  EXPECT_EQ(generated.at(u"o-u-n-a-n-n-u.wav"),
            (std::set<std::u16string>{u"・ お", u"・ を", u"o ・う", u"u ・ん", u"n ・あ",
                                      u"a ・ん", u"n ・ん", u"n ・う"}));
  // Every recording whose name spells a syllable is set up.
  EXPECT_EQ(generated.size(), 206u);
}

TEST_F(RomajiBank, TheSummarySaysWhichTokensTheTableDoesNotKnow) {
  const auto result = Run({"--alias-style=vowel-romaji"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("oto.ini: 11 names hold tokens the table does not know: h, la, li, "
                            "lu, le, lo\n"),
            std::string::npos)
      << result.err;
  // L-sounds no kana spells keep their romaji; the breath after a vowel has a beat and no
  // alias.
  const Aliases generated = AliasesOfLines(result.out);
  EXPECT_EQ(
      generated.at(u"la_la_li_la_lu_le_la.wav"),
      (std::set<std::u16string>{u"- la", u"a la", u"a li", u"i la", u"a lu", u"u le", u"e la"}));
  EXPECT_EQ(generated.at(u"a_h.wav"), std::set<std::u16string>{u"- a"});
}

// The report lists a name's unknown tokens with each of its aliases, and no list where the
// table knew every token.
TEST_F(RomajiBank, TheReportListsTheTokensTheTableDoesNotKnow) {
  const auto result = Run({"--alias-style=vowel-kana", "--report=report.jsonl"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string report = test::ReadBytes(dir / "report.jsonl");
  const auto line_of = [&](std::string_view recording) {
    const std::size_t start = report.find("{\"recording\":\"" + std::string(recording) + "\"");
    return start == std::string::npos ? std::string()
                                      : report.substr(start, report.find('\n', start) - start);
  };
  EXPECT_TRUE(line_of("a_h.wav").ends_with(",\"unknown_tokens\":[\"h\"]}")) << line_of("a_h.wav");
  EXPECT_TRUE(line_of("lo_lu_n_la_n_n_lu.wav")
                  .ends_with(",\"unknown_tokens\":[\"lo\",\"lu\",\"la\",\"lu\"]}"))
      << line_of("lo_lu_n_la_n_n_lu.wav");
  EXPECT_TRUE(line_of("ka_ka_ki_ka_ku_ke_ka.wav").ends_with(",\"doubtful\":true}"))
      << line_of("ka_ka_ki_ka_ku_ke_ka.wav");
}

}  // namespace
}  // namespace renzoku
