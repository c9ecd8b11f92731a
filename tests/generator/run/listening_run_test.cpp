// A run that listens: where the locator hears each syllable moves its alias, the other
// values stay as typed, and what was heard is counted and reported per recording.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "failure.h"
#include "listening/recording_listener.h"
#include "run/alias_run.h"
#include "run/underscore_names.h"

namespace renzoku {
namespace {

// Start offset 1000, a beat of 500 ms, preutterance 250: the grid puts note starts at
// 1250, 1750, 2250, ...
const AliasParameters kParameters{.start_offset = u"1000",
                                  .offset_increment = u"500",
                                  .consonant = u"375",
                                  .cutoff = u"-583",
                                  .preutterance = u"250",
                                  .overlap = u"83"};

// Each entry is kana=romaji. The consonant h and the syllable la are absent on purpose, since the
// romaji tests need tokens that the table does not know.
const std::vector<std::u16string> kTable{u"あ=a", u"か=ka", u"さ=sa", u"ざ=za", u"ん=n"};

// Hears each recording as told: a list of note starts (clear) per name, or a recording
// that is missing or unreadable. Remembers what it was asked.
class FakeLocator final : public SyllableLocator {
 public:
  // Keyed by the full name with its extension. A list needs one entry for each beat asked about,
  // counting rests and lone consonants, because the entries are matched to beats by position.
  std::map<std::u16string, std::vector<HeardSyllable>> heard;
  // Looked up before heard, so a name in both maps counts as trouble.
  std::map<std::u16string, RecordingReport::Audio> trouble;
  // One list per call, in the order of the calls, with beats running parallel to it.
  std::vector<std::vector<ExpectedSyllable>> asked;
  std::vector<double> beats;

