// renzoku-cli: the alias generation of the window, for scripts and multi-pitch banks.
// Each configuration file given is one run, exactly as the window's "Alias" button makes it.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "aliases/option_words.h"
#include "console_output.h"
#include "messages.h"
#include "platform/platform.h"
#include "run/alias_run.h"

namespace {

// The offsets quoted for the seven-mora line follow from the command above it: the first alias
// lies at 500 and the seventh at 500 + 6 * 375 = 2750. Change the numbers in one place and the
// other must follow. The kana have to be UTF-8 in the program, because the help is decoded with
// FromUtf8 before it is printed.
constexpr const char* kFooter = R"(Example:
  renzoku-cli --start-offset=500 --increment=375 --consonant=100 --cutoff=-400 \
              --preutterance=250 --overlap=80 oto.ini
reads oto.ini and writes oto.iniedit beside it, with the syllable table from the
current directory. Give several files (e.g. */oto.ini) to set up every pitch of a bank at once.

The aliases of the 7-mora line _さしすせそさん.wav=,,,,, in each style (offsets 500 to 2750):
  kana-romaji:   - sa  さ shi  し su  す se  せ so  そ sa  さ n
  vowel-kana:    - さ  a し  i す  u せ  e そ  o さ  a ん
  vowel-romaji:  - sa  a shi  i su  u se  e so  o sa  a n
and with --alias-style=vowel-kana --suffix=A3 --ending=R:
                 - さA3  a しA3  i すA3  u せA3  e そA3  o さA3  a んA3  n RA3
vowel-kana and vowel-romaji are the aliases UTAU's VCV conversion and OpenUtau's Japanese
VCV phonemizer look up. The vowel is the last letter of the previous syllable's value in
the table (a, i, u, e, o, or n for ん); a value that ends otherwise gives "-".
Exit status: 0 when every file was done, 1 when a file failed, 2 for a usage error.)";

// The options as the parser stores them, all in UTF-8; main converts them to UTF-16 after parsing.
// The style and the duplicates mode start as the first word of their lists, so the order of those
// lists decides the defaults.
struct Arguments {
  std::string start_offset, increment, consonant, cutoff, preutterance, overlap;
  std::string table = renzoku::platform::ToUtf8(renzoku::kDefaultTableName);
  std::string style{renzoku::AliasStyleWords().front().word};
  std::string suffix;
  std::string duplicates{renzoku::DuplicatesWords().front().word};
  std::string ending;
  bool sound_alike = false;
  bool dry_run = false;
  bool listen = false;
  bool review = false;
  std::string report;
  std::vector<std::string> configurations;
};

// The option's words, as the window's settings file spells them too.
template <typename Value>
std::map<std::string, Value> WordMap(std::span<const renzoku::OptionWord<Value>> words) {
  std::map<std::string, Value> map;
  for (const auto& entry : words) map.emplace(entry.word, entry.value);
  return map;
}

using renzoku::cli::Stream;

// A message as a terminal may show it: names and tokens come from the files, and a control
// character among them (an escape sequence) would be obeyed by the terminal, not shown.
std::u16string Shown(std::u16string_view message) {
  std::u16string shown(message);
  for (char16_t& c : shown) {
    // Covers the controls below 0x20, DEL, and the range 0x80 to 0x9F, which some terminals also
    // obey. Escape (0x1B) becomes U+FFFD, while 0xA0 stays. One unit replaces one unit, so the
    // length does not change. Tabs and line feeds are replaced too.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) c = u'\uFFFD';
  }
  return shown;
}

// One line of a summary or a failure, shown whole.
void WriteLine(Stream stream, std::u16string_view message) {
  // The line feed is added after Shown, which would turn it into U+FFFD if it were part of the
  // message.
  renzoku::cli::Write(stream, Shown(message) + u"\n");
}

