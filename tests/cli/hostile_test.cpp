// renzoku-cli against hostile files and a failing system. Whatever comes in, a run ends
// either with a complete result or with a message that names the cause; it never changes
// an input file (bytes or modification time), and a failed run leaves the folder exactly
// as it was: an earlier result untouched, no temporary file behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
#include "test_files.h"
#include "worked_example.h"

namespace renzoku {
namespace {

namespace fs = std::filesystem;
using test::WriteBytes;

// "あ=a", "か=ka" and an unconfigured "_あか.wav" with what it becomes, in code page 932.
const std::string kTable = "\x82\xa0=a\r\n\x82\xa9=ka\r\n";
const std::string kUnconfigured = "_\x82\xa0\x82\xa9.wav=,,,,,\r\n";
const std::string kAliases =
    "_\x82\xa0\x82\xa9.wav=- a,100,80,-300,120,40\r\n"
    "_\x82\xa0\x82\xa9.wav=\x82\xa0 ka,350,80,-300,120,40\r\n";
const std::string kEarlier = "earlier result\r\n";

std::vector<std::string> Args(const std::vector<std::string>& extra) {
  std::vector<std::string> args = test::kExampleArguments;
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// A file's bytes in one read: the files here reach a hundred megabytes.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(fs::file_size(path), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in) ADD_FAILURE() << "cannot read " << path;
  return bytes;
}

// `pattern` repeated to `size` bytes.
std::string Repeated(const std::string& pattern, std::size_t size) {
  std::string bytes = pattern;
  while (bytes.size() < size) bytes += bytes;
  bytes.resize(size);
  return bytes;
}

// What a folder holds: every file's size, content hash and modification time, and every
// folder's name. Folders' own times are left out: a temporary file made and removed
// again changes them without changing anything a user sees.
using TreeState = std::map<std::string, std::string>;

TreeState StateOf(const fs::path& root) {
  TreeState state;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      state[name] = "folder";
      continue;
    }
    const std::string bytes = Contents(entry.path());
    state[name] = std::to_string(bytes.size()) + " bytes, hash " +
                  std::to_string(std::hash<std::string>{}(bytes)) + ", written at " +
                  std::to_string(entry.last_write_time().time_since_epoch().count());
  }
  return state;
}

class Hostile : public testing::Test {
 protected:
  // Runs the command in the test's folder; a launcher (a program and its arguments) may
  // start it under changed limits.
  test::ProcessResult Run(const std::vector<std::string>& args,
                          const test::ProcessOptions& options = {},
                          const std::vector<std::string>& launcher = {}) {
    if (launcher.empty()) return test::RunProcess(RENZOKU_CLI, args, dir.path(), options);
    std::vector<std::string> launched(launcher.begin() + 1, launcher.end());
    launched.push_back(RENZOKU_CLI);
    launched.insert(launched.end(), args.begin(), args.end());
    return test::RunProcess(launcher.front(), launched, dir.path(), options);
  }

  // Runs the command and expects it to fail with `message` and to leave the folder as it
  // was.
  void ExpectFailure(const std::vector<std::string>& args, const std::string& message,
                     const test::ProcessOptions& options = {},
                     const std::vector<std::string>& launcher = {}) {
    const TreeState before = StateOf(dir.path());
    const auto result = Run(args, options, launcher);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "renzoku-cli: " + message + "\n");
    EXPECT_EQ(StateOf(dir.path()), before);
  }

  // Runs the command on oto.ini, expects success, and returns the result's bytes. Every
  // other file keeps its bytes and time.
  std::string ExpectResult() {
    TreeState before = StateOf(dir.path());
    const auto result = Run(Args({"oto.ini"}));
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    TreeState after = StateOf(dir.path());
    EXPECT_TRUE(after.contains("oto.iniedit"));
    before.erase("oto.iniedit");
    after.erase("oto.iniedit");
    EXPECT_EQ(after, before);
    return fs::exists(dir / "oto.iniedit") ? Contents(dir / "oto.iniedit") : "";
  }

  std::string Absolute(const std::string& name) const { return (dir / name).string(); }

  test::TempDir dir;
};