  std::vector<HeardSyllable> Locate(std::u16string_view name,
                                    std::span<const ExpectedSyllable> expected, double beat_ms,
                                    RecordingReport& report) override {
    // Copied element by element, because the span only borrows the caller's storage and the tests
    // look at it after the run. This comes before the trouble check, so a missing recording still
    // counts as asked.
    asked.emplace_back(expected.begin(), expected.end());
    beats.push_back(beat_ms);
    const std::u16string key(name);
    if (trouble.contains(key)) {
      report.audio = trouble.at(key);
      report.problem = u"trouble";
      // With no syllables returned, the run has nothing to move the aliases by and leaves them on
      // the grid.
      return {};
    }
    report.audio = RecordingReport::Audio::Heard;
    // A name that a test forgot to set up throws std::out_of_range here. Listen catches only
    // Failure, so the test fails loudly instead of passing on an empty list.
    return heard.at(key);
  }
};

// Keeps a copy of each report in the order they arrive, so that they can be checked once the
// generator is gone.
class Reports final : public RecordingObserver {
 public:
  void Observe(const RecordingReport& report) override { reports.push_back(report); }
  std::vector<RecordingReport> reports;
};

// What one run left behind. The failure text is empty when the run went through.
struct Listened {
  OutputList output;
  ListeningSummary summary;
  std::u16string failure;
};

// Runs a whole configuration from memory through the generator with the fake locator in place of
// real audio. The text is encoded as UTF-8 and read back through a UTF-8 code page, so the kana
// names survive the trip and match the keys of the locator's maps.
Listened Listen(const std::u16string& configuration, FakeLocator& locator, bool move_aliases,
                const AliasParameters& parameters = kParameters, AliasOptions options = {},
                RecordingObserver* observer = nullptr) {
  Listened result;
  platform::CodePage code_page(Charset::Utf8);
  const std::string bytes = platform::ToUtf8(configuration);
  AliasGenerator generator(
      parameters,
      [] {
        // Built inside a callback, so the generator decides when the table is made.
        SyllableTable syllables;
        for (const auto& line : kTable) syllables.Add(line);
        return syllables;
      },
      result.output, std::move(options),
      Listening{.locator = &locator, .move_aliases = move_aliases, .observer = observer},
      [&] {
        // A second source over the same bytes, with its own reader: it starts at the first line
        // however far the main reader has come, and does not disturb that reader's position. The
        // callback refers to bytes and code_page, so both must outlive the generator.
        MemorySource again(bytes);
        LineReader lines(again, code_page);
        return UnderscoreJoinedNames(lines);
      });
  MemorySource source(bytes);
  LineReader lines(source, code_page);
  try {
    generator.ProcessConfiguration(lines);
  } catch (const Failure& failure) {
    // Only the message is kept. The lines written before the failure stay in the output and are
    // returned with it.
    result.failure = failure.message();
  }
  // Read after the try block, so a failed run has its counts too.
  result.summary = generator.listening_summary();
  return result;
}

// The second value lies 60 ms before the note start, so a run that moved aliases by the wrong one
// would show: 1301.4 must give the offset 1051, where 1241.4 would give 991.
HeardSyllable Clear(double note_start) {
  return {note_start, note_start - 60, true};
}
// Differs from Clear in its last flag and in having both times equal.
HeardSyllable Unclear(double note_start) {
  return {note_start, note_start, false};
}

TEST(ListeningRun, EachAliasMovesSoThatItsNoteStartIsWhereTheSyllableWasHeard) {
  FakeLocator locator;
  // The offset is the heard note start less the preutterance, rounded to the nearest whole number:
  // 1301.4 - 250 = 1051.4 gives 1051, and 1788.6 - 250 = 1538.6 gives 1539. The unclear third lies
  // on its grid place, 2250 - 250 = 2000.
  locator.heard[u"_あかさ.wav"] = {Clear(1301.4), Clear(1788.6), Unclear(2250)};
  const auto result = Listen(u"_あかさ.wav=,,,,,\r\nkeep.wav=k,1,2,3,4,5\r\n", locator, true);
  EXPECT_EQ(result.failure, u"");
  EXPECT_EQ(result.output,
            (OutputList{u"_あかさ.wav=- a,1051,375,-583,250,83",
                        u"_あかさ.wav=あ ka,1539,375,-583,250,83",
                        u"_あかさ.wav=か sa,2000,375,-583,250,83", u"keep.wav=k,1,2,3,4,5"}));
  // The line of keep.wav already holds its values, so it is copied as it is and adds nothing to
  // the counts.
  EXPECT_EQ(result.summary.aliases, 3u);
  EXPECT_EQ(result.summary.heard, 2u);
  EXPECT_EQ(result.summary.unclear, 1u);
}

TEST(ListeningRun, TheLocatorIsToldTheKindsTheGridAndTheBeat) {
  FakeLocator locator;
  // Four entries for four syllables. Their times do not matter here, because the test looks only
  // at what the locator was asked.
  locator.heard[u"_あかざん.wav"] = {Clear(1), Clear(2), Clear(3), Clear(4)};
  Listen(u"_あかざん.wav=,,,,,\r\n", locator, true);
  ASSERT_EQ(locator.asked.size(), 1u);
  const auto& asked = locator.asked[0];
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0].kind, SyllableKind::AfterSilence);
  EXPECT_EQ(asked[1].kind, SyllableKind::Plosive);
  EXPECT_EQ(asked[2].kind, SyllableKind::Fricative);
  EXPECT_EQ(asked[3].kind, SyllableKind::SyllabicN);
  // Plosive and fricative are told apart by the kind; the frication adds whether the hiss is
  // voiced, as it is for za and is not in question for ka.
  EXPECT_EQ(asked[1].frication, Frication::None);
  EXPECT_EQ(asked[2].frication, Frication::Voiced);
  for (std::size_t i = 0; i < asked.size(); ++i) {
    // The grid place is start offset plus preutterance plus one increment per beat, so the fourth
    // syllable is expected at 1000 + 250 + 3 * 500 = 2750.
    EXPECT_DOUBLE_EQ(asked[i].grid_ms, 1250.0 + 500.0 * static_cast<double>(i));
  }
  EXPECT_EQ(locator.beats, std::vector<double>{500.0});
}

