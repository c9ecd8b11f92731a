/*
 * Turns run options into ini text and back, and moves that text between memory and disk. Loading
 * reads the bytes up to a fixed limit, then walks them line by line, and each key found under the
 * options heading may overwrite one field of a default RunOptions. Saving builds the whole text
 * before it goes to a replacement file. Reader and writer each spell out the key names, so a
 * renamed key must change in both.
 */
#include "settings_file.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "aliases/option_words.h"
#include "platform/platform.h"
#include "platform/replacement_file.h"

namespace renzoku {
namespace {

constexpr std::string_view kSection = "options";
// A settings file is a few lines; anything longer is read only this far.
constexpr std::size_t kLongestFile = 64 * 1024;

// Counting '\r' as blank lets files with Windows line ends parse the same. The result still points
// into the caller's buffer.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<bool> BoolOfWord(std::string_view word) {
  if (word == "true") return true;
  if (word == "false") return false;
  return std::nullopt;
}

// An unknown word falls back to the field's current value, so after "listen=true" a later
// "listen=maybe" changes nothing, while a later valid word wins. The two text keys take whatever
// is given, even nothing.
void Apply(std::string_view key, std::string_view value, RunOptions& options) {
  if (key == "alias-style") {
    options.naming.style = ValueOfWord(AliasStyleWords(), value).value_or(options.naming.style);
  } else if (key == "suffix") {
    options.naming.suffix = platform::FromUtf8(value);
  } else if (key == "duplicates") {
    options.naming.duplicates =
        ValueOfWord(DuplicatesWords(), value).value_or(options.naming.duplicates);
  } else if (key == "ending") {
    options.naming.ending = platform::FromUtf8(value);
  } else if (key == "sound-alike") {
    options.naming.sound_alike = BoolOfWord(value).value_or(options.naming.sound_alike);
  } else if (key == "listen") {
    options.listen = BoolOfWord(value).value_or(options.listen);
  } else if (key == "review") {
    options.review = BoolOfWord(value).value_or(options.review);
  }
}

std::string Line(std::string_view key, std::string_view value) {
  return std::string(key) + "=" + std::string(value) + "\n";
}

}  // namespace

RunOptions SettingsFromText(std::string_view utf8) {
  RunOptions options;
  // With the byte order mark left on, a heading on the first line would not start with "[" and its
  // keys would be skipped.
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  bool in_section = false;
  while (!utf8.empty()) {
    const std::size_t end = utf8.find('\n');
    const std::string_view line = Trimmed(utf8.substr(0, end));
    // The last line may lack a line end; npos + 1 would wrap to 0, remove nothing and loop
    // forever.
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // The closing bracket is tested first, so a lone "[" never reaches the size - 2, which would
      // wrap.
      in_section = line.ends_with(']') && Trimmed(line.substr(1, line.size() - 2)) == kSection;
      continue;
    }
    // Only the first "=" splits: "suffix=a=b" gives the value "a=b".
    const std::size_t equals = line.find('=');
    if (!in_section || equals == std::string_view::npos) continue;
    Apply(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)), options);
  }
  return options;
}

std::string SettingsText(const RunOptions& options) {
  // A line end inside a text would start a line of its own when read back.
  const auto text = [](const std::u16string& value) {
    std::string utf8 = platform::ToUtf8(value);
    std::erase_if(utf8, [](char c) { return c == '\n' || c == '\r'; });
    return utf8;
  };
  // The heading leads because the reader ignores keys that come before it.
  return "[" + std::string(kSection) + "]\n" +
         Line("alias-style", WordOfValue(AliasStyleWords(), options.naming.style)) +
         Line("suffix", text(options.naming.suffix)) +
         Line("duplicates", WordOfValue(DuplicatesWords(), options.naming.duplicates)) +
         Line("ending", text(options.naming.ending)) +
         Line("sound-alike", options.naming.sound_alike ? "true" : "false") +
         Line("listen", options.listen ? "true" : "false") +
         Line("review", options.review ? "true" : "false");
}

RunOptions LoadSettings(const std::u16string& path) noexcept {
  try {
    platform::InputFile file(path);
    std::string bytes(kLongestFile, '\0');
    std::size_t size = 0;
    // One read may bring less than asked for, so reading goes on until nothing comes or the buffer
    // is full.
    while (size < bytes.size()) {
      const std::size_t read = file.Read(bytes.data() + size, bytes.size() - size);
      if (read == 0) break;
      size += read;
    }
    bytes.resize(size);
    return SettingsFromText(bytes);
  } catch (...) {
    // Missing, a folder, unreadable, or no memory for it: the window starts as new.
    return {};
  }
}

void SaveSettings(const std::u16string& path, const RunOptions& options) {
  // A folder that cannot be made is reported by the file that cannot be created in it.
  std::error_code ignored;
  std::filesystem::create_directories(
      std::filesystem::path(path.substr(0, platform::FileNameStart(path))), ignored);
  ReplacementFile file(path);
  file.Write(SettingsText(options));
  // Reached only if writing did not throw.
  file.Commit();
}

}  // namespace renzoku