// ---------------------------------------------------------------------------------------
// Paths that lead nowhere, and a system that refuses.

struct FailureCase {
  const char* name;
  // Prepares the folder (which already holds an earlier result oto.iniedit) and returns
  // the arguments after the six values.
  using Setup = std::function<std::vector<std::string>(const fs::path&)>;
  Setup setup;
  // The message; "$" stands for the test's folder.
  std::string message;
  test::ProcessOptions options;
  // A program that starts the command under changed limits, or empty.
  std::vector<std::string> launcher;
};

void PrintTo(const FailureCase& failure, std::ostream* out) {
  *out << failure.name;
}

class HostileFailure : public Hostile, public testing::WithParamInterface<FailureCase> {};

TEST_P(HostileFailure, NamesTheCauseAndChangesNothing) {
  WriteBytes(dir / "oto.iniedit", kEarlier);
  const FailureCase& failure = GetParam();
  const auto args = Args(failure.setup(dir.path()));
  std::string message = failure.message;
  if (const auto at = message.find('$'); at != std::string::npos) {
    message.replace(at, 1, dir.path().string());
  }
  ExpectFailure(args, message, failure.options, failure.launcher);
}

using Names = std::vector<std::string>;

std::vector<std::string> WithConfiguration(const fs::path& dir, const std::string& bytes) {
  WriteBytes(dir / "oto.ini", bytes);
  return {"oto.ini"};
}

// Enough lines that the result cannot fit under the file-size limit below.
std::string ManyCopiedLines() {
  std::string bytes;
  for (int i = 0; i < 2000; ++i) bytes += "copied line " + std::to_string(i) + "\r\n";
  return bytes;
}

// Starts the command with no descriptor beyond the standard three and an open-file limit
// of four: enough for the loader and the code page conversion, which each need one while
// they start and give it back, and for the configuration file; no more.
const std::vector<std::string> kFourFiles{
    "/bin/bash", "-c",
    R"(for fd in /proc/$$/fd/*; do fd=${fd##*/}; ((fd > 2)) && eval "exec $fd>&-"; done
       ulimit -n 4 && exec "$@")",
    "bash"};

FailureCase Case(const char* name, FailureCase::Setup setup, std::string message,
                 test::ProcessOptions options = {}, std::vector<std::string> launcher = {}) {
  return {name, std::move(setup), std::move(message), std::move(options), std::move(launcher)};
}

std::vector<std::string> FolderAsConfiguration(const fs::path& dir) {
  fs::create_directory(dir / "oto.ini");
  return {"oto.ini"};
}

std::vector<std::string> FolderAsTable(const fs::path& dir) {
  fs::create_directory(dir / "tableroma.txt");
  return WithConfiguration(dir, kUnconfigured);
}

std::vector<std::string> FileOnTheWay(const fs::path& dir) {
  WriteBytes(dir / "bank", "a file");
  return {"bank/oto.ini"};
}

std::vector<std::string> FolderAsResult(const fs::path& dir) {
  fs::remove(dir / "oto.iniedit");
  fs::create_directory(dir / "oto.iniedit");
  return WithConfiguration(dir, "copied\r\n");
}

