/*
 * Runs a program in a forked child and waits for it to end. Paths and arguments are prepared
 * before the fork; the child redirects its output, changes folder, applies any limit and executes
 * the program, and the parent then reads the captured output back.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

#include "child_process.h"
#include "test_files.h"

namespace renzoku::test {

ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& working_dir, const ProcessOptions& options) {
  // Output goes to files rather than pipes, so a large output cannot block the child.
  TempDir capture;
  const std::string out_path = (capture / "out").string();
  const std::string err_path = (capture / "err").string();
  std::vector<std::string> argv_strings{program.string()};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  // These point into argv_strings, so they are taken only once it is complete: growing it could
  // move the strings.
  std::vector<char*> argv;
  for (auto& arg : argv_strings) argv.push_back(arg.data());
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    // The program gets standard output and error, not two more descriptors to the files.
    close(out);
    close(err);
    if (chdir(working_dir.c_str()) != 0) _exit(127);
    if (options.file_size_limit) {
      // An ignored signal stays ignored across execv, so the setting reaches the program.
      std::signal(SIGXFSZ, SIG_IGN);
      const auto limit = static_cast<rlim_t>(*options.file_size_limit);
      const rlimit both{limit, limit};
      if (setrlimit(RLIMIT_FSIZE, &both) != 0) _exit(127);
    }
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent; the caller sees 127 as an ordinary exit code.
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) throw std::runtime_error("waitpid failed");
  ProcessResult result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadBytes(out_path);
  result.err = ReadBytes(err_path);
  return result;
}

}  // namespace renzoku::test