// A vowel after a glottal stop rises out of a closed glottis as the first one rises out of
// silence: it is listened for so, whatever its consonant kind; a consonant keeps its own.
TEST(ListeningRun, ASyllableAfterAGlottalStopIsListenedForAsAfterSilence) {
  FakeLocator locator;
  // The same syllables and times under two names, so that only the hyphens or underscores between
  // them can make the difference.
  locator.heard[u"a-ka-a-n.wav"] = {Clear(1260), Clear(1740), Clear(2240), Clear(2750)};
  locator.heard[u"a_ka_a_n.wav"] = {Clear(1260), Clear(1740), Clear(2240), Clear(2750)};
  const auto result = Listen(u"a-ka-a-n.wav=,,,,,\r\na_ka_a_n.wav=,,,,,\r\n", locator, true,
                             kParameters, {.style = AliasStyle::VowelKana});
  EXPECT_EQ(result.failure, u"");
  ASSERT_EQ(locator.asked.size(), 2u);
  ASSERT_EQ(locator.asked[0].size(), 4u);
  EXPECT_EQ(locator.asked[0][0].kind, SyllableKind::AfterSilence);
  EXPECT_EQ(locator.asked[0][1].kind, SyllableKind::Plosive);
  // The third syllable is a vowel after a vowel and the fourth a syllabic n. Both lose their usual
  // kind to the hyphen before them, while ka above stays a plosive.
  EXPECT_EQ(locator.asked[0][2].kind, SyllableKind::AfterSilence);
  EXPECT_EQ(locator.asked[0][3].kind, SyllableKind::AfterSilence);
  // The syllable's own kind is not lost: it is kept beside the one used for listening.
  EXPECT_EQ(locator.asked[0][2].consonant, SyllableKind::NoConsonant);
  EXPECT_EQ(locator.asked[0][3].consonant, SyllableKind::SyllabicN);
  // The smooth take, as ever.
  EXPECT_EQ(locator.asked[1][2].kind, SyllableKind::SameVowel);
  EXPECT_EQ(locator.asked[1][3].kind, SyllableKind::SyllabicN);
  // The third line of the first recording: 2240 - 250 = 1990. The alias carries the mark for the
  // stop before its kana.
  EXPECT_EQ(result.output[2], u"a-ka-a-n.wav=a ・あ,1990,375,-583,250,83");
}

// A romaji name's consonant alone is listened for on its own beat, so that the syllables
// after it are found where they are sung; it gets no alias, and the report names it.
TEST(ListeningRun, ABeatWithoutAnAliasKeepsItsPlaceInWhatIsListenedFor) {
  FakeLocator locator;
  // The second entry belongs to the lone h. Without it the times of sa and la would each slip by
  // one beat.
  locator.heard[u"a_h_sa_la.wav"] = {Clear(1260), Clear(1740), Clear(2240), Unclear(2750)};
  Reports reports;
  const auto result = Listen(u"a_h_sa_la.wav=,,,,,\r\n", locator, true, kParameters,
                             {.style = AliasStyle::VowelRomaji, .ending = u"R"}, &reports);
  ASSERT_EQ(locator.asked.size(), 1u);
  ASSERT_EQ(locator.asked[0].size(), 4u);
  // The table has no h, yet the locator is still told what sort of sound to expect on that beat.
  EXPECT_EQ(locator.asked[0][1].kind, SyllableKind::Fricative);
  EXPECT_DOUBLE_EQ(locator.asked[0][2].grid_ms, 2250.0);
  // No line comes from the h at 1740. The ending follows la by a beat: 2750 + 500 - 250 = 3000.
  EXPECT_EQ(result.output, (OutputList{u"a_h_sa_la.wav=- a,1010,375,-583,250,83",
                                       u"a_h_sa_la.wav=- sa,1990,375,-583,250,83",
                                       u"a_h_sa_la.wav=a la,2500,375,-583,250,83",
                                       u"a_h_sa_la.wav=a R,3000,375,-583,250,83"}));
  // Counted are a, sa and la, of which la is unclear. The clear h and the ending are left out of
  // both counts.
  EXPECT_EQ(result.summary.aliases, 3u);
  EXPECT_EQ(result.summary.heard, 2u);
  ASSERT_EQ(reports.reports.size(), 1u);
  EXPECT_EQ(reports.reports[0].syllables, 3u);
  // Two different fates under one heading: h gets no alias at all, while la is written as it
  // stands in the name.
  EXPECT_EQ(reports.reports[0].unknown_tokens, (std::vector<std::u16string>{u"h", u"la"}));
  ASSERT_EQ(reports.reports[0].aliases.size(), 4u);
  EXPECT_EQ(reports.reports[0].aliases[1].alias, u"- sa");
  // The second alias is paired with the third heard entry, so an alias's index must not be used as
  // an index into what was heard.
  EXPECT_DOUBLE_EQ(reports.reports[0].aliases[1].heard->note_start_ms, 2240.0);
}

