// Result-writing failures as POSIX systems report them.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "failure.h"
#include "run/alias_run.h"
#include "run_failure.h"
#include "test_files.h"

namespace renzoku {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

using test::RunFailure;
using test::RunWay;

// Runs in a child process under a file-size limit; true when the run failed with `message`.
bool FailsUnderFileSizeLimit(const std::function<std::u16string()>& run,
                             const std::u16string& message) {
  // The limit is set in a child because it holds for the whole process, and a lowered hard limit
  // cannot in general be raised again. The test process must stay free to write.
  const pid_t child = fork();
  if (child == 0) {
    // By default this signal kills the process at the limit. Ignored, it lets the write return an
    // error, which is what the run has to handle.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Leaves at once with the verdict as exit status. Returning would carry on the test in the
    // child and remove the parent's temporary folder; exit would flush the output buffers copied
    // by the fork a second time.
    _exit(run() == message ? 0 : 1);
  }
  int status = 0;
  // A failed fork, a failed wait and a child ended by a signal all count as false, so a crash is
  // not mistaken for the expected message.
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

AliasParameters WithStartOffset(std::u16string start_offset) {
  AliasParameters parameters = test::kExampleParameters;
  parameters.start_offset = std::move(start_offset);
  return parameters;
}

// Each test runs once with the lines kept and once with them streamed; both ways must fail alike.
class RunFileResult : public testing::TestWithParam<RunWay> {};

TEST_P(RunFileResult, ResultPathThatIsAFolderCannotBeCreated) {
  test::TempDir dir;
  WriteBytes(dir / "oto.ini", "copied\r\n");
  // The result's name is the configuration's with "edit" added, so this folder stands exactly
  // where the result should go.
  fs::create_directory(dir / "oto.iniedit");
  test::CurrentDirectory here(dir.path());
  // The path is given relative, yet the message must name the result in full.
  EXPECT_EQ(RunFailure(u"oto.ini", GetParam()),
            u"Cannot create file \"" + (dir / "oto.iniedit").u16string() + u"\". Is a directory");
  EXPECT_TRUE(fs::is_empty(dir / "oto.iniedit"));
  // No half-made file may be left beside the folder either.
  EXPECT_EQ(test::FileNames(dir.path()), (std::vector<std::string>{"oto.ini", "oto.iniedit"}));
}

TEST_P(RunFileResult, WriteThatFailsPartWayKeepsTheEarlierResult) {
  test::TempDir dir;
  std::string configuration;
  // Makes about 2.5 million bytes, far beyond the limit of 4096, so the write is sure to fail part
  // way.
  for (int i = 0; i < 200000; ++i) configuration += "line " + std::to_string(i) + "\r\n";
  WriteBytes(dir / "oto.ini", configuration);
  const std::string earlier(50000, 'e');
  WriteBytes(dir / "oto.iniedit", earlier);

  const auto path = (dir / "oto.ini").u16string();
  EXPECT_TRUE(
      FailsUnderFileSizeLimit([&] { return RunFailure(path, GetParam()); }, u"Stream write error"));
  // The child works on the same folder, so the parent sees what the failed run left.
  EXPECT_EQ(ReadBytes(dir / "oto.iniedit"), earlier);
  EXPECT_EQ(test::FileNames(dir.path()), (std::vector<std::string>{"oto.ini", "oto.iniedit"}));
}

INSTANTIATE_TEST_SUITE_P(KeptOrStreamed, RunFileResult,
                         testing::Values(RunWay::KeepLines, RunWay::Streamed),
                         testing::PrintToStringParamName());

TEST(RunFileStreamed, AFailureOfTheInputComesBeforeAFailedWrite) {
  // The write fails after the first megabyte, long before the bad line at the end is read;
  // the user must still hear of the bad value, as if the file were written at the end.
  test::TempDir dir;
  std::string configuration;
  for (int i = 0; i < 200000; ++i) configuration += "line " + std::to_string(i) + "\r\n";
  // The only line that needs an alias, and so the start offset; the lines before it are merely
  // copied.
  configuration += "x.wav=,,,,,\r\n";
  WriteBytes(dir / "oto.ini", configuration);
  const auto path = (dir / "oto.ini").u16string();
  EXPECT_TRUE(FailsUnderFileSizeLimit(
      [&] { return RunFailure(path, RunWay::Streamed, WithStartOffset(u"bad")); },
      u"''bad'' is not a valid integer value"));
  EXPECT_EQ(test::FileNames(dir.path()), (std::vector<std::string>{"oto.ini"}));
}

TEST(RunFilePosix, ANameHoldingANulIsRefusedNotCutShort) {
  test::TempDir dir;
  WriteBytes(dir / "oto.ini", "copied\r\n");
  // The length is given because a plain literal would end at its NUL. Cut short there, the path
  // would name the existing oto.ini, and the run would succeed and leave a result.
  const std::u16string path = (dir / "oto.ini").u16string() + std::u16string(u"\0x", 2);
  EXPECT_EQ(RunFailure(path), u"I/O error 22");
  EXPECT_EQ(test::FileNames(dir.path()), (std::vector<std::string>{"oto.ini"}));
}

}  // namespace
}  // namespace renzoku
