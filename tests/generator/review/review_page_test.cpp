// The review page as a bank maker reads it: what it says about each recording, in which
// order, and where its pictures put what was heard. Reports are built by hand, so the
// page is checked against known answers, whatever the listening of the day hears.

#include "review/review_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>

#include "messages.h"
#include "review/html_text.h"
#include "test_files.h"

namespace renzoku {
namespace {

using Audio = RecordingReport::Audio;

const AliasParameters kTyped{.start_offset = u"500",
                             .offset_increment = u"500",
                             .consonant = u"100",
                             .cutoff = u"-400",
                             .preutterance = u"250",
                             .overlap = u"80"};

// An alias whose note start (offset + 250) is at `note_start`, heard `miss` ms later;
// NaN for a syllable not heard clearly.
RecordingReport::Alias Alias(std::u16string alias, double note_start, double miss) {
  const bool clear = !std::isnan(miss);
  return {.alias = std::move(alias),
          .offset = static_cast<std::int32_t>(note_start - 250),
          .kind = SyllableKind::Plosive,
          .grid_note_start_ms = note_start,
          .heard = HeardSyllable{.note_start_ms = note_start + (clear ? miss : 0),
                                 .consonant_start_ms = note_start + (clear ? miss : 0) - 60,
                                 .clear = clear},
          .ending = false};
}

constexpr double kUnclear = NAN;

RecordingReport Report(std::u16string name, Audio audio, std::u16string problem = u"") {
  RecordingReport report;
  report.name = std::move(name);
  report.audio = audio;
  report.problem = std::move(problem);
  return report;
}

RecordingReport Heard(std::u16string name, std::vector<double> misses) {
  RecordingReport report = Report(std::move(name), Audio::Heard);
  double note_start = 750;
  for (const double miss : misses) {
    report.aliases.push_back(Alias(u"- a", note_start, miss));
    note_start += 500;
  }
  report.syllables = report.aliases.size();
  return report;
}

RecordingReport NotHeard(std::u16string name, Audio audio, std::u16string problem = u"") {
  RecordingReport report = Report(std::move(name), audio, std::move(problem));
  RecordingReport::Alias alias = Alias(u"- a", 750, 0);
  alias.heard.reset();
  report.aliases = {alias, alias};
  report.syllables = 2;
  return report;
}

RecordingReport NoSyllable(std::u16string name) {
  return Report(std::move(name), Audio::NotListened);
}

std::string PageOf(const std::vector<RecordingReport>& reports,
                   const AliasParameters& typed = kTyped, RunOptions options = {}) {
  options.review = true;
  ReviewPage page(u"/bank/oto.ini", typed, options);
  for (const RecordingReport& report : reports) page.Observe(report);
  return page.Html();
}

std::vector<std::string> AllMatches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex expression(pattern);
  for (std::sregex_iterator it(text.begin(), text.end(), expression), end; it != end; ++it) {
    found.push_back((*it)[1]);
  }
  return found;
}

// The names of the recordings in the order of their sections, and in the doubtful list.
std::vector<std::string> SectionNames(const std::string& page) {
  return AllMatches(page, R"(<section[^>]*><h3>([^<]*?)(?: <span|</h3>))");
}
std::vector<std::string> DoubtfulNames(const std::string& page) {
  return AllMatches(page, R"(<li><a href="#r\d+">([^<]*)</a>)");
}

TEST(ReviewPage, OutsideTextNeverBecomesMarkup) {
  const std::u16string hostile = u"_あ<b onmouseover>&'\".wav";
  RecordingReport report = Heard(hostile, {0, 200});
  report.aliases[0].alias = u"- <i>あ</i>";
  const AliasParameters typed{.start_offset = u"500",
                              .offset_increment = u"500",
                              .consonant = u"<b>100",
                              .cutoff = u"\"><b x='",
                              .preutterance = u"250",
                              .overlap = u"<script>"};
  const std::string page = PageOf({report, NotHeard(hostile, Audio::Unreadable, u"<b>bad</b>")},
                                  typed, {.naming = {.suffix = u"<b>", .ending = u"</pre><b>"}});
  // The only tag that starts with "<b" is the page's own <body>.
  for (std::size_t at = page.find("<b"); at != std::string::npos; at = page.find("<b", at + 1)) {
    EXPECT_EQ(page.compare(at, 6, "<body>"), 0) << page.substr(at, 40);
  }
  EXPECT_EQ(page.find("<i>"), std::string::npos);
  // The one script is the page's own, at its end.
  EXPECT_EQ(page.find("<script"), page.rfind("<script>"));
  EXPECT_EQ(page.find("<script>"), page.find("</main>\n<script>") + 8);
  EXPECT_EQ(page.find("onmouseover="), std::string::npos);
  // The players of the recording (there, readable or not) name it by a percent-encoded address.
  EXPECT_EQ(AllMatches(page, R"re(<audio controls preload="none" src="([^"]*)">)re"),
            std::vector<std::string>(2, "_%E3%81%82%3Cb%20onmouseover%3E%26%27%22.wav"));
  // Shown as written, in the heading, the list and the lines to copy.
  const std::string shown = "_あ&lt;b onmouseover&gt;&amp;&#39;&quot;.wav";
  EXPECT_EQ(SectionNames(page), (std::vector<std::string>{shown, shown}));
  EXPECT_NE(
      page.find(
          "<pre>" + shown +
          "=- &lt;i&gt;あ&lt;/i&gt;,500,&lt;b&gt;100,&quot;&gt;&lt;b x=&#39;,250,&lt;script&gt;\n"),
      std::string::npos);
  // Anchors come from places in the file, never from names (the unreadable one first).
  EXPECT_EQ(AllMatches(page, R"re(<section[^>]* id="([^"]*)")re"),
            (std::vector<std::string>{"r2", "r1"}));
  EXPECT_NE(page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                      "'none'; style-src 'unsafe-inline'; media-src 'self'; script-src "
                      "'sha256-"),
            std::string::npos);
  EXPECT_EQ(page.find("unsafe-eval"), std::string::npos);
}

TEST(HtmlText, EscapesAndKeepsEveryCharacterText) {
  const struct {
    std::u16string text;
    std::string html;
  } cases[] = {
      {u"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&#39;f"},
      {u"_あかさ.wav", "_あかさ.wav"},
      {u"\U0001F3B5", "\U0001F3B5"},  // a surrogate pair
      {std::u16string(u"x\0y", 3), "x\uFFFDy"},
      {u"\x1B[1m", "\uFFFD[1m"},
      {std::u16string{u'a', char16_t{0xD800}, u'b'}, "a\uFFFDb"},  // lone high surrogate
      {std::u16string{char16_t{0xDC00}}, "\uFFFD"},                // lone low surrogate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    std::string page;
    AppendEscaped(page, c.text);
    EXPECT_EQ(page, c.html);
  }
}

// A recording's address beside the page: percent-encoded UTF-8, folders kept, and nothing
// for a name that would leave the bank's folder.
TEST(HtmlText, RelativeUrlsNameOnlyTheFileInsideTheFolder) {
  const struct {
    const char* what;
    std::u16string name;
    std::optional<std::string> url;  // none: refused
  } cases[] = {
      {"kana", u"_あか.wav", "_%E3%81%82%E3%81%8B.wav"},
      {"plain", u"a-b_c~d.0.wav", "a-b_c~d.0.wav"},
      {"markup and quotes", u"<b x='1'>\"&.wav", "%3Cb%20x%3D%271%27%3E%22%26.wav"},
      {"query, fragment, percent", u"a?b#c%41.wav", "a%3Fb%23c%2541.wav"},
      {"a folder", u"A3\\_あ.wav", "A3/_%E3%81%82.wav"},
      {"a folder with a slash", u"A3/x y.wav", "A3/x%20y.wav"},
      {"a surrogate pair", u"\U0001F3B5.wav", "%F0%9F%8E%B5.wav"},
      {"a colon later on", u"ab:c.wav", "ab%3Ac.wav"},
      {"climbing out", u"../x.wav", std::nullopt},
      {"climbing out later", u"A3\\..\\..\\x.wav", std::nullopt},
      {"a dot part", u"./x.wav", std::nullopt},
      {"absolute", u"/etc/x.wav", std::nullopt},
      {"absolute, Windows", u"\\x.wav", std::nullopt},
      {"a drive", u"C:x.wav", std::nullopt},
      {"an empty part", u"A3//x.wav", std::nullopt},
      {"a folder alone", u"A3/", std::nullopt},
      {"empty", u"", std::nullopt},
      {"a lone surrogate", std::u16string{u'a', char16_t{0xD800}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string page = "<";
    const bool taken = AppendRelativeUrl(page, c.name);
    EXPECT_EQ(taken, c.url.has_value());
    EXPECT_EQ(page, "<" + c.url.value_or(""));
  }
}

// Each recording that is there gets a player; a click on one of its aliases plays from the
// alias's offset to its cutoff, which the alias carries.
TEST(ReviewPage, RecordingsThatAreThereCanBePlayed) {
  const std::string page =
      PageOf({Heard(u"heard.wav", {0, 0}), NotHeard(u"gone.wav", Audio::Missing),
              NotHeard(u"odd.wav", Audio::Unreadable, u"Not a WAVE file"),
              NotHeard(u"../out.wav", Audio::Unreadable, std::u16string(kRecordingOutsideBank)),
              NoSyllable(u"breath.wav")});
  std::vector<std::string> players =
      AllMatches(page, R"re(<audio controls preload="none" src="([^"]*)"></audio>)re");
  std::sort(players.begin(), players.end());
  EXPECT_EQ(players, (std::vector<std::string>{"heard.wav", "odd.wav"}));
  // Offsets 500 and 1000, a cutoff of -400.
  EXPECT_EQ(
      AllMatches(page, R"re(<g class="a[^"]*" data-b="([\d.-]+" data-e="[\d.-]+)">)re").front(),
      "500\" data-e=\"900");
}

TEST(ReviewPage, DoubtfulRecordingsComeFirstWorstFirst) {
  const struct {
    const char* what;
    std::vector<RecordingReport> reports;  // in file order
    std::vector<std::string> doubtful;     // the list at the top, in order
    std::vector<std::string> sections;     // every picture, in order
  } cases[] = {
      {"a missing recording before one with many doubtful aliases",
       {Heard(u"fine", {0, 10}), Heard(u"three", {100, 100, kUnclear}),
        NotHeard(u"missing", Audio::Missing)},
       {"missing", "three"},
       {"missing", "three", "fine"}},
      {"missing and unreadable keep their file order",
       {NotHeard(u"unreadable", Audio::Unreadable, u"Not a WAVE file"), Heard(u"fine", {0}),
        NotHeard(u"missing", Audio::Missing)},
       {"unreadable", "missing"},
       {"unreadable", "missing", "fine"}},
      {"more doubtful aliases first",
       {Heard(u"one far", {400, 0}), Heard(u"two near", {40, -40})},
       {"two near", "one far"},
       {"two near", "one far"}},
      {"as many doubtful aliases: the larger distance first",
       {Heard(u"40 late", {40}), Heard(u"90 early", {-90}), Heard(u"60 late", {60})},
       {"90 early", "60 late", "40 late"},
       {"90 early", "60 late", "40 late"}},
      {"a name without syllables after the doubtful aliases",
       {NoSyllable(u"_br1.wav"), Heard(u"unclear", {kUnclear})},
       {"unclear", "_br1.wav"},
       {"unclear", "_br1.wav"}},
      {"within 30 ms is not doubtful; the rest stay in file order",
       {Heard(u"b", {30, -30}), Heard(u"just over", {30.5}), Heard(u"a", {-29.9, 0})},
       {"just over"},
       {"just over", "b", "a"}},
      {"nothing doubtful", {Heard(u"x", {0}), Heard(u"y", {12})}, {}, {"x", "y"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string page = PageOf(c.reports);
    EXPECT_EQ(DoubtfulNames(page), c.doubtful);
    EXPECT_EQ(SectionNames(page), c.sections);
  }
}

TEST(ReviewPage, EndingsAreDrawnButNotJudged) {
  RecordingReport report = Heard(u"ends", {0});
  RecordingReport::Alias ending = Alias(u"a R", 1250, 0);
  ending.heard.reset();
  ending.ending = true;
  report.aliases.push_back(ending);
  const std::string page = PageOf({report});
  EXPECT_EQ(DoubtfulNames(page), std::vector<std::string>{});
  EXPECT_NE(page.find("<g class=\"a end\" "), std::string::npos);
  EXPECT_NE(page.find(">a R</text>"), std::string::npos);
}

TEST(ReviewPage, SaysWhyEachRecordingIsDoubtful) {
  const std::string page =
      PageOf({NotHeard(u"m", Audio::Missing, u"Recording not found"),
              NotHeard(u"u", Audio::Unreadable, u"Not a WAVE file"), NoSyllable(u"_br1.wav"),
              Heard(u"h", {48, 0, kUnclear, -35.4, -30.04}), Heard(u"v", {0, kUnclear})});
  EXPECT_EQ(AllMatches(page, R"(<li><a[^>]*>[^<]*</a> <span class="why">([^<]*)</span>)"),
            (std::vector<std::string>{
                "Recording not found", "Cannot read the recording: Not a WAVE file",
                "4 of 5 aliases doubtful. - a heard 48 ms late; - a heard 35.4 ms early; - a heard "
                "30.1 ms early; not heard clearly: - a",
                "1 of 2 aliases doubtful. Not heard clearly: - a",
                "The name spells no syllable of the table: no alias was made"}));
}

// Listening may put an alias on its syllable and still not be sure of the place: that
// alias is doubtful too, named apart from the ones not heard clearly.
TEST(ReviewPage, NamesThePlacesListeningIsNotSureOf) {
  RecordingReport placed = Heard(u"p", {0, 0});
  placed.aliases[1].heard->doubtful = true;
  RecordingReport both = Heard(u"q", {kUnclear, 0});
  both.aliases[1].heard->doubtful = true;
  const std::string page = PageOf({placed, both, Heard(u"sure", {0})});
  EXPECT_EQ(AllMatches(page, R"(<li><a[^>]*>[^<]*</a> <span class="why">([^<]*)</span>)"),
            (std::vector<std::string>{
                "2 of 2 aliases doubtful. Not heard clearly: - a; place doubtful: - a",
                "1 of 2 aliases doubtful. Place doubtful: - a"}));
  EXPECT_EQ(AllMatches(page, R"(<title>([^<]*place doubtful)</title>)").size(), 2u);
}

TEST(ReviewPage, CountsRecordingsAliasesAndDoubts) {
  const std::string page = PageOf({
      Heard(u"a", {0, 50, kUnclear}),           // 2 doubtful of 3
      Heard(u"b", {0}),                         // fine
      NotHeard(u"c", Audio::Missing),           // 2 aliases, not heard
      NotHeard(u"d", Audio::Unreadable, u"?"),  // 2 aliases, not heard
      NoSyllable(u"e"),
  });
  const auto count = [&](const std::string& label) {
    const auto found = AllMatches(page, "<th>" + label + "</th><td>([^<]*)</td>");
    return found.empty() ? std::string("none") : found.front();
  };
  EXPECT_EQ(count("Recordings"), "5");
  EXPECT_EQ(count("Aliases"), "8");
  EXPECT_EQ(count("Recordings without a .wav"), "1");
  EXPECT_EQ(count("Unreadable recordings"), "1");
  EXPECT_EQ(count("Doubtful aliases"), "6");
  EXPECT_EQ(count("Doubtful recordings"), "4");
  EXPECT_EQ(AllMatches(page, "(<svg)").size(), 5u);
}

// A recording of silence with two bursts, its syllables heard where the bursts begin.
TEST(ReviewPage, MarkersStandWhereTheSyllablesWereHeard) {
  Recording recording{.sample_rate = 8000, .samples = std::vector<float>(3 * 8000, 0.0f)};
  const auto burst = [&](double from_ms, double to_ms) {
    for (auto i = static_cast<std::size_t>(from_ms * 8); i < to_ms * 8; ++i) {
      recording.samples[i] = (i % 2 == 0 ? 0.8f : -0.8f);
    }
  };
  burst(940, 1400);
  burst(1900, 2400);
  RecordingReport report = Report(u"_かか.wav", Audio::Heard);
  report.recording = &recording;
  // The first alias's note start lies on what was heard; the second's 100 ms after it.
  report.aliases = {Alias(u"- ka", 1000, 0), Alias(u"a ka", 2100, -100)};
  report.aliases[0].heard->consonant_start_ms = 940;
  report.aliases[1].heard->consonant_start_ms = 1900;
  report.syllables = 2;
  const std::string page = PageOf({report});

  // Pixels for milliseconds, as the picture's own time axis labels them.
  const auto label_x = [&](const std::string& label) {
    const auto found = AllMatches(page, R"re(<text class="t" x="([-\d.]+)"[^>]*>)re" + label + "<");
    EXPECT_EQ(found.size(), 1u) << label;
    return found.empty() ? 0.0 : std::stod(found.front());
  };
  const double zero = label_x("0");
  const double per_ms = (label_x("1000") - zero) / 1000.0;
  EXPECT_DOUBLE_EQ(per_ms, 0.2);  // 5 ms a pixel, in every picture
  const auto x = [&](double ms) { return zero + ms * per_ms; };
  const auto numbers = [&](const std::string& pattern) {
    std::vector<double> found;
    for (const std::string& text : AllMatches(page, pattern)) found.push_back(std::stod(text));
    return found;
  };
  const auto expect_near = [&](const std::vector<double>& found, std::vector<double> ms) {
    ASSERT_EQ(found.size(), ms.size());
    for (std::size_t i = 0; i < ms.size(); ++i) EXPECT_NEAR(found[i], x(ms[i]), 0.6) << ms[i];
  };
  // Vowel onsets filled, consonant starts hollow, the note starts as red lines.
  expect_near(numbers(R"re(class="on" d="M([\d.]+) )re"), {1000, 2000});
  expect_near(numbers(R"re(class="cs" d="M([\d.]+) )re"), {940, 1900});
  expect_near(numbers(R"re(class="pre" d="M([\d.]+) )re"), {1000, 2100});
  // The second alias misses by 100 ms: the gap is shaded from what was heard to its note start.
  expect_near(numbers(R"re(class="miss" x="([\d.]+)")re"), {2000});
  const auto miss = numbers(R"re(class="miss" x="[\d.]+" y="[\d.]+" width="([\d.]+)")re");
  ASSERT_EQ(miss.size(), 1u);
  EXPECT_NEAR(miss[0], 100 * per_ms, 0.1);
  // The waveform rises where the first burst begins and nowhere before.
  expect_near(numbers(R"re(class="wave" d="M([\d.]+) )re"), {940});
  // Only the alias that missed is marked doubtful, not its neighbour in the same recording.
  EXPECT_EQ(AllMatches(page, R"re(<g class="(a[^"]*)" )re"),
            (std::vector<std::string>{"a", "a doubt"}));
  // Offsets as written, and each alias box from its offset to its cutoff (400 ms long).
  expect_near(numbers(R"re(class="box" x="([\d.]+)")re"), {750, 1850});
  const auto widths = numbers(R"re(class="box" x="[\d.]+" y="[\d.]+" width="([\d.]+)")re");
  ASSERT_EQ(widths.size(), 2u);
  EXPECT_NEAR(widths[0], 400 * per_ms, 0.1);
}

TEST(ReviewPage, DrawsWithWhateverTheTypedTextsSay) {
  const AliasParameters typed{.start_offset = u"500",
                              .offset_increment = u"0",
                              .consonant = u"12.5ms",
                              .cutoff = u"abc",
                              .preutterance = u"nan",
                              .overlap = u""};
  RecordingReport report = Heard(u"far", {0});
  report.aliases[0].offset = std::numeric_limits<std::int32_t>::max();
  report.aliases.push_back(Alias(u"a a", 750, 1e300));
  report.aliases.back().offset = std::numeric_limits<std::int32_t>::min();
  // Fifty aliases on one spot, as an increment of 0 gives them, share a few rows of boxes.
  RecordingReport piled = Heard(u"piled", std::vector<double>(50, 0.0));
  for (auto& alias : piled.aliases) alias.offset = 500;
  const std::string page = PageOf({report, NotHeard(u"gone", Audio::Missing), piled}, typed);
  for (const std::string& height :
       AllMatches(page, R"re(<svg width="[\d.]+" height="([\d.]+)")re")) {
    EXPECT_LT(std::stod(height), 250);
  }
  EXPECT_EQ(page.find("nan\""), std::string::npos);
  EXPECT_EQ(page.find("inf"), std::string::npos);
  // A picture without a recording runs at most ten minutes; one with an alias two billion
  // ms away is cut at its edge.
  for (const std::string& width : AllMatches(page, R"re(<svg width="([\d.]+)")re")) {
    EXPECT_LT(std::stod(width), 600000 / 5 + 100);
  }
  EXPECT_NE(page.find("=- a,2147483647,12.5ms,abc,nan,\n"), std::string::npos);
}

TEST(ReviewPage, IsWrittenWholeBesideTheResult) {
  test::TempDir dir;
  ReviewPage page(u"oto.ini", kTyped, {.review = true});
  page.Observe(Heard(u"_あ.wav", {0}));
  const auto path = dir / "oto.iniedit.html";
  page.Write(path.u16string());
  EXPECT_EQ(test::ReadBytes(path), page.Html());
  EXPECT_EQ(test::FileNames(dir.path()), std::vector<std::string>{"oto.iniedit.html"});
}

}  // namespace
}  // namespace renzoku