std::vector<std::string> TableNeeded(const fs::path& dir) {
  WriteBytes(dir / "tableroma.txt", kTable);
  return WithConfiguration(dir, kUnconfigured);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFailure,
    testing::Values(
        Case("ConfigurationIsAFolder", FolderAsConfiguration, "File access denied."),
        Case("TableIsAFolder", FolderAsTable, "File access denied."),
        Case(
            "MissingFolderOnTheWay", [](const fs::path&) { return Names{"gone/oto.ini"}; },
            "Invalid file name - gone/oto.ini."),
        Case("FileInPlaceOfAFolderOnTheWay", FileOnTheWay, "Invalid file name - bank/oto.ini."),
        Case(
            "MissingFile", [](const fs::path&) { return Names{"oto.ini"}; }, "File not found."),
        Case(
            "MissingTable",
            [](const fs::path& dir) { return WithConfiguration(dir, kUnconfigured); },
            "File not found."),
        Case(
            "EmptyPath", [](const fs::path&) { return Names{""}; }, "File not found."),
        Case("ResultIsAFolder", FolderAsResult,
             "Cannot create file \"$/oto.iniedit\". Is a directory."),
        Case("WriteFailsPartWay",
             [](const fs::path& dir) { return WithConfiguration(dir, ManyCopiedLines()); },
             "Stream write error.", {.file_size_limit = 4096})),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// A memory limit of 100 MB: the command starts and runs a bank well within it, but a line
// of 40 MB does not fit, decoded, beside its bytes.
const std::vector<std::string> kLittleMemory{"/usr/bin/prlimit", "--as=100000000"};

// Kept apart, with the label "resource-limit": under the sanitizers the command cannot run
// with so few descriptors, which their own checks need, nor in so little address space.
INSTANTIATE_TEST_SUITE_P(
    ResourceLimit, HostileFailure,
    testing::Values(
        Case("NoFileLeftToOpenTheTable", TableNeeded, "Too many open files.", {}, kFourFiles),
        Case(
            "NoFileLeftToCreateTheResult",
            [](const fs::path& dir) { return WithConfiguration(dir, "copied\r\n"); },
            "Cannot create file \"$/oto.iniedit\". Too many open files.", {}, kFourFiles),
        Case(
            "MemoryRunsOut",
            [](const fs::path& dir) { return WithConfiguration(dir, std::string(40 << 20, 'a')); },
            "Out of memory.", {}, kLittleMemory)),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// A folder that takes no new file, whoever asks: the immutable attribute stops root too,
// where permissions would not. Removed again on every way out.
class ImmutableFolder {
 public:
  explicit ImmutableFolder(const fs::path& folder) : fd_(::open(folder.c_str(), O_RDONLY)) {
    if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags_) == 0) {
      int immutable = flags_ | FS_IMMUTABLE_FL;
      set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &immutable) == 0;
    }
    if (!set_) error_ = std::strerror(errno);
  }
  ~ImmutableFolder() {
    if (set_) ::ioctl(fd_, FS_IOC_SETFLAGS, &flags_);
    if (fd_ >= 0) ::close(fd_);
  }
  ImmutableFolder(const ImmutableFolder&) = delete;
  ImmutableFolder& operator=(const ImmutableFolder&) = delete;

  bool set() const { return set_; }
  const std::string& error() const { return error_; }

 private:
  int fd_;
  int flags_ = 0;
  bool set_ = false;
  std::string error_;
};

TEST_F(Hostile, ResultFolderThatTakesNoNewFile) {
  fs::create_directory(dir / "bank");
  WriteBytes(dir / "bank" / "oto.ini", "copied\r\n");
  WriteBytes(dir / "bank" / "oto.iniedit", kEarlier);
  ImmutableFolder locked(dir / "bank");
  if (!locked.set()) GTEST_SKIP() << "cannot make a folder immutable here: " << locked.error();
  ExpectFailure(Args({"bank/oto.ini"}), "Cannot create file \"" + Absolute("bank/oto.iniedit") +
                                            "\". Operation not permitted.");
}

