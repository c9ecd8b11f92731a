// Result-writing failures as POSIX systems report them.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "alias_run.h"
#include "failure.h"
#include "test_files.h"

namespace renzoku {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// Gives the message of the Failure that ends the run, or an empty string when the run succeeds, so
// an unexpected success shows up as a mismatch in the callers. Any other exception passes through.
std::u16string RunFailure(const std::u16string& config) {
  const AliasTexts texts{u"100", u"250", u"80", u"-300", u"120", u"40"};
  OutputList output;
  try {
    RunAliasGeneration(config, texts, u"tableroma.txt", output);
  } catch (const Failure& failure) {
    return failure.message();
  }
  return u"";
}

TEST(RunFileResult, ResultPathThatIsAFolderCannotBeCreated) {
  test::TempDir dir;
  WriteBytes(dir / "oto.ini", "copied\r\n");
  fs::create_directory(dir / "oto.iniedit");
  // The bare names given to the run resolve here, yet the message must name the result by its path
  // under dir.
  test::CurrentDirectory here(dir.path());
  EXPECT_EQ(RunFailure(u"oto.ini"),
            u"Cannot create file \"" + (dir / "oto.iniedit").u16string() + u"\". Is a directory");
  EXPECT_TRUE(fs::is_empty(dir / "oto.iniedit"));
  EXPECT_EQ(test::FileNames(dir.path()), (std::vector<std::string>{"oto.ini", "oto.iniedit"}));
}

TEST(RunFileResult, WriteThatFailsPartWayKeepsTheEarlierResult) {
  test::TempDir dir;
  std::string config;
  // 20890 bytes in all, about five times the 4096-byte limit set below, so the limit strikes part
  // way through the result.
  for (int i = 0; i < 2000; ++i) config += "line " + std::to_string(i) + "\r\n";
  WriteBytes(dir / "oto.ini", config);
  const std::string earlier(50000, 'e');
  WriteBytes(dir / "oto.iniedit", earlier);

  // The file-size limit applies to the whole process, so the run goes in a child.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default SIGXFSZ kills the process; once it is ignored, a write past the limit fails with
    // EFBIG instead, which the run can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const auto message = RunFailure((dir / "oto.ini").u16string());
    // The exit status alone carries the outcome to the parent. _exit runs no destructors or exit
    // handlers, so the child leaves dir to the parent's checks below.
    _exit(message == u"Stream write error" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the run did not fail with \"Stream write error\"";
  EXPECT_EQ(ReadBytes(dir / "oto.iniedit"), earlier);
  EXPECT_EQ(test::FileNames(dir.path()), (std::vector<std::string>{"oto.ini", "oto.iniedit"}));
}

}  // namespace
}  // namespace renzoku
