// The window's behaviour through a fake front-end that records what it is asked to show.

#include "main_window.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "failure.h"
#include "fake_view.h"
#include "test_files.h"
#include "worked_example.h"

namespace renzoku {
namespace {

using test::CurrentDirectory;
using test::FakeView;
using test::kAllBoxes;
using test::kParameterBoxes;
using test::kTitle;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// A window over a bank folder, started from another folder.
struct Scene {
  std::u16string InBank(const char* name) const { return (bank / name).u16string(); }
  // equivalent() asks whether both paths lead to the same folder, so a temporary folder reached
  // through a link or spelled differently still matches.
  bool InsideBank() const {
    return std::filesystem::equivalent(std::filesystem::current_path(), bank.path());
  }

  // The order of the members matters. `inside` comes after both folders, so on destruction the
  // earlier current folder is restored before they are removed; a folder in use as the current one
  // cannot be removed on Windows. `view` comes before `window`, which is built on it and must not
  // outlive it.
  TempDir bank;
  TempDir elsewhere;
  CurrentDirectory inside{elsewhere.path()};
  FakeView view;
  MainWindow window{view, kTitle};
};

// What the window shows after a case: the boxes' texts (those not named hold their initial
// text), the messages, how often it closed, the file dialog's start paths (names in the bank
// folder, "" for none) and whether a file counts as chosen and the bank as current folder.
struct Outcome {
  // The defaults describe a window to which nothing has happened, so a case names only what it
  // changes, and Outcome{} means that nothing changed.
  std::map<Box, std::u16string> texts = {};
  std::vector<std::u16string> messages = {};
  int closes = 0;
  std::vector<const char*> dialog_starts = {};
  bool file_chosen = false;
  bool inside_bank = false;
};

// One rule as data: `act` does the user's part and `outcome` says what must then be seen. Both
// take the scene as an argument because the list is built before any scene exists, and the bank's
// path differs from scene to scene.
struct RuleCase {
  std::string name;
  std::function<void(Scene&)> act;
  std::function<Outcome(const Scene&)> outcome;
};

std::string NameOf(Box box) {
  switch (box) {
    case Box::Path:
      return "path box";
    case Box::StartOffset:
      return "Start Offset";
    case Box::OffsetIncrement:
      return "Offset increment";
    case Box::Consonant:
      return "Consonant";
    case Box::Cutoff:
      return "Cutoff";
    case Box::Preutterance:
      return "Preutterance";
    case Box::Overlap:
      return "Overlap";
  }
  return "?";
}

// No case writes a file into the bank, so the picks and drops below also show that choosing a file
// does not depend on its being there.
std::vector<RuleCase> RuleCases() {
  std::vector<RuleCase> cases;
  const std::pair<FocusCause, const char*> causes[] = {
      {FocusCause::MovedFromAnotherControl, "entered from another control"},
      {FocusCause::WindowActivated, "entered as the window is activated again"},
      {FocusCause::PopupClosed, "entered as a message box closes"}};
  // Entering a box empties it only when the focus moved there: what the user typed before
  // goes too. The path box is never emptied.
  for (Box box : kAllBoxes) {
    // Seven boxes and three causes give 21 cases; the text must vanish in six of them, one for
    // each parameter box.
    for (const auto& [cause, how] : causes) {
      const bool empties = box != Box::Path && cause == FocusCause::MovedFromAnotherControl;
      // The lambdas capture by value because they are called long after the loop's variables are
      // gone.
      cases.push_back({NameOf(box) + " " + how,
                       [box, cause](Scene& s) {
                         s.view.texts[box] = u"typed";
                         s.window.BoxEntered(box, cause);
                       },
                       [box, empties](const Scene&) {
                         return Outcome{.texts = {{box, empties ? u"" : u"typed"}}};
                       }});
    }
  }
  // Nothing is typed first, so this covers the labels themselves. The path box is not in the list
  // and must keep its initial text.
  cases.push_back({"labels emptied one after another, each once",
                   [](Scene& s) {
                     for (Box box : kParameterBoxes) {
                       s.window.BoxEntered(box, FocusCause::MovedFromAnotherControl);
                     }
                   },
                   [](const Scene&) {
                     Outcome outcome;
                     for (Box box : kParameterBoxes) outcome.texts[box] = u"";
                     return outcome;
                   }});

  // The codes 1A and 1C lie on either side of Escape's 1B, so a comparison that is off by one or
  // uses a range is caught.
  const std::pair<char16_t, const char*> keys[] = {
      {u'\x1B', "Escape"}, {u'a', "a letter"},  {u'\r', "Enter"},
      {u'\t', "Tab"},      {u'\x1A', "Ctrl+Z"}, {u'\x1C', "the character after Escape"}};
  for (const auto& [key, name] : keys) {
    cases.push_back({std::string("key ") + name, [key](Scene& s) { s.window.KeyPressed(key); },
                     [key](const Scene&) { return Outcome{.closes = key == u'\x1B' ? 1 : 0}; }});
  }

  // Picking a file puts its full path into the path box and moves the current folder
  // beside it; the dialog opens at the last pick. Only a cancel before any pick fails.
  cases.push_back({"pick",
                   [](Scene& s) {
                     // The queue holds one answer, which the file dialog of the next click
                     // returns.
                     s.view.answers = {s.InBank("oto.ini")};
                     s.window.BrowseClicked();
                   },
                   [](const Scene& s) {
                     return Outcome{.texts = {{Box::Path, s.InBank("oto.ini")}},
                                    .dialog_starts = {""},
                                    .file_chosen = true,
                                    .inside_bank = true};
                   }});
  cases.push_back({"pick of a name that does not exist",
                   [](Scene& s) {
                     s.view.answers = {s.InBank("new.ini")};
                     s.window.BrowseClicked();
                   },
                   [](const Scene& s) {
                     return Outcome{.texts = {{Box::Path, s.InBank("new.ini")}},
                                    .dialog_starts = {""},
                                    .file_chosen = true,
                                    .inside_bank = true};
                   }});
  // No answer is queued, so the dialog reports Cancel. Its start path is recorded all the same,
  // and is empty because nothing was picked before.
  cases.push_back({"cancel before any pick", [](Scene& s) { s.window.BrowseClicked(); },
                   [](const Scene&) {
                     return Outcome{.messages = {u"Select a file first."}, .dialog_starts = {""}};
                   }});
  // A failed first attempt must not count as a pick: the second dialog again starts from nothing,
  // and the message comes again.
  cases.push_back({"cancel again before any pick",
                   [](Scene& s) {
                     s.window.BrowseClicked();
                     s.window.BrowseClicked();
                   },
                   [](const Scene&) {
                     return Outcome{.messages = {u"Select a file first.", u"Select a file first."},
                                    .dialog_starts = {"", ""}};
                   }});
  cases.push_back({"cancel after a pick",
                   [](Scene& s) {
                     // The explicit nullopt cancels the second dialog, which must open at the
                     // first pick and leave path, folder and choice as they were, without a
                     // message.
                     s.view.answers = {s.InBank("oto.ini"), std::nullopt};
                     s.window.BrowseClicked();
                     s.window.BrowseClicked();
                   },
                   [](const Scene& s) {
                     return Outcome{.texts = {{Box::Path, s.InBank("oto.ini")}},
                                    .dialog_starts = {"", "oto.ini"},
                                    .file_chosen = true,
                                    .inside_bank = true};
                   }});
  // The third click finds the queue empty and is cancelled. It is there to record where the dialog
  // opens after two picks: at "b.ini", the latest one.
  cases.push_back({"second pick",
                   [](Scene& s) {
                     s.view.answers = {s.InBank("oto.ini"), s.InBank("b.ini")};
                     s.window.BrowseClicked();
                     s.window.BrowseClicked();
                     s.window.BrowseClicked();
                   },
                   [](const Scene& s) {
                     return Outcome{.texts = {{Box::Path, s.InBank("b.ini")}},
                                    .dialog_starts = {"", "oto.ini", "b.ini"},
                                    .file_chosen = true,
                                    .inside_bank = true};
                   }});
  // Text put straight into the path box stays there, but it neither becomes the dialog's start
  // path nor turns the cancel into a silent one.
  cases.push_back({"a typed path is no pick",
                   [](Scene& s) {
                     s.view.texts[Box::Path] = s.InBank("oto.ini");
                     s.window.BrowseClicked();
                   },
                   [](const Scene& s) {
                     return Outcome{.texts = {{Box::Path, s.InBank("oto.ini")}},
                                    .messages = {u"Select a file first."},
                                    .dialog_starts = {""}};
                   }});

  // One .ini file, in any case, dropped onto the window counts as picked.
  for (const char* name : {"oto.ini", "OTO.INI", "oto.Ini", ".ini"}) {
    // AcceptsDrop() is static and judges the paths alone; FilesDropped() must agree with it and
    // then do what a pick does. No dialog opens, so the outcome lists no start path. The name
    // ".ini" is accepted although nothing precedes its dot.
    cases.push_back({std::string("drop of ") + name,
                     [name](Scene& s) {
                       const std::u16string paths[] = {s.InBank(name)};
                       EXPECT_TRUE(MainWindow::AcceptsDrop(paths));
                       EXPECT_TRUE(s.window.FilesDropped(paths));
                     },
                     [name](const Scene& s) {
                       return Outcome{.texts = {{Box::Path, s.InBank(name)}},
                                      .file_chosen = true,
                                      .inside_bank = true};
                     }});
  }
  // A drop also sets the path at which the next dialog opens, so there is one start path,
  // "oto.ini", and the cancel shows no message.
  cases.push_back({"cancel after a drop",
                   [](Scene& s) {
                     const std::u16string paths[] = {s.InBank("oto.ini")};
                     s.window.FilesDropped(paths);
                     s.window.BrowseClicked();
                   },
                   [](const Scene& s) {
                     return Outcome{.texts = {{Box::Path, s.InBank("oto.ini")}},
                                    .dialog_starts = {"oto.ini"},
                                    .file_chosen = true,
                                    .inside_bank = true};
                   }});
  // Two good files are refused together instead of the first being taken, and only the end of a
  // name counts, so "oto.ini.bak" is no .ini file.
  const std::pair<const char*, std::vector<const char*>> refused[] = {
      {"two .ini files", {"oto.ini", "b.ini"}},
      {"a .txt file", {"tableroma.txt"}},
      {"a backup of an .ini file", {"oto.ini.bak"}},
      {"a name without a dot", {"oto_ini"}},
      {"no file", {}},
  };
  for (const auto& [name, files] : refused) {
    // The full paths are built inside the action, since the bank folder is known only there. A
    // refused drop must leave everything untouched, hence the default outcome.
    cases.push_back({std::string("drop of ") + name,
                     [files](Scene& s) {
                       std::vector<std::u16string> paths;
                       for (const char* file : files) paths.push_back(s.InBank(file));
                       EXPECT_FALSE(MainWindow::AcceptsDrop(paths));
                       EXPECT_FALSE(s.window.FilesDropped(paths));
                     },
                     [](const Scene&) { return Outcome{}; }});
  }
  return cases;
}

// Gives each case a scene of its own, so no pick, text or current folder carries over from one
// case to the next. The checks are EXPECTs, so one failing case does not hide the others.
TEST(MainWindow, FollowsTheWindowsRules) {
  for (const RuleCase& c : RuleCases()) {
    SCOPED_TRACE(c.name);
    Scene scene;
    EXPECT_NO_THROW(c.act(scene));
    // Asked for after the action and with the scene as const: the outcome needs the bank's path
    // but cannot change what is about to be checked.
    const Outcome expected = c.outcome(scene);

    for (Box box : kAllBoxes) {
      SCOPED_TRACE(NameOf(box));
      const auto text = expected.texts.find(box);
      // A box that the outcome does not name must still hold its initial text, so an unexpected
      // change to another box fails too.
      EXPECT_EQ(scene.view.texts[box],
                text == expected.texts.end() ? std::u16string(InitialText(box)) : text->second);
    }
    EXPECT_EQ(scene.view.messages, expected.messages);
    EXPECT_EQ(scene.view.closes, expected.closes);
    std::vector<std::u16string> starts;
    for (const char* name : expected.dialog_starts) {
      // Cases give bare file names; the full path can only be formed with this scene's bank. An
      // empty name stands for an empty start path and must not become the path of the folder.
      starts.push_back(*name == '\0' ? u"" : scene.InBank(name));
    }
    EXPECT_EQ(scene.view.dialog_start_paths, starts);
    EXPECT_EQ(scene.window.file_chosen(), expected.file_chosen);
    EXPECT_EQ(scene.InsideBank(), expected.inside_bank);
  }
}

// Runs started with "Alias": the path and the six values are read once, when the run starts,
// however many aliases the run makes; a failure is shown and writes nothing.
TEST(MainWindow, RunsWithTheValuesOfTheBoxes) {
  const AliasParameters& example = test::kExampleParameters;
  const std::map<Box, std::u16string> worked_example = {
      {Box::StartOffset, example.start_offset},  {Box::OffsetIncrement, example.offset_increment},
      {Box::Consonant, example.consonant},       {Box::Cutoff, example.cutoff},
      {Box::Preutterance, example.preutterance}, {Box::Overlap, example.overlap}};
  // The cases with labels also fix which box is reported. With all six labels in place it is Start
  // Offset; once that holds 100 it is Offset increment, although the four boxes after it are still
  // unfilled. The empty box shows as '''' because the quotes enclose nothing.
  const struct {
    const char* name;
    bool pick;  // else the path box holds what it holds
    std::map<Box, std::u16string> typed;
    std::u16string message;  // none: the run writes the worked example's result
  } cases[] = {
      {"picked file", true, worked_example, u""},
      {"nothing picked or typed", false, worked_example, u"File not found."},
      {"labels still in the boxes", true, {}, u"''Start Offset'' is not a valid integer value."},
      {"label still in Offset increment",
       true,
       {{Box::StartOffset, u"100"}},
       u"''Offset increment'' is not a valid integer value."},
      {"empty Start Offset",
       true,
       {{Box::StartOffset, u""}},
       u"'''' is not a valid integer value."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    WriteBytes(scene.bank / "oto.ini", test::kExampleConfiguration);
    WriteBytes(scene.bank / "tableroma.txt", test::kExampleTable);
    // The table beside the picked file is the one read, not one in the starting folder.
    WriteBytes(scene.elsewhere / "tableroma.txt", "\x82\xa0=wrong\r\n");
    if (c.pick) {
      scene.view.answers = {scene.InBank("oto.ini")};
      scene.window.BrowseClicked();
    }
    // Written straight into the boxes, past BoxEntered(), so boxes that are not named keep their
    // labels.
    for (const auto& [box, text] : c.typed) scene.view.texts[box] = text;
    // Forgets the reads made while picking, so that the counts below belong to the run alone.
    scene.view.reads.clear();

    // The view does not hold the job here, so the whole run is over when the click returns, and
    // files and messages can be checked at once.
    EXPECT_NO_THROW(scene.window.AliasClicked());

    for (Box box : kAllBoxes) {
      SCOPED_TRACE(NameOf(box));
      // This holds for the failing cases too: a run that stops at Start Offset has still read all
      // seven boxes.
      EXPECT_EQ(scene.view.reads[box], 1);
    }
    if (c.message.empty()) {
      EXPECT_EQ(scene.view.messages, std::vector<std::u16string>{});
      EXPECT_EQ(ReadBytes(scene.bank / "oto.iniedit"), test::kExampleResult);
      // Three aliases for the three kana of "_あかあ.wav", at offsets 100, 100 + 250 = 350 and 350 +
      // 250 = 600, and the line that was configured already.
      EXPECT_EQ(scene.window.output().size(), 4u);
    } else {
      EXPECT_EQ(scene.view.messages, std::vector<std::u16string>{c.message});
      // Only the two input files may remain, so neither a result nor a half-written file is left
      // behind. FileNames() sorts, which fixes the order of this list.
      EXPECT_EQ(test::FileNames(scene.bank.path()),
                (std::vector<std::string>{"oto.ini", "tableroma.txt"}));
      EXPECT_EQ(test::FileNames(scene.elsewhere.path()), std::vector<std::string>{"tableroma.txt"});
    }
  }
}

// A bank kept in UTF-8, with the byte-order mark some editors write, gives the aliases of
// the same bank in code page 932, written back in UTF-8 after the mark.
TEST(MainWindow, RunsAUtf8BankInUtf8) {
  Scene scene;
  // Only the configuration carries the mark; the table is UTF-8 without one and must be read
  // correctly all the same.
  WriteBytes(scene.bank / "tableroma.txt", "あ=a\r\nか=ka\r\n");
  WriteBytes(scene.bank / "oto.ini",
             "\xef\xbb\xbf_あかあ.wav=,,,,,\r\n_い.wav=い,10,20,30,40,50\r\n");
  scene.view.answers = {scene.InBank("oto.ini")};
  scene.window.BrowseClicked();
  const AliasParameters& example = test::kExampleParameters;
  // The values are set after the pick and by hand, as if typed; the second configuration line has
  // numbers of its own, which these must not replace.
  scene.view.texts[Box::StartOffset] = example.start_offset;
  scene.view.texts[Box::OffsetIncrement] = example.offset_increment;
  scene.view.texts[Box::Consonant] = example.consonant;
  scene.view.texts[Box::Cutoff] = example.cutoff;
  scene.view.texts[Box::Preutterance] = example.preutterance;
  scene.view.texts[Box::Overlap] = example.overlap;

  scene.window.AliasClicked();

  EXPECT_EQ(scene.view.messages, std::vector<std::u16string>{});
  // Each new alias joins the kana before it to the table's text for the current one: "- a" at the
  // start, then "あ ka", then "か a". The configured line with い passes through unchanged, although
  // the table has no entry for い.
  EXPECT_EQ(ReadBytes(scene.bank / "oto.iniedit"),
            "\xef\xbb\xbf"
            "_あかあ.wav=- a,100,80,-300,120,40\r\n"
            "_あかあ.wav=あ ka,350,80,-300,120,40\r\n"
            "_あかあ.wav=か a,600,80,-300,120,40\r\n"
            "_い.wav=い,10,20,30,40,50\r\n");
}

// Whatever a handler throws ends it and is shown once with the full-stop rule; nothing
// leaves the handler, and the window goes on.
TEST(MainWindow, ShowsEveryFailureAndGoesOn) {
  // A full stop is added after a letter, also after a Japanese one, but not after a full stop or a
  // closing bracket, and an empty message stays empty. The last case throws an int, which no
  // handler for std::exception catches.
  const struct {
    const char* name;
    std::function<void()> fail;
    std::u16string shown;
  } cases[] = {
      {"failure", [] { throw Failure(u"Disk gone"); }, u"Disk gone."},
      {"failure ending in a full stop", [] { throw Failure(u"Gone."); }, u"Gone."},
      {"failure ending in a bracket", [] { throw Failure(u"Gone (disk)"); }, u"Gone (disk)"},
      {"failure without a message", [] { throw Failure(u""); }, u""},
      {"out of memory", [] { throw std::bad_alloc(); }, u"Out of memory."},
      {"standard exception in UTF-8", [] { throw std::runtime_error("読めない"); }, u"読めない."},
      {"anything else", [] { throw 42; }, u"Unexpected failure."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    // The view calls this from inside its file dialog, so the exception passes through
    // BrowseClicked() as one from a real dialog would.
    scene.view.dialog_failure = c.fail;
    EXPECT_NO_THROW(scene.window.BrowseClicked());
    EXPECT_EQ(scene.view.messages, std::vector<std::u16string>{c.shown});

    // With the hook removed, the same window must complete a normal pick. The message count
    // staying at 1 shows that the earlier failure is not reported again.
    scene.view.dialog_failure = nullptr;
    scene.view.answers = {scene.InBank("oto.ini")};
    scene.window.BrowseClicked();
    EXPECT_EQ(scene.view.messages.size(), 1u);
    EXPECT_EQ(scene.view.texts[Box::Path], scene.InBank("oto.ini"));
  }
}

// Here the means of reporting fails as well: the message box throws while it shows an error. The
// handler must swallow that second exception, whether it derives from std::exception or is a plain
// int.
TEST(MainWindow, AFailingMessageBoxEndsTheHandlerQuietly) {
  for (const auto& fail :
       std::vector<std::function<void()>>{[] { throw std::bad_alloc(); }, [] { throw 42; }}) {
    Scene scene;
    scene.view.message_box_failure = fail;
    // Nothing is queued, so this click is cancelled and tries to show a message. The next click
    // starts a run with the path box still at its initial text, which fails in its turn.
    EXPECT_NO_THROW(scene.window.BrowseClicked());
    EXPECT_NO_THROW(scene.window.AliasClicked());
    // The view notes a message before its box throws, so both are on record. The list also shows
    // that neither handler tried to report the failure of the box itself.
    EXPECT_EQ(scene.view.messages,
              (std::vector<std::u16string>{u"Select a file first.", u"File not found."}));
  }
}

}  // namespace
}  // namespace renzoku
