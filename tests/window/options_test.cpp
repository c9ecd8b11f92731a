// The Options menu through the window's behaviour: each choice makes the run the matching
// renzoku-cli option makes, what follows a run, and the choices kept between starts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_view.h"
#include "main_window.h"
#include "messages.h"
#include "platform/platform.h"
#include "settings_file.h"
#include "test_files.h"
#include "worked_example.h"

namespace renzoku {
namespace {

using test::FakeView;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// A bank of three aliases, with a repeat ("あ ka" twice) for the ways with repeats.
const std::string kBank = test::Cp932Lines({"_あかあか.wav=,,,,,", "keep.wav=あ ka,1,2,3,4,5"});

// The example's values typed into a window whose path box names `configuration`.
void TypeExample(FakeView& view, const std::filesystem::path& configuration) {
  const AliasParameters& example = test::kExampleParameters;
  view.texts[Box::Path] = configuration.u16string();
  view.texts[Box::StartOffset] = example.start_offset;
  view.texts[Box::OffsetIncrement] = example.offset_increment;
  view.texts[Box::Consonant] = example.consonant;
  view.texts[Box::Cutoff] = example.cutoff;
  view.texts[Box::Preutterance] = example.preutterance;
  view.texts[Box::Overlap] = example.overlap;
}

struct ChoiceCase {
  const char* name;
  std::vector<MenuItemId> chosen;
  std::vector<std::optional<std::u16string>> text_answers;  // for the dialog items, in turn
  RunOptions expected;
  std::vector<std::u16string> captions_asked = {};
};

std::vector<ChoiceCase> ChoiceCases() {
  using enum MenuItemId;
  const auto naming = [](AliasStyle style, Duplicates duplicates, std::u16string suffix,
                         std::u16string ending, bool sound_alike) {
    return AliasOptions{.style = style,
                        .suffix = std::move(suffix),
                        .duplicates = duplicates,
                        .ending = std::move(ending),
                        .sound_alike = sound_alike};
  };
  return {
      {"nothing chosen", {}, {}, {}},
      {"vowel and kana", {VowelKana}, {}, {.naming = {.style = AliasStyle::VowelKana}}},
      {"vowel and romaji", {VowelRomaji}, {}, {.naming = {.style = AliasStyle::VowelRomaji}}},
      {"renzoku's own again", {VowelRomaji, KanaRomaji}, {}, {}},
      {"repeats left out", {DropRepeats}, {}, {.naming = {.duplicates = Duplicates::Drop}}},
      {"repeats numbered", {NumberRepeats}, {}, {.naming = {.duplicates = Duplicates::Number}}},
      {"repeats kept again", {NumberRepeats, KeepRepeats}, {}, {}},
      {"suffix", {Suffix}, {u"A3"}, {.naming = {.suffix = u"A3"}}, {u"Pitch suffix"}},
      {"suffix cancelled", {Suffix}, {std::nullopt}, {}, {u"Pitch suffix"}},
      {"suffix emptied again",
       {Suffix, Suffix},
       {u"A3", u""},
       {},
       {u"Pitch suffix", u"Pitch suffix"}},
      {"ending", {Ending}, {u"R"}, {.naming = {.ending = u"R"}}, {u"Ending"}},
      {"sound-alike kana", {SoundAlike}, {}, {.naming = {.sound_alike = true}}},
      {"sound-alike kana off again", {SoundAlike, SoundAlike}, {}, {}},
      {"listening", {Listen}, {}, {.listen = true}},
      {"listening off again", {Listen, Listen}, {}, {}},
      {"review page", {Review}, {}, {.review = true}},
      {"everything",
       {VowelKana, NumberRepeats, Suffix, Ending, SoundAlike, Listen, Review},
       {u"A3", u"R"},
       {.naming = naming(AliasStyle::VowelKana, Duplicates::Number, u"A3", u"R", true),
        .listen = true,
        .review = true},
       {u"Pitch suffix", u"Ending"}},
  };
}

// Each choice changes only what the matching option of renzoku-cli changes, and the run
// then writes exactly what that run writes.
TEST(OptionsMenu, EachChoiceMakesTheRunOfItsOption) {
  for (const ChoiceCase& c : ChoiceCases()) {
    SCOPED_TRACE(c.name);
    TempDir bank, direct;
    test::CurrentDirectory inside(bank.path());
    for (const TempDir* dir : {&bank, &direct}) {
      WriteBytes(*dir / "oto.ini", kBank);
      WriteBytes(*dir / "tableroma.txt", test::kExampleTable);
    }
    FakeView view;
    MainWindow window(view, test::kTitle);
    view.text_answers.assign(c.text_answers.begin(), c.text_answers.end());
    for (const MenuItemId id : c.chosen) window.MenuItemChosen(id);
    EXPECT_EQ(window.options(), c.expected);
    std::vector<std::u16string> captions;
    for (const auto& question : view.asked) captions.push_back(question.caption);
    EXPECT_EQ(captions, c.captions_asked);

    TypeExample(view, bank / "oto.ini");
    window.AliasClicked();
    EXPECT_EQ(view.messages, std::vector<std::u16string>{});

    OutputList lines;
    const RunSummary summary =
        RunAliasGeneration((direct / "oto.ini").u16string(), test::kExampleParameters,
                           (direct / "tableroma.txt").u16string(), lines, c.expected);
    EXPECT_EQ(ReadBytes(bank / "oto.iniedit"), ReadBytes(direct / "oto.iniedit"));
    if (c.expected == RunOptions{}) {
      EXPECT_EQ(
          ReadBytes(bank / "oto.iniedit"),
          test::Cp932Lines({"_あかあか.wav=- a,100,80,-300,120,40",
                            "_あかあか.wav=あ ka,350,80,-300,120,40",
                            "_あかあか.wav=か a,600,80,-300,120,40",
                            "_あかあか.wav=あ ka,850,80,-300,120,40", "keep.wav=あ ka,1,2,3,4,5"}));
    }

    // What was heard is told after a listening run only; the page is opened after a run
    // that wrote one.
    const ListeningSummary& heard = summary.listening;
    EXPECT_EQ(view.informations,
              c.expected.listen ? std::vector<std::u16string>{WithFullStop(ListeningSummaryText(
                                      heard.aliases, heard.heard, heard.unclear, heard.doubtful,
                                      heard.recordings_missing, heard.recordings_unreadable))}
                                : std::vector<std::u16string>{});
    EXPECT_EQ(view.opened,
              c.expected.review
                  ? std::vector<std::u16string>{(bank / "oto.iniedit.html").u16string()}
                  : std::vector<std::u16string>{});
    EXPECT_EQ(std::filesystem::exists(bank / "oto.iniedit.html"), c.expected.review);
    EXPECT_EQ(view.busy_changes, 2);
  }
}

TEST(OptionsMenu, MarksShowTheChoices) {
  FakeView view;
  MainWindow window(view, test::kTitle);
  const auto marked = [&] {
    std::vector<MenuItemId> ids;
    for (const MenuItem& item : OptionsMenuItems()) {
      if (window.IsChecked(item.id)) ids.push_back(item.id);
    }
    return ids;
  };
  using enum MenuItemId;
  EXPECT_EQ(marked(), (std::vector<MenuItemId>{KanaRomaji, KeepRepeats}));
  view.text_answers = {u"A3"};
  for (const MenuItemId id : {VowelRomaji, DropRepeats, Suffix, SoundAlike, Listen, Review}) {
    window.MenuItemChosen(id);
  }
  EXPECT_EQ(marked(),
            (std::vector<MenuItemId>{VowelRomaji, DropRepeats, SoundAlike, Listen, Review}));
}

// Through the menu, a bank named in romaji gets the aliases of the sound-alike kana too.
TEST(OptionsMenu, SoundAlikeKanaWriteTheirAliasesToo) {
  TempDir bank;
  test::CurrentDirectory inside(bank.path());
  WriteBytes(bank / "oto.ini", test::Cp932Lines({"a_o_ka.wav=,,,,,"}));
  WriteBytes(bank / "tableroma.txt", test::Cp932Lines({"あ=a", "お=o", "を=wo", "か=ka"}));
  FakeView view;
  MainWindow window(view, test::kTitle);
  window.MenuItemChosen(MenuItemId::VowelKana);
  window.MenuItemChosen(MenuItemId::SoundAlike);
  TypeExample(view, bank / "oto.ini");
  window.AliasClicked();
  EXPECT_EQ(view.messages, std::vector<std::u16string>{});
  EXPECT_EQ(ReadBytes(bank / "oto.iniedit"),
            test::Cp932Lines(
                {"a_o_ka.wav=- あ,100,80,-300,120,40", "a_o_ka.wav=a お,350,80,-300,120,40",
                 "a_o_ka.wav=a を,350,80,-300,120,40", "a_o_ka.wav=o か,600,80,-300,120,40"}));
}

// A name with tokens the table does not know, or with no syllable at all (its line left
// out), is told after the run, as renzoku-cli tells it, with or without listening; a run
// whose names all read whole shows no box.
TEST(OptionsMenu, NamesTheTableCannotReadWholeAreTold) {
  TempDir bank;
  test::CurrentDirectory inside(bank.path());
  WriteBytes(bank / "oto.ini",
             test::Cp932Lines({"ka_la_ka.wav=,,,,,", "ka_ka_h.wav=,,,,,", "KA_KA.wav=,,,,,"}));
  WriteBytes(bank / "tableroma.txt", test::Cp932Lines({"か=ka"}));
  FakeView view;
  MainWindow window(view, test::kTitle);
  TypeExample(view, bank / "oto.ini");
  window.AliasClicked();
  EXPECT_EQ(view.messages, std::vector<std::u16string>{});
  EXPECT_EQ(view.informations,
            std::vector<std::u16string>{
                u"2 names hold tokens the table does not know: la, h.\n1 name spells no syllable "
                u"the table knows; its line is left out: KA_KA.wav."});
}

// A dialog starts with the text chosen before.
TEST(OptionsMenu, ADialogStartsWithTheTextChosenBefore) {
  FakeView view;
  MainWindow window(view, test::kTitle);
  view.text_answers = {u"A3", std::nullopt};
  window.MenuItemChosen(MenuItemId::Suffix);
  window.MenuItemChosen(MenuItemId::Suffix);
  ASSERT_EQ(view.asked.size(), 2u);
  EXPECT_EQ(view.asked[0].current, u"");
  EXPECT_EQ(view.asked[1].current, u"A3");
  EXPECT_EQ(window.options().naming.suffix, u"A3");
}

// A failed run shows its failure, and neither what was heard nor a page.
TEST(OptionsMenu, AFailedRunOpensNoPageAndTellsNothingHeard) {
  TempDir bank;
  test::CurrentDirectory inside(bank.path());
  FakeView view;
  MainWindow window(view, test::kTitle);
  window.MenuItemChosen(MenuItemId::Listen);
  window.MenuItemChosen(MenuItemId::Review);
  TypeExample(view, bank / "missing.ini");
  window.AliasClicked();
  EXPECT_EQ(view.messages, std::vector<std::u16string>{u"File not found."});
  EXPECT_EQ(view.informations, std::vector<std::u16string>{});
  EXPECT_EQ(view.opened, std::vector<std::u16string>{});
  // The wait cursor goes, however the run ends.
  EXPECT_FALSE(view.busy);
  EXPECT_EQ(view.busy_changes, 2);
}

TEST(OptionsMenu, ABrowserThatCannotOpenThePageIsAFailureShown) {
  TempDir bank;
  test::CurrentDirectory inside(bank.path());
  WriteBytes(bank / "oto.ini", kBank);
  WriteBytes(bank / "tableroma.txt", test::kExampleTable);
  FakeView view;
  view.browser_failure = [&] { throw CannotOpenPageFailure(view.opened.back()); };
  MainWindow window(view, test::kTitle);
  window.MenuItemChosen(MenuItemId::Review);
  TypeExample(view, bank / "oto.ini");
  window.AliasClicked();
  const std::u16string page = (bank / "oto.iniedit.html").u16string();
  EXPECT_EQ(view.messages,
            std::vector<std::u16string>{u"Cannot open \"" + page + u"\" in the browser."});
  EXPECT_TRUE(std::filesystem::exists(bank / "oto.iniedit"));
}

// The choices are written to the settings file as they are made, and a window started
// later begins with them.
TEST(OptionsMenu, ChoicesAreKeptBetweenStarts) {
  TempDir home;
  const std::filesystem::path settings = home / "config" / "renzoku" / "renzoku.ini";
  RunOptions expected;
  {
    FakeView view;
    MainWindow window(view, test::kTitle, settings.u16string());
    EXPECT_FALSE(std::filesystem::exists(settings)) << "nothing chosen, nothing written";
    view.text_answers = {u"A3"};
    window.MenuItemChosen(MenuItemId::VowelKana);
    window.MenuItemChosen(MenuItemId::Suffix);
    window.MenuItemChosen(MenuItemId::Listen);
    expected = window.options();
    EXPECT_EQ(view.messages, std::vector<std::u16string>{});
  }
  EXPECT_EQ(ReadBytes(settings), SettingsText(expected));
  FakeView view;
  MainWindow window(view, test::kTitle, settings.u16string());
  EXPECT_EQ(window.options(), expected);
  EXPECT_TRUE(window.IsChecked(MenuItemId::VowelKana));
}

// A choice that cannot be kept still holds for this session, and says why it is not kept.
TEST(OptionsMenu, AChoiceThatCannotBeKeptIsShownAndStillHolds) {
  TempDir home;
  // A file where the settings folder should be.
  WriteBytes(home / "renzoku", "");
  const std::filesystem::path settings = home / "renzoku" / "renzoku.ini";
  FakeView view;
  MainWindow window(view, test::kTitle, settings.u16string());
  window.MenuItemChosen(MenuItemId::VowelKana);
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_TRUE(view.messages[0].starts_with(u"Cannot create file"))
      << platform::ToUtf8(view.messages[0]);
  EXPECT_EQ(window.options().naming.style, AliasStyle::VowelKana);
}

}  // namespace
}  // namespace renzoku
