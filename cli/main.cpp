// renzoku-cli: the alias generation of the window, for scripts and multi-pitch banks.
// Each configuration file given is one run, exactly as the window's "Alias" button makes it.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "alias_run.h"
#include "messages.h"
#include "platform.h"

namespace {

constexpr const char* kFooter = R"(Example:
  renzoku-cli --start-offset=500 --increment=375 --consonant=100 --cutoff=-400 \
              --preutterance=250 --overlap=80 oto.ini
reads oto.ini and writes oto.iniedit beside it, with the syllable table from the
current directory. Give several files (e.g. */oto.ini) to set up every pitch of a bank at once.
Exit status: 0 when every file was done, 1 when a file failed, 2 for a usage error.)";

struct Arguments {
  std::string start_offset, increment, consonant, cutoff, preutterance, overlap;
  std::string table = renzoku::platform::ToUtf8(renzoku::kDefaultTableName);
  bool dry_run = false;
  std::vector<std::string> configurations;
};

void PrintLines(const renzoku::OutputList& lines) {
  std::u16string text;
  for (const auto line : lines) {
    text += line;
    text += u'\n';
  }
  const std::string utf8 = renzoku::platform::ToUtf8(text);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Sets up the unconfigured lines of UTAU oto files: every line holding\n"
      "\".wav=,,,,,\" becomes one alias line per syllable of its file name that the\n"
      "syllable table recognises; every other line is copied. The result is written\n"
      "to the file's path with \"edit\" appended; the file itself is never changed.",
      "renzoku-cli"};
  app.footer(kFooter);
  Arguments args;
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
  app.add_option("--table", args.table,
                 "Syllable table (default: " + args.table + " in the current directory)");
  app.add_flag("--dry-run", args.dry_run,
               "Print the result lines (UTF-8) instead of writing the result files");
  app.add_option("CONFIG", args.configurations, "oto files to set up (e.g. oto.ini or */oto.ini)")
      ->required();

  try {
    const std::vector<std::string> arguments = renzoku::platform::Utf8Arguments(argc, argv);
    std::vector<const char*> pointers;
    for (const auto& argument : arguments) pointers.push_back(argument.c_str());
    app.parse(static_cast<int>(pointers.size()), pointers.data());
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& error) {
    std::cerr << "renzoku-cli: " << error.what() << "\n\n" << app.help();
    return 2;
  }

  using renzoku::platform::FromUtf8;
  const renzoku::AliasParameters parameters{
      .start_offset = FromUtf8(args.start_offset),
      .offset_increment = FromUtf8(args.increment),
      .consonant = FromUtf8(args.consonant),
      .cutoff = FromUtf8(args.cutoff),
      .preutterance = FromUtf8(args.preutterance),
      .overlap = FromUtf8(args.overlap),
  };
  const std::u16string table = FromUtf8(args.table);

  int status = 0;
  for (const auto& configuration : args.configurations) {
    try {
      if (args.dry_run) {
        renzoku::OutputList output;
        renzoku::GenerateLines(FromUtf8(configuration), parameters, table, output);
        PrintLines(output);
      } else {
        renzoku::RunAliasGeneration(FromUtf8(configuration), parameters, table);
      }
    } catch (const renzoku::Failure& failure) {
      std::cerr << "renzoku-cli: "
                << renzoku::platform::ToUtf8(renzoku::WithFullStop(failure.message())) << '\n';
      status = 1;
    }
  }
  return status;
}