TEST(ListeningRun, TheEndingGoesOneBeatAfterTheLastHeardSyllable) {
  FakeLocator locator;
  // The ending is placed from the last heard note start, not from the grid: 1820 + 500 - 250 =
  // 2070, where the grid would give 2000.
  locator.heard[u"_あか.wav"] = {Clear(1300), Clear(1820)};
  const auto result = Listen(u"_あか.wav=,,,,,\r\n", locator, true, kParameters,
                             {.style = AliasStyle::VowelKana, .ending = u"R"});
  EXPECT_EQ(result.output, (OutputList{u"_あか.wav=- あ,1050,375,-583,250,83",
                                       u"_あか.wav=a か,1570,375,-583,250,83",
                                       u"_あか.wav=a R,2070,375,-583,250,83"}));
  EXPECT_EQ(result.summary.aliases, 2u) << "an ending is no syllable to hear";
}

// A rest is a beat listened for like the others; the syllable before it ends where its
// vowel was heard to fade (a beat after its note start when no fade was heard), and the
// one after it is listened for as after silence.
TEST(ListeningRun, ASyllableBeforeARestEndsWhereItsVowelFades) {
  FakeLocator locator;
  HeardSyllable faded = Clear(1740);
  // Only this syllable has a fade. The other entries leave the field unset, which makes the run
  // fall back on the beat.
  faded.vowel_end_ms = 2130.0;
  // The unclear entries are the two rests. The first ending comes from the fade, 2130 - 250 =
  // 1880. The second has no fade before it and comes from さ, 2760 + 500 - 250 = 3010; taken from
  // the rest's own 3250 it would be 3000.
  locator.heard[u"_あかRさRあ.wav"] = {Clear(1260), faded,         Unclear(2250),
                                       Clear(2760), Unclear(3250), Clear(3740)};
  Reports reports;
  const auto result = Listen(u"_あかRさRあ.wav=,,,,,\r\n", locator, true, kParameters,
                             {.style = AliasStyle::VowelKana, .ending = u"R"}, &reports);
  ASSERT_EQ(locator.asked.size(), 1u);
  ASSERT_EQ(locator.asked[0].size(), 6u);
  EXPECT_EQ(locator.asked[0][3].kind, SyllableKind::AfterSilence);
  EXPECT_EQ(locator.asked[0][5].kind, SyllableKind::AfterSilence);
  EXPECT_EQ(result.output, (OutputList{u"_あかRさRあ.wav=- あ,1010,375,-583,250,83",
                                       u"_あかRさRあ.wav=a か,1490,375,-583,250,83",
                                       u"_あかRさRあ.wav=a R,1880,375,-583,250,83",
                                       u"_あかRさRあ.wav=- さ,2510,375,-583,250,83",
                                       u"_あかRさRあ.wav=a R,3010,375,-583,250,83",
                                       u"_あかRさRあ.wav=- あ,3490,375,-583,250,83",
                                       u"_あかRさRあ.wav=a R,3990,375,-583,250,83"}));
  // Seven lines are written, but three of them are endings, and only the four sung syllables
  // count.
  EXPECT_EQ(result.summary.aliases, 4u) << "endings and rests are no syllables to count";
  ASSERT_EQ(reports.reports.size(), 1u);
  ASSERT_EQ(reports.reports[0].aliases.size(), 7u);
  EXPECT_TRUE(reports.reports[0].aliases[2].ending);
  EXPECT_TRUE(reports.reports[0].aliases[4].ending);
}

