// Times renzoku-cli over synthetic banks of 10^4, 10^5 and 10^6 lines and compares each run
// with what the code page conversion alone costs: iconv decoding the input plus iconv
// encoding the result, measured in the same process right after the run.
//
//   bank_bench [--benchmark_filter=...]     (figures are Google Benchmark counters)

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "synthetic_bank.h"

// Each repetition writes a synthetic bank to a temporary folder, has the command run on it, reads
// the result back and times iconv over the same bytes in both directions. The command is started
// by a forked helper reached over two pipes: a path ended by a newline goes out, one raw Run comes
// back, one request at a time. main builds that helper before the benchmark library starts and
// shares it through a global pointer. Wall times gather in a global map, from which main prints
// how the time grows with size.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Wall seconds of every repetition by bank size, for the closing summary of this process.
std::map<long, std::vector<double>> measured;

// Works on its own copy, so the caller's order stays. The list must not be empty; five values give
// index 2, and an even count gives the upper of the middle two.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// iconv over a whole buffer in one call, as fast as the code page conversion can go.
double ConvertSeconds(const char* to, const char* from, const std::string& input,
                      std::string& output) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
  // One CP932 byte becomes at most two bytes of UTF-16, and the way back does not grow, so 10
  // input bytes get ample room with 36. Filling the buffer here also keeps its first memory access
  // out of the timed part.
  output.assign(input.size() * 2 + 16, '\0');
  auto* in = const_cast<char*>(input.data());
  std::size_t in_left = input.size();
  char* out = output.data();
  std::size_t out_left = output.size();
  const auto start = Clock::now();
  const std::size_t done = iconv(cd, &in, &in_left, &out, &out_left);
  const std::chrono::duration<double> elapsed = Clock::now() - start;
  iconv_close(cd);
  // iconv returns a count on success, so only this value means failure. The descriptor is already
  // closed by then, so throwing does not leak it.
  if (done == static_cast<std::size_t>(-1)) throw std::runtime_error("iconv failed on bench data");
  output.resize(output.size() - out_left);
  return elapsed.count();
}

// Crosses the pipe as raw bytes, so it must stay trivially copyable, with no strings or pointers.
// Negative seconds mark a failed run.
struct Run {
  double seconds;
  double cpu_seconds;
  long peak_rss_kb;
};

// Linux counts the memory of the process that starts a child in the child's peak RSS, so
// the command is started by a small launcher forked before this process grows.
class Launcher {
 public:
  Launcher() {
    int to_launcher[2], from_launcher[2];
    if (pipe(to_launcher) != 0 || pipe(from_launcher) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      // Each side closes the ends it does not use. If the child kept this write end, its read
      // would never see end of file and the destructor would wait forever.
      close(to_launcher[1]);
      close(from_launcher[0]);
      Serve(to_launcher[0], from_launcher[1]);
      // Leaves without running the parent's exit handlers or flushing output buffers copied by the
      // fork.
      _exit(0);
    }
    close(to_launcher[0]);
    close(from_launcher[1]);
    request_ = to_launcher[1];
    answer_ = from_launcher[0];
  }
  ~Launcher() {
    // Must come before waitpid: closing the pipe ends the loop in Serve, which lets the child
    // exit.
    close(request_);
    close(answer_);
    waitpid(pid_, nullptr, 0);
  }

  Run RunCli(const fs::path& configuration) {
    const std::string path = configuration.string() + "\n";
    if (write(request_, path.data(), path.size()) != static_cast<ssize_t>(path.size())) {
      throw std::runtime_error("launcher gone");
    }
    Run run{};
    // Blocks until the command has finished. A read error of -1 also differs from the size, so it
    // throws as well.
    if (read(answer_, &run, sizeof run) != sizeof run || run.seconds < 0) {
      throw std::runtime_error("renzoku-cli failed");
    }
    return run;
  }

 private:
  static void Serve(int requests, int answers) {
    std::string path;
    char c;
    while (read(requests, &c, 1) == 1) {
      if (c != '\n') {
        path += c;
        continue;
      }
      const Run run = Spawn(path);
      if (write(answers, &run, sizeof run) != sizeof run) return;
      path.clear();
    }
  }