// "oto.ini: 57 recordings..." on standard error while a listening run goes on, when that
// is a terminal; rewritten in place, and wiped before anything else is printed.
class ProgressLine {
 public:
  // The label is passed through Shown once here, because Report writes it directly and not through
  // WriteLine.
  ProgressLine(const std::string& configuration, bool wanted)
      : label_(Shown(renzoku::platform::FromUtf8(configuration))),
        shown_(wanted && renzoku::cli::IsTerminal(Stream::Error)) {}
  // When a run throws, the object is destroyed before main's catch block starts, so the line is
  // already wiped when the failure is printed.
  ~ProgressLine() { Clear(); }
  // The callback from Report holds the address of this object, and last_ describes one line on the
  // screen, so a copy would have no line of its own to wipe.
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Gives the callback that the run calls with its count of recordings, or an empty one when no
  // line may show. The callback uses this object, so it must not be called after the object is
  // gone.
  renzoku::ProgressReport Report() {
    if (!shown_) return {};
    return [this](std::size_t recordings) {
      // The carriage return takes the cursor back to the first column, and the new text covers the
      // old. Nothing is erased beyond its end, which is enough as long as the count does not lose
      // digits.
      last_ = u"\r" + label_ + u": " + renzoku::platform::FromUtf8(std::to_string(recordings)) +
              u" recordings...";
      renzoku::cli::Write(Stream::Error, last_);
    };
  }
  void Clear() {
    // Makes a second call harmless: main clears the line after a run that succeeds, and the
    // destructor then finds nothing to wipe.
    if (last_.empty()) return;
    // Kana take two columns; a line wider than a terminal would wrap.
    const std::size_t columns = std::min<std::size_t>(2 * last_.size(), 79);
    // The carriage return in last_ is counted as well: "oto.ini: 57 recordings..." is 25
    // characters, 26 with it, so 52 spaces are written. From 40 units on, the doubled width would
    // reach 80 and is cut to 79. The last carriage return leaves the cursor at the start of the
    // blank line for the next output.
    renzoku::cli::Write(Stream::Error, u"\r" + std::u16string(columns, u' ') + u"\r");
    last_.clear();
  }

 private:
  std::u16string label_;
  bool shown_;
  // The text now on the terminal, or empty when no progress line is there.
  std::u16string last_;
};

// Joins the lines into one text first, so that the whole result goes out in a single Write.
void PrintLines(const renzoku::OutputList& lines) {
  std::u16string text;
  for (const auto line : lines) {
    text += line;
    text += u'\n';
  }
  renzoku::cli::Write(renzoku::cli::Stream::Output, text);
}

}  // namespace