TEST(ListeningRun, WithoutMovingTheAliasesStayOnTheGrid) {
  FakeLocator locator;
  // Both are heard well off the grid, by 50 and 70 ms, so an alias that moved in spite of the
  // switch would be noticed.
  locator.heard[u"_あか.wav"] = {Clear(1300), Clear(1820)};
  const auto result = Listen(u"_あか.wav=,,,,,\r\n", locator, false);
  EXPECT_EQ(result.output, (OutputList{u"_あか.wav=- a,1000,375,-583,250,83",
                                       u"_あか.wav=あ ka,1500,375,-583,250,83"}));
}

TEST(ListeningRun, ARecordingThatCannotBeHeardStaysOnTheGridAndIsCounted) {
  FakeLocator locator;
  // One recording of each sort of trouble comes before a good one, which shows that the run goes
  // on after either.
  locator.trouble[u"_あか.wav"] = RecordingReport::Audio::Missing;
  locator.trouble[u"_かさ.wav"] = RecordingReport::Audio::Unreadable;
  locator.heard[u"_さあ.wav"] = {Clear(1250), Clear(1750)};
  const auto result =
      Listen(u"_あか.wav=,,,,,\r\n_かさ.wav=,,,,,\r\n_さあ.wav=,,,,,\r\n", locator, true);
  EXPECT_EQ(result.output[0], u"_あか.wav=- a,1000,375,-583,250,83");
  // The second alias of the second recording, on its grid place: 1000 + 500 = 1500.
  EXPECT_EQ(result.output[3], u"_かさ.wav=か sa,1500,375,-583,250,83");
  EXPECT_EQ(result.summary.aliases, 6u);
  EXPECT_EQ(result.summary.heard, 2u);
  // The syllables of a recording that could not be heard count as unclear: two recordings with two
  // syllables each make four.
  EXPECT_EQ(result.summary.unclear, 4u);
  EXPECT_EQ(result.summary.recordings_missing, 1u);
  EXPECT_EQ(result.summary.recordings_unreadable, 1u);
}

TEST(ListeningRun, PreutteranceMustBeAWholeNumberToMoveAliases) {
  FakeLocator locator;
  locator.heard[u"_あ.wav"] = {Clear(1300)};
  AliasParameters parameters = kParameters;
  // A moved offset is the heard note start less this value, so the text has to be read as a whole
  // number first. Without moving it is passed on as typed.
  parameters.preutterance = u"250.5";
  EXPECT_EQ(Listen(u"_あ.wav=,,,,,\r\n", locator, true, parameters).failure,
            u"''250.5'' is not a valid integer value");
  // Only moving needs it: the review page alone draws any typed text.
  EXPECT_EQ(Listen(u"_あ.wav=,,,,,\r\n", locator, false, parameters).failure, u"");
}

TEST(ListeningRun, DroppedRepeatsAreHeardButNeitherWrittenNorCounted) {
  FakeLocator locator;
  // The same kana twice, but the first follows silence and the second a vowel, so their aliases
  // differ and dropping repeats removes neither.
  locator.heard[u"_ああ.wav"] = {Clear(1250), Unclear(1750)};
  Reports reports;
  const auto result =
      Listen(u"_ああ.wav=,,,,,\r\n", locator, true, kParameters,
             {.style = AliasStyle::VowelKana, .duplicates = Duplicates::Drop}, &reports);
  EXPECT_EQ(result.output.size(), 2u);  // "- あ" and "a あ" differ
  // Four entries are still needed although one alias is dropped, because the repeat keeps its beat
  // in what is listened for.
  locator.heard[u"_あかあか.wav"] = {Clear(1250), Clear(1750), Clear(2250), Clear(2750)};
  const auto repeats = Listen(u"_あかあか.wav=,,,,,\r\n", locator, true, kParameters,
                              {.style = AliasStyle::VowelKana, .duplicates = Duplicates::Drop});
  EXPECT_EQ(repeats.output.size(), 3u);  // the second "a か" is left out
  // The dropped repeat was heard clearly, yet the count follows the lines written.
  EXPECT_EQ(repeats.summary.aliases, 3u);
}

