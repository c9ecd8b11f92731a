/*
 * Runs AliasGenerator over small configurations held in memory and checks the lines it puts out,
 * the names it leaves out and the moment at which it reads each input. Generate does the work for
 * the tests: it encodes the text to code page bytes, hands the generator one callback for the
 * syllable table and one for the names joined by "_", and counts the calls to both. A Failure is
 * kept as text beside the output produced so far, so a test can tell what was already written when
 * a bad number was met.
 */
#include "run/alias_run.h"

#include <gtest/gtest.h>

#include "failure.h"
#include "run/underscore_names.h"
#include "worked_example.h"

namespace renzoku {
namespace {

// Offsets only: the four copied texts stay empty.
AliasParameters Offsets(std::u16string start_offset, std::u16string offset_increment) {
  // With these empty, an alias line ends in bare commas after its offset, as in "- a,10,,,,".
  return {.start_offset = std::move(start_offset),
          .offset_increment = std::move(offset_increment),
          .consonant = u"",
          .cutoff = u"",
          .preutterance = u"",
          .overlap = u""};
}

// What one run left behind. The output is filled while the generator runs, so after a failure it
// still holds the lines finished before it.
struct Generation {
  OutputList output;
  int table_loads = 0;
  int underscore_name_loads = 0;
  std::u16string failure;
  std::vector<std::u16string> names_without_syllables;
};

// Runs the generator over UTF-16 configuration lines and table lines.
Generation Generate(const std::u16string& configuration, const std::vector<std::u16string>& table,
                    const AliasParameters& parameters = test::kExampleParameters) {
  Generation result;
  platform::CodePage code_page;
  std::string bytes;
  // The generator reads bytes in the platform's code page, so the UTF-16 text of a test has to be
  // encoded first.
  code_page.Encode(configuration, bytes);
  MemorySource source(bytes);
  LineReader lines(source, code_page);
  AliasGenerator generator(
      parameters,
      [&] {
        // Counted inside the callback, so the number shows whether and how often the generator
        // asked for the table, not merely that one was available.
        ++result.table_loads;
        SyllableTable syllables;
        for (const auto& line : table) syllables.Add(line);
        return syllables;
      },
      result.output, {}, {},
      [&] {
        ++result.underscore_name_loads;
        // A fresh source over the same bytes: the main reader is already partway through its own
        // and has to keep its place.
        MemorySource again(bytes);
        LineReader lines_again(again, code_page);
        return UnderscoreJoinedNames(lines_again);
      });
  // Only a Failure is turned into a result; another exception leaves this function and fails the
  // test.
  try {
    generator.ProcessConfiguration(lines);
  } catch (const Failure& failure) {
    result.failure = failure.message();
  }
  // Taken after the handler, so the names are collected whether or not the run failed.
  result.names_without_syllables = generator.names_without_syllables();
  return result;
}

// Left of the equals sign stands the key looked for in a name, right of it the text the alias
// shows.
const std::vector<std::u16string> kTable{u"あ=a", u"か=ka"};

TEST(AliasGenerator, WorkedExample) {
  // The example parameters start at 100 and step by 250, giving 100, 350 and 600. Each alias
  // begins with the kana before it, or "-" for the first, followed by the syllable's table value:
  // か after あ gives "あ ka".
  const auto result = Generate(u"_あかあ.wav=,,,,,\r\n", kTable);
  EXPECT_EQ(result.output, (OutputList{u"_あかあ.wav=- a,100,80,-300,120,40",
                                       u"_あかあ.wav=あ ka,350,80,-300,120,40",
                                       u"_あかあ.wav=か a,600,80,-300,120,40"}));
  EXPECT_EQ(result.failure, u"");
}

// One configuration with its table and everything the run must give back. It is run with the
// example parameters, so the offsets start at 100 and step by 250.
struct Case {
  const char* name;
  std::u16string configuration;
  std::vector<std::u16string> table;
  OutputList output;
  // The unconfigured lines that gave nothing, which the run tells.
  std::vector<std::u16string> left_out = {};
};

// Found by GoogleTest through the argument's type; without it a failing case would be printed as
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class Expansion : public testing::TestWithParam<Case> {};

TEST_P(Expansion, GivesTheAliasLines) {
  const auto result = Generate(GetParam().configuration, GetParam().table);
  // Checked first, since a failure would also cut the output short and explain the mismatches that
  // follow.
  EXPECT_EQ(result.failure, u"");
  EXPECT_EQ(result.output, GetParam().output);
  EXPECT_EQ(result.names_without_syllables, GetParam().left_out);
}

// A line counts as unconfigured only if it holds ".wav=,,,,," in lower case; whatever follows that
// marker is dropped. The scan covers the name up to the marker, but a key that starts before it
// may reach into it, as "か.w" does. The written prefix ends at the first equals sign, even when
// syllables after that sign still give aliases. The kana put before an alias is the last character
// of the previous key: after きゃ it is ゃ.
INSTANTIATE_TEST_SUITE_P(
    Lines, Expansion,
    testing::Values(
        Case{"OtherLinesCopied",
             u"[#SETTING]\r\nあ.wav=x,1,2,3,4,5\r\nA.WAV=,,,,,\r\n",
             kTable,
             {u"[#SETTING]", u"あ.wav=x,1,2,3,4,5", u"A.WAV=,,,,,"}},
        Case{"OffsetRestartsEachLineAndPreviousCharResets",
             u"あか.wav=,,,,,\r\nかあ.wav=,,,,,\r\n",
             kTable,
             {u"あか.wav=- a,100,80,-300,120,40", u"あか.wav=あ ka,350,80,-300,120,40",
              u"かあ.wav=- ka,100,80,-300,120,40", u"かあ.wav=か a,350,80,-300,120,40"}},
        Case{"NameWithoutKeysDisappears",
             u"x\r\n_xyz.wav=,,,,,\r\ny\r\n",
             kTable,
             {u"x", u"y"},
             {u"_xyz.wav"}},
        Case{"EmptyNameDisappears", u".wav=,,,,,\r\n", kTable, {}, {u".wav"}},
        Case{"NamesInCapitalsOrUnjoinedRomajiDisappear",
             u"_KA_A.wav=,,,,,\r\n_kaa.wav=,,,,,\r\n_a_ka.wav=,,,,,\r\n_h.wav=,,,,,\r\n",
             kTable,
             {u"_a_ka.wav=- a,100,80,-300,120,40", u"_a_ka.wav=あ ka,350,80,-300,120,40"},
             {u"_KA_A.wav", u"_kaa.wav", u"_h.wav"}},
        Case{"TextAfterMarkerStillUnconfigured",
             u"あ.wav=,,,,,extra\r\n",
             kTable,
             {u"あ.wav=- a,100,80,-300,120,40"}},
        Case{"PrefixEndsAtFirstEquals",
             u"あ=か.wav=,,,,,\r\n",
             kTable,
             {u"あ=- a,100,80,-300,120,40", u"あ=あ ka,350,80,-300,120,40"}},
        Case{"KeyMayRunIntoTheMarker",
             u"か.wav=,,,,,\r\n",
             {u"か.w=kaw", u"か=ka"},
             {u"か.wav=- kaw,100,80,-300,120,40"}},
        Case{"KeyStartingAtTheMarkerDoesNotCount",
             u"x.wav=,,,,,\r\n",
             {u".wav=dot"},
             {},
             {u"x.wav"}},
        Case{"TwoCharacterSyllableAboveItsFirstKana",
             u"きゃき.wav=,,,,,\r\n",
             {u"きゃ=kya", u"き=ki"},
             {u"きゃき.wav=- kya,100,80,-300,120,40", u"きゃき.wav=ゃ ki,350,80,-300,120,40"}},
        Case{"LineWithoutEqualsIsItsOwnValue",
             u"ん.wav=,,,,,\r\n",
             {u"ん"},
             {u"ん.wav=- ん,100,80,-300,120,40"}},
        Case{"PreviousCharIsTheLastUnitOfTheKeyNotTheValue",
             u"あいあ.wav=,,,,,\r\n",
             {u"あい=ai"},
             {u"あいあ.wav=- ai,100,80,-300,120,40"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the start offset and the increment are read as numbers. The other four are pasted in
// unchanged, so the comma in "a,b" yields an extra field and the spaces around 1 remain.
TEST(AliasGenerator, TypedTextsAreCopiedAsTheyStand) {
  const AliasParameters parameters{.start_offset = u"0",
                                   .offset_increment = u"0",
                                   .consonant = u"",
                                   .cutoff = u"a,b",
                                   .preutterance = u" 1 ",
                                   .overlap = u"x"};
  const auto result = Generate(u"あか.wav=,,,,,", kTable, parameters);
  EXPECT_EQ(result.output,
            (OutputList{u"あか.wav=- a,0,,a,b, 1 ,x", u"あか.wav=あ ka,0,,a,b, 1 ,x"}));
}

// Offsets are 32-bit signed: 2147483647 plus 1 becomes -2147483648, and 10 minus 30 becomes -20. A
// leading "$" marks hexadecimal, and $FFFFFFFF is taken as the bit pattern of -1.
TEST(AliasGenerator, OffsetsStepWithWrapAround) {
  const struct {
    const char* name;
    AliasParameters parameters;
    OutputList output;
  } cases[] = {
      {"WrapsPastTheLargestValue",
       Offsets(u"2147483647", u"1"),
       {u"あか.wav=- a,2147483647,,,,", u"あか.wav=あ ka,-2147483648,,,,"}},
      {"NegativeIncrementFalls",
       Offsets(u"10", u"-30"),
       {u"あか.wav=- a,10,,,,", u"あか.wav=あ ka,-20,,,,"}},
      {"HexadecimalStart",
       Offsets(u"$FFFFFFFF", u"0"),
       {u"あか.wav=- a,-1,,,,", u"あか.wav=あ ka,-1,,,,"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Generate(u"あか.wav=,,,,,", kTable, c.parameters).output, c.output);
  }
}

// The name has no syllable, yet the unreadable start offset still stops the run. That happens
// before the table is loaded, and the line copied earlier stays in the output.
TEST(AliasGenerator, StartOffsetIsReadBeforeTheNameIsScanned) {
  const auto result =
      Generate(u"copied\r\n_xyz.wav=,,,,,\r\n", kTable, Offsets(u"Start Offset", u"250"));
  EXPECT_EQ(result.failure, u"''Start Offset'' is not a valid integer value");
  EXPECT_EQ(result.output, OutputList{u"copied"});
  EXPECT_EQ(result.table_loads, 0);
}

// The first alias needs only the start offset, so its line is written before the increment is read
// and found unreadable.
TEST(AliasGenerator, IncrementIsReadAfterEachAliasLine) {
  const auto result = Generate(u"あか.wav=,,,,,\r\n", kTable, Offsets(u"0", u"Offset increment"));
  EXPECT_EQ(result.failure, u"''Offset increment'' is not a valid integer value");
  EXPECT_EQ(result.output, OutputList{u"あか.wav=- a,0,,,,"});
}

// Without an alias there is no next offset to work out, so even an unreadable increment goes
// unnoticed.
TEST(AliasGenerator, IncrementIsNeverReadWithoutAnAliasLine) {
  EXPECT_EQ(Generate(u"xyz.wav=,,,,,\r\n", kTable, Offsets(u"0", u"Offset increment")).failure,
            u"");
}

// A token of consonants alone is sung on a beat of its own: it gets no alias, and the
// syllables after it keep their places.
TEST(AliasGenerator, ConsonantsAloneKeepTheirBeat) {
  const auto result = Generate(u"h_a_m_ka_k.wav=,,,,,\r\n", kTable);
  EXPECT_EQ(result.failure, u"");
  // The five tokens take five beats from 100 in steps of 250: "a" is on the second, 350, and "ka"
  // on the fourth, 850. The "m" between them also clears the previous kana, so the alias is "- ka"
  // and not "あ ka".
  EXPECT_EQ(result.output, (OutputList{u"h_a_m_ka_k.wav=- a,350,80,-300,120,40",
                                       u"h_a_m_ka_k.wav=- ka,850,80,-300,120,40"}));
}

// Before the first syllable, the beats of consonants alone need the increment: it is read
// then, before the first alias line, and never for a name with no syllable.
TEST(AliasGenerator, ALeadingConsonantReadsTheIncrementBeforeTheFirstAlias) {
  // The "h" takes the first beat, so the offset of "a" already depends on the increment and
  // nothing is written before the failure.
  const auto result = Generate(u"h_a.wav=,,,,,\r\n", kTable, Offsets(u"0", u"Offset increment"));
  EXPECT_EQ(result.failure, u"''Offset increment'' is not a valid integer value");
  EXPECT_EQ(result.output, OutputList{});
  EXPECT_EQ(Generate(u"h_m.wav=,,,,,\r\n", kTable, Offsets(u"0", u"Offset increment")).failure,
            u"");
}

TEST(AliasGenerator, TableIsReadOnceAndOnlyForANonEmptyName) {
  EXPECT_EQ(Generate(u"a\r\nb.wav=x\r\n", kTable).table_loads, 0);
  // An empty name has nothing to look up, so the table is not loaded even though the line is
  // unconfigured.
  EXPECT_EQ(Generate(u".wav=,,,,,\r\n", kTable).table_loads, 0);
  EXPECT_EQ(Generate(u"あか.wav=,,,,,\r\nかあ.wav=,,,,,\r\n", kTable).table_loads, 1);
}

// The file is read again for the names joined by "_" once, when the first romaji name joined
// by "-" asks for its twin: never for a bank without one, kana or romaji.
TEST(AliasGenerator, TheFileIsReadAgainOnlyOnceForNamesJoinedByHyphens) {
  EXPECT_EQ(Generate(u"_あか.wav=,,,,,\r\nあ-か.wav=,,,,,\r\n", kTable).underscore_name_loads, 0);
  EXPECT_EQ(Generate(u"a_ka.wav=,,,,,\r\n_a.wav=,,,,,\r\n", kTable).underscore_name_loads, 0);
  // Neither line asks for a twin: "x-y" spells no syllable of this table, and "a-ka" is already
  // configured and merely copied.
  EXPECT_EQ(Generate(u"x-y.wav=,,,,,\r\na-ka.wav=1,2,3,4,5\r\n", kTable).underscore_name_loads, 0);
  // "ka-a" has the twin "ka_a" further down, so its second alias becomes "か ・a" and stays distinct
  // from the twin's "か a". "a-ka" has no twin and keeps the plain form. The twin comes later in
  // the file, which is why the names have to be gathered by a separate reading.
  const auto result = Generate(u"a-ka.wav=,,,,,\r\nka-a.wav=,,,,,\r\nka_a.wav=,,,,,\r\n", kTable);
  EXPECT_EQ(result.underscore_name_loads, 1);
  EXPECT_EQ(result.output,
            (OutputList{u"a-ka.wav=- a,100,80,-300,120,40", u"a-ka.wav=あ ka,350,80,-300,120,40",
                        u"ka-a.wav=- ka,100,80,-300,120,40", u"ka-a.wav=か ・a,350,80,-300,120,40",
                        u"ka_a.wav=- ka,100,80,-300,120,40", u"ka_a.wav=か a,350,80,-300,120,40"}));
}

}  // namespace
}  // namespace renzoku