  static Run Spawn(const std::string& configuration) {
    std::string cli = RENZOKU_CLI;
    std::string table = "--table=" + std::string(RENZOKU_TABLE);
    std::string values[] = {"--start-offset=500", "--increment=375",    "--consonant=100",
                            "--cutoff=-400",      "--preutterance=250", "--overlap=80"};
    std::string configuration_arg = configuration;
    // These pointers lead into the local strings above, which must outlive the spawn call.
    std::vector<char*> argv{cli.data()};
    for (auto& value : values) argv.push_back(value.data());
    argv.push_back(table.data());
    argv.push_back(configuration_arg.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, cli.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      return {-1, 0, 0};
    }
    int status = 0;
    rusage usage{};
    // Gives the usage of this one child; RUSAGE_CHILDREN would report the largest peak of all
    // children so far.
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {-1, 0, 0};
    const auto cpu = [](const timeval& t) {
      return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
    };
    return {elapsed.count(), cpu(usage.ru_utime) + cpu(usage.ru_stime), usage.ru_maxrss};
  }

  pid_t pid_ = -1;
  int request_ = -1;
  int answer_ = -1;
};

Launcher* launcher = nullptr;

void BM_Bank(benchmark::State& state) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  const fs::path folder = fs::temp_directory_path() / ("renzoku-bench-" + std::to_string(lines));
  fs::create_directories(folder);
  const std::string input =
      renzoku::bench::SyntheticBank(lines, renzoku::bench::TableKeys(RENZOKU_TABLE));
  WriteAll(folder / "oto.ini", input);

  for (auto _ : state) {
    const Run run = launcher->RunCli(folder / "oto.ini");
    // Reports the launcher's wall time, so reading the result and the iconv runs below do not
    // count.
    state.SetIterationTime(run.seconds);

    const std::string output = ReadAll(folder / "oto.iniedit");
    std::string utf16_input, utf16_output, cp932_output;
    const double decode = ConvertSeconds("UTF-16LE", "CP932", input, utf16_input);
    // Its time is dropped; the call only prepares the UTF-16 text that the encoding step needs.
    ConvertSeconds("UTF-16LE", "CP932", output, utf16_output);
    const double encode = ConvertSeconds("CP932", "UTF-16LE", utf16_output, cp932_output);

    const double input_mb = static_cast<double>(input.size()) / 1e6;
    const double output_mb = static_cast<double>(output.size()) / 1e6;
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["input_MB"] = input_mb;
    state.counters["output_MB"] = output_mb;
    state.counters["seconds"] = run.seconds;
    state.counters["MB_per_s"] = (input_mb + output_mb) / run.seconds;
    state.counters["peak_RSS_MB"] = static_cast<double>(run.peak_rss_kb) / 1024.0;
    // Peak bytes held per byte read and written: 2048 kB over 1,048,576 bytes gives 2.
    state.counters["RSS_per_IO"] = static_cast<double>(run.peak_rss_kb) * 1024.0 /
                                   static_cast<double>(input.size() + output.size());
    state.counters["cpu_seconds"] = run.cpu_seconds;
    state.counters["ratio_to_iconv"] = run.seconds / (decode + encode);
    // On a busy machine the wall time includes waiting for a processor; the conversion
    // alone is timed on a running thread, so CPU time compares like with like.
    state.counters["cpu_ratio_to_iconv"] = run.cpu_seconds / (decode + encode);
    measured[state.range(0)].push_back(run.seconds);
  }
  fs::remove_all(folder);
}

BENCHMARK(BM_Bank)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Launcher small_launcher;
  launcher = &small_launcher;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // A filter may have skipped a size, and indexing the map would then hand Median an empty list.
  if (measured.count(100'000) && measured.count(1'000'000)) {
    std::printf("10^6 lines take %.2fx the time of 10^5 (medians; target <= 12)\n",
                Median(measured[1'000'000]) / Median(measured[100'000]));
  }
  return 0;
}