// Names come from the file: an escape sequence in one is told as text, never sent on to
// the terminal, which would obey it; the result keeps the name's bytes as they are.
TEST_F(Hostile, ControlCharactersInNamesAreShownNotObeyed) {
  const std::string recolouring = "ka_\x1b[31m_a.wav";
  WriteBytes(dir / "oto.ini", recolouring + "=,,,,,\r\n\x1b]0;title\x07.wav=,,,,,\r\n");
  WriteBytes(dir / "tableroma.txt", kTable);
  const auto result = Run(Args({"oto.ini"}));
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const std::string shown = "\xEF\xBF\xBD";  // U+FFFD
  EXPECT_EQ(result.out,
            "oto.ini: 1 name holds tokens the table does not know: " + shown + "[31m\n" +
                "oto.ini: 1 name spells no syllable the table knows; its line is left out: " +
                shown + "]0;title" + shown + ".wav\n");
  EXPECT_EQ(Contents(dir / "oto.iniedit"), recolouring + "=- ka,100,80,-300,120,40\r\n" +
                                               recolouring + "=\x82\xa9 a,350,80,-300,120,40\r\n");
}

// ---------------------------------------------------------------------------------------
// Files no one would write by hand. Their data is made at test time; these tests carry
// the "large" label.

std::string RandomBytes(std::mt19937& random, std::size_t size) {
  std::string bytes(size, '\0');
  for (auto& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

TEST_F(Hostile, LargeLineOfAHundredMegabytesIsCopied) {
  const std::string line = Repeated("abcdefghijklmnopqrstuvwxyz", 100 << 20);
  WriteBytes(dir / "oto.ini", line);  // no terminator: the last line still counts
  EXPECT_TRUE(ExpectResult() == line + "\r\n");
}

TEST_F(Hostile, LargeUnconfiguredLineOfAHundredMegabytesIsScanned) {
  // Kana the table does not know, then one it knows just before the marker.
  const std::string name = Repeated("\x82\xa2", 100 << 20);
  WriteBytes(dir / "oto.ini", name + "\x82\xa0.wav=,,,,,\r\n");
  WriteBytes(dir / "tableroma.txt", kTable);
  EXPECT_TRUE(ExpectResult() == name + "\x82\xa0.wav=- a,100,80,-300,120,40\r\n");
}

TEST_F(Hostile, LargeMillionLinesOfRandomBytes) {
  // Random bytes of every value but LF and Ctrl-Z, so that each LF ends exactly one line
  // (a CR before it belongs to the terminator, any other CR is dropped).
  std::mt19937 random(20260101);
  std::string bytes;
  for (int i = 0; i < 1'000'000; ++i) {
    std::string line = RandomBytes(random, random() % 40);
    for (auto& byte : line) {
      if (byte == '\n' || byte == '\x1a') byte = 'x';
    }
    bytes += line + '\n';
  }
  WriteBytes(dir / "oto.ini", bytes);
  const std::string result = ExpectResult();
  // Every line ends in CR LF, and no other CR, LF or Ctrl-Z is left.
  std::size_t lines = 0;
  for (std::size_t at = 0; at < result.size(); ++at) {
    const char byte = result[at];
    if (byte == '\x1a') FAIL() << "Ctrl-Z written at byte " << at;
    if (byte == '\r') {
      ASSERT_TRUE(at + 1 < result.size() && result[at + 1] == '\n') << "lone CR at byte " << at;
      ++lines;
      ++at;
    } else if (byte == '\n') {
      FAIL() << "LF without CR at byte " << at;
    }
  }
  EXPECT_EQ(lines, 1'000'000u);
}

// The whole file decides: UTF-8 for its first megabytes and code page 932 after is read
// in code page 932 from its first byte, as every bank was before UTF-8 banks were read.
TEST_F(Hostile, LargeFileValidUtf8ForTwoMegabytesAndNotAfter) {
  std::string utf8 = Repeated("\xe3\x81\x82.wav=\xe3\x81\x82,1,2,3,4,5\r\n", 2 << 20);
  utf8.resize(utf8.rfind("\r\n") + 2);
  WriteBytes(dir / "oto.ini", utf8 + kUnconfigured);
  WriteBytes(dir / "tableroma.txt", kTable);
  const std::string result = ExpectResult();
  ASSERT_TRUE(result.ends_with("\r\n" + kAliases));
  // Read as UTF-8, the copied lines would come back as they were.
  EXPECT_FALSE(result.starts_with(utf8.substr(0, 100)));
}

// A file that is UTF-8 to its last byte keeps every byte of its copied lines, characters
// that code page 932 cannot hold included.
TEST_F(Hostile, LargeUtf8FileOfTwoMegabytesIsCopiedByteForByte) {
  const std::string utf8 = Repeated("\xe3\x81\x82.wav=\xf0\x9f\x8e\xa4,1,2,3,4,5\r\n", 2 << 20);
  const std::string line_start = utf8.substr(0, utf8.rfind("\r\n") + 2);
  WriteBytes(dir / "oto.ini", "\xef\xbb\xbf" + line_start + "_\xe3\x81\x82.wav=,,,,,\r\n");
  WriteBytes(dir / "tableroma.txt", kTable);
  EXPECT_TRUE(ExpectResult() ==
              "\xef\xbb\xbf" + line_start + "_\xe3\x81\x82.wav=- a,100,80,-300,120,40\r\n");
}

TEST_F(Hostile, LargeFileOfNulBytesIsOneLine) {
  const std::string nuls(8 << 20, '\0');
  WriteBytes(dir / "oto.ini", nuls);
  EXPECT_TRUE(ExpectResult() == nuls + "\r\n");
}

TEST_F(Hostile, LargeCtrlZAndLoneCrEverywhere) {
  // Per block: lone CRs inside lines are dropped, even before the CR LF; a Ctrl-Z inside a
  // line ends its text and the rest is skipped through the LF; an unconfigured line with
  // CRs in it is expanded once they are gone.
  const std::string block =
      "a\rb\r\rc\r\n"
      "\r\r\n"
      "x\x1ay\rz\r\n"
      "q\x1a\rskip\n"
      "\r_\x82\xa0\r\x82\xa9.wav=,,,,,\r\r\n";
  const std::string expected_block = "abc\r\n\r\nx\r\nq\r\n" + kAliases;
  std::string bytes, expected;
  for (int i = 0; i < 100'000; ++i) {
    bytes += block;
    expected += expected_block;
  }
  // A second Ctrl-Z in a skipped rest ends the file; so does one at the start of a line.
  bytes += "w\x1aski\x1ap\r\nnever\r\n";
  expected += "w\r\n";
  WriteBytes(dir / "oto.ini", bytes);
  WriteBytes(dir / "tableroma.txt", kTable);
  EXPECT_TRUE(ExpectResult() == expected);

  WriteBytes(dir / "oto.ini", "\x1a" + bytes);
  EXPECT_EQ(ExpectResult(), "");
}

TEST_F(Hostile, LargeTableOfAHundredThousandLines) {
  // Every key starts with the same kana, so each lookup must pass them all before the
  // last line, the only one that matches.
  std::string table;
  for (int i = 0; i < 100'000 - 1; ++i) table += "\x82\xa0" + std::to_string(i) + "=no\r\n";
  table += "\x82\xa0=a\r\n";
  WriteBytes(dir / "tableroma.txt", table);
  std::string configuration, expected;
  for (int i = 0; i < 100; ++i) {
    const std::string name = "s" + std::to_string(i) + "\x82\xa0\x82\xa0\x82\xa0";
    configuration += name + ".wav=,,,,,\r\n";
    expected += name + ".wav=- a,100,80,-300,120,40\r\n" + name +
                ".wav=\x82\xa0 a,350,80,-300,120,40\r\n" + name +
                ".wav=\x82\xa0 a,600,80,-300,120,40\r\n";
  }
  WriteBytes(dir / "oto.ini", configuration);
  EXPECT_EQ(ExpectResult(), expected);
}

}  // namespace
}  // namespace renzoku