TEST(ListeningRun, TheObserverIsToldEveryRecordingItsAliasesAndWhatWasHeard) {
  FakeLocator locator;
  locator.heard[u"_あか.wav"] = {Clear(1300), Unclear(1750)};
  locator.trouble[u"_かさ.wav"] = RecordingReport::Audio::Missing;
  Reports reports;
  // Three recordings for three paths: one heard, one without any syllable, one whose audio is
  // missing.
  Listen(u"_あか.wav=,,,,,\r\n_xyz.wav=,,,,,\r\n_かさ.wav=,,,,,\r\n", locator, true, kParameters,
         {.suffix = u"A3", .ending = u"R"}, &reports);
  ASSERT_EQ(reports.reports.size(), 3u);
  const auto& heard = reports.reports[0];
  EXPECT_EQ(heard.name, u"_あか.wav");
  EXPECT_EQ(heard.audio, RecordingReport::Audio::Heard);
  ASSERT_EQ(heard.aliases.size(), 3u);
  // The suffix is joined to the finished alias without a space, and the ending below gets it too.
  EXPECT_EQ(heard.aliases[0].alias, u"- aA3");
  EXPECT_EQ(heard.aliases[0].offset, 1050);
  // The report keeps the grid place beside the moved offset, 1300 - 250 = 1050, so the shift can
  // be worked out from it.
  EXPECT_DOUBLE_EQ(heard.aliases[0].grid_note_start_ms, 1250.0);
  ASSERT_TRUE(heard.aliases[0].heard.has_value());
  EXPECT_DOUBLE_EQ(heard.aliases[0].heard->note_start_ms, 1300.0);
  // An unclear syllable still has a heard value; only its flag tells it apart. With no audio at
  // all, as in the third report, the value is absent.
  EXPECT_FALSE(heard.aliases[1].heard->clear);
  EXPECT_TRUE(heard.aliases[2].ending);
  EXPECT_EQ(heard.aliases[2].alias, u"か RA3");
  // A name that spells no syllable is reported too, with nothing to hear.
  EXPECT_EQ(reports.reports[1].name, u"_xyz.wav");
  EXPECT_TRUE(reports.reports[1].aliases.empty());
  EXPECT_EQ(reports.reports[2].audio, RecordingReport::Audio::Missing);
  EXPECT_FALSE(reports.reports[2].aliases[0].heard.has_value());
  // The two are the good recording and the missing one: the locator itself finds out that audio is
  // missing, so it must be asked.
  EXPECT_EQ(locator.asked.size(), 2u) << "a name without syllables is not listened to";
}

TEST(RecordingPath, NamesAreResolvedInsideTheFolderOfTheOtoFile) {
  // An empty path means the name was refused. Only a whole component of two dots is refused, so
  // dots within a name pass, and so does a backslash, which becomes a slash. Going up is refused
  // even after a subfolder.
  const struct {
    const char* name;
    std::u16string recording;
    std::u16string path;
  } cases[] = {
      {"plain", u"_あか.wav", u"bank/_あか.wav"},
      {"a subfolder, Windows style", u"sub\\_あか.wav", u"bank/sub/_あか.wav"},
      {"dots inside a name", u"a..b.wav", u"bank/a..b.wav"},
      {"a parent folder", u"..\\secret.wav", u""},
      {"a parent folder deeper in", u"sub/../../secret.wav", u""},
      {"an absolute path", u"/etc/secret.wav", u""},
      {"a drive", u"C:\\secret.wav", u""},
      {"empty", u"", u""},
  };
  for (const auto& c : cases) {
    // All cases share one expectation, so the trace is what tells which of them failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RecordingPath(u"bank/", c.recording), c.path);
  }
}

}  // namespace
}  // namespace renzoku
