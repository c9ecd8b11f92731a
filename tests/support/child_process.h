#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace renzoku::test {

struct ProcessResult {
  int exit_code = -1;  // -1 when the process did not exit normally
  std::string out;
  std::string err;
};

struct ProcessOptions {
  // A limit on the size of files the process writes, with SIGXFSZ ignored, so that a
  // write past it fails instead of killing the process. POSIX only.
  std::optional<long> file_size_limit;
};

// Runs a program with arguments in a working folder and collects its output and status.
ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& working_dir,
                         const ProcessOptions& options = {});

}  // namespace renzoku::test