// Parses the options, builds the settings that all files share, then runs the files one by one,
// each in its own try block, so that a failure in one does not stop those after it. Usage errors
// return 2 before any file is processed.
int main(int argc, char** argv) {
  CLI::App app{
      "Sets up the unconfigured lines of UTAU oto files: every line holding\n"
      "\".wav=,,,,,\" becomes one alias line per syllable of its file name that the\n"
      "syllable table recognises; every other line is copied. The result is written\n"
      "to the file's path with \"edit\" appended; the file itself is never changed.\n"
      "A name may spell its syllables in kana (_あかさ.wav) or in romaji joined by _ or -\n"
      "(a_ka_sa.wav): the table read the other way, with romaji-choices.txt beside it\n"
      "saying which kana a romaji means where several share it (wo=を).",
      "renzoku-cli"};
  app.footer(kFooter);
  Arguments args;
  // Each map serves twice: its keys are the words that IsMember accepts, and after parsing at()
  // turns the chosen word into its value. The defaults come from the same lists, so at() finds
  // them too.
  const auto styles = WordMap(renzoku::AliasStyleWords());
  const auto duplicates = WordMap(renzoku::DuplicatesWords());
  // The six texts take "--name=" for an empty text, so each option's value is optional.
  app.add_option("--start-offset", args.start_offset,
                 "Offset of a sample's first alias, in ms (e.g. 500)")
      ->required()
      ->expected(0, 1);
  app.add_option("--increment", args.increment,
                 "Step from one alias offset to the next, in ms: one beat, 60000/BPM (e.g. 375)")
      ->required()
      ->expected(0, 1);
  app.add_option("--consonant", args.consonant, "Consonant field, copied as typed (e.g. 100)")
      ->required()
      ->expected(0, 1);
  app.add_option("--cutoff", args.cutoff, "Cutoff field, copied as typed (e.g. --cutoff=-400)")
      ->required()
      ->expected(0, 1);
  app.add_option("--preutterance", args.preutterance,
                 "Preutterance field, copied as typed (e.g. 250)")
      ->required()
      ->expected(0, 1);
  app.add_option("--overlap", args.overlap, "Overlap field, copied as typed (e.g. 80)")
      ->required()
      ->expected(0, 1);
  // Parsing comes later, so args.table still holds the default here and the help can name it.
  app.add_option("--table", args.table,
                 "Syllable table (default: " + args.table + " in the current directory)");
  app.add_option("--alias-style", args.style,
                 "How an alias names the sound before its syllable and the syllable:\n"
                 "kana-romaji (default, \"か sa\"), vowel-kana (\"a さ\"), vowel-romaji (\"a sa\")")
      ->check(CLI::IsMember(styles))
      ->option_text("STYLE");
  app.add_option("--suffix", args.suffix,
                 "Appended to every generated alias, e.g. the pitch of this folder:\n"
                 "--suffix=A3 gives \"a かA3\"")
      ->option_text("TEXT");
  app.add_option("--duplicates", args.duplicates,
                 "A generated alias the file already holds above it: keep (default), drop,\n"
                 "or number (\"a か2\", \"a か3\", before any suffix: \"a か2A3\")")
      ->check(CLI::IsMember(duplicates))
      ->option_text("MODE");
  app.add_option("--ending", args.ending,
                 "After each recording's last syllable, one more alias: its vowel (its last\n"
                 "kana in kana-romaji) and TEXT, e.g. --ending=R gives \"a R\"; at the next\n"
                 "beat, or with --listen where the last vowel fades")
      ->option_text("TEXT");
  app.add_flag(
      "--sound-alike", args.sound_alike,
      "After each alias of じ, ず or お (and じゃ...), one more at the same point\n"
      "under the kana that sounds alike: \"a ぢ\" beside \"a じ\", \"a を\" beside \"a お\"");
  app.add_flag("--listen", args.listen,
               "Listen to each recording (NAME.wav beside the oto file) and move each alias\n"
               "so that offset + preutterance lies where its syllable is sung; the other\n"
               "values are written as typed. Prints what was heard after each file");
  app.add_flag("--review", args.review,
               "Also write a review page beside each result (oto.iniedit.html): a picture of\n"
               "every recording and its aliases, the doubtful ones first");
  app.add_option("--report", args.report,
                 "Also write PATH: one JSON object a line for each alias line written, in file\n"
                 "order, saying where it is, its kind, what was heard and whether it is\n"
                 "doubtful (listens like --review; one oto file only)")
      ->option_text("PATH");
  app.add_flag("--dry-run", args.dry_run,
               "Print the result lines (UTF-8) instead of writing the result files");
  app.add_option("CONFIG", args.configurations, "oto files to set up (e.g. oto.ini or */oto.ini)")
      ->required();

  try {
    // The pointers below refer to the characters of these strings, so the vector must stay
    // unchanged until parse returns.
    const std::vector<std::string> arguments = renzoku::platform::Utf8Arguments(argc, argv);
    std::vector<const char*> pointers;
    for (const auto& argument : arguments) pointers.push_back(argument.c_str());
    app.parse(static_cast<int>(pointers.size()), pointers.data());
  } catch (const CLI::CallForHelp&) {
    // The help shows kana in its examples: a Windows console must get them as characters.
    renzoku::cli::Write(Stream::Output, renzoku::platform::FromUtf8(app.help()));
    // CallForHelp is itself a kind of ParseError, so its handler has to come first; otherwise
    // asking for help would end with status 2.
    return 0;
  } catch (const CLI::ParseError& error) {
    // Both the message and the help go to standard error, so a script that reads standard output
    // gets nothing from a failed call.
    renzoku::cli::Write(renzoku::cli::Stream::Error,
                        renzoku::platform::FromUtf8("renzoku-cli: " + std::string(error.what()) +
                                                    "\n\n" + app.help()));
    return 2;
  }

  using renzoku::platform::FromUtf8;
  // The six texts are passed on as typed, with no check here that they are numbers; "--overlap="
  // arrives as an empty text.
  const renzoku::AliasParameters parameters{
      .start_offset = FromUtf8(args.start_offset),
      .offset_increment = FromUtf8(args.increment),
      .consonant = FromUtf8(args.consonant),
      .cutoff = FromUtf8(args.cutoff),
      .preutterance = FromUtf8(args.preutterance),
      .overlap = FromUtf8(args.overlap),
  };
  const std::u16string table = FromUtf8(args.table);
  const renzoku::RunOptions options{
      .naming =
          {
              .style = styles.at(args.style),
              .suffix = FromUtf8(args.suffix),
              .duplicates = duplicates.at(args.duplicates),
              .ending = FromUtf8(args.ending),
              .sound_alike = args.sound_alike,
          },
      .listen = args.listen,
      .review = args.review,
      .report_path = FromUtf8(args.report),
  };
  // Checked before the loop, so that a refused command has not processed a first file. Every file
  // would be given the same report path.
  if (!args.report.empty() && args.configurations.size() > 1) {
    renzoku::cli::Write(Stream::Error,
                        u"renzoku-cli: --report writes one file: give one oto file with it\n");
    return 2;
  }

  // The result lines of a dry run own standard output; what was heard goes beside them.
  const Stream summary_stream = args.dry_run ? Stream::Error : Stream::Output;
  // Among several files, a failure names its file.
  const bool batch = args.configurations.size() > 1;
  // Set to 1 by the first failure and not set back, so a later file that succeeds does not hide
  // it.
  int status = 0;
  for (const auto& configuration : args.configurations) {
    try {
      // Progress is wanted for any of the three options that have the recordings listened to, not
      // for --listen alone.
      ProgressLine progress(configuration,
                            options.listen || options.review || !options.report_path.empty());
      renzoku::RunSummary summary;
      if (args.dry_run) {
        renzoku::OutputList output;
        summary = renzoku::GenerateLines(FromUtf8(configuration), parameters, table, output,
                                         options, progress.Report());
        // On a terminal both streams share one screen, so without this the first result line would
        // be printed over the progress line.
        progress.Clear();
        PrintLines(output);
      } else {
        summary = renzoku::RunAliasGeneration(FromUtf8(configuration), parameters, table, options,
                                              progress.Report());
        progress.Clear();
      }
      const std::u16string file = FromUtf8(configuration) + u": ";
      // A run with only --review or --report shows progress too, but gets no listening summary.
      if (options.listen) {
        const auto& heard = summary.listening;
        WriteLine(summary_stream,
                  file + renzoku::ListeningSummaryText(heard.aliases, heard.heard, heard.unclear,
                                                       heard.doubtful, heard.recordings_missing,
                                                       heard.recordings_unreadable));
      }
      // The number counts every entry, repeated ones included, while the tokens named go through
      // DistinctTokens. Unknown tokens and names without syllables are only reported: the exit
      // status stays as it is.
      if (!summary.unknown_tokens.empty()) {
        WriteLine(summary_stream, file + renzoku::UnknownTokensText(
                                             summary.unknown_tokens.size(),
                                             renzoku::DistinctTokens(summary.unknown_tokens)));
      }
      if (!summary.names_without_syllables.empty()) {
        WriteLine(summary_stream,
                  file + renzoku::NamesWithoutSyllablesText(summary.names_without_syllables));
      }
    } catch (...) {
      const std::u16string file = batch ? FromUtf8(configuration) + u": " : u"";
      // The handler takes exceptions of any type, and current_exception has to be called inside
      // it, while the exception is still being handled. In a batch the message begins like
      // "renzoku-cli: A3/oto.ini: ".
      WriteLine(Stream::Error,
                u"renzoku-cli: " + file + renzoku::FailureText(std::current_exception()));
      status = 1;
    }
  }
  return status;
}
