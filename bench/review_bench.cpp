// What the review page costs on top of listening, for a pitch of 153 recordings (the size of
// the development bank) and of 250: the time to keep each recording's picture as the run
// observes it, to make the page and to write it, the page's size, and the memory the page
// keeps. The recordings are synthetic singing, 6 s at 44.1 kHz, made before the clock runs.
//
//   review_bench [--write-page=PATH] [--benchmark_filter=...]
//
// --write-page keeps the last page made, for timing a browser on it (bench/review-page-draw).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "review/review_page.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using renzoku::RecordingReport;

std::string page_path;

constexpr int kRate = 44100;
constexpr double kFirstNoteMs = 1200;
constexpr double kBeatMs = 500;
constexpr int kSyllables = 8;

// Eight syllables sung on G3 after a second of room noise: a burst of noise for each
// consonant, then a vowel of a few harmonics with vibrato, fading at each syllable's end.
renzoku::Recording SungRecording(unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<float> noise(0.0f, 1.0f);
  renzoku::Recording recording{.sample_rate = kRate, .samples = std::vector<float>(6 * kRate)};
  for (std::size_t i = 0; i < recording.samples.size(); ++i) {
    const double ms = 1000.0 * static_cast<double>(i) / kRate;
    float sample = 0.002f * noise(random);
    const double from_first = ms - (kFirstNoteMs - 60);
    if (from_first >= 0 && from_first < kSyllables * kBeatMs) {
      const double within = std::fmod(from_first, kBeatMs);
      if (within < 60) {
        sample += 0.15f * noise(random);
      } else {
        const double t = static_cast<double>(i) / kRate;
        const double phase = 2 * M_PI * 196.0 * t + 0.3 * std::sin(2 * M_PI * 5.5 * t);
        const double level =
            0.6 * std::min(1.0, (within - 60) / 30) * std::min(1.0, (kBeatMs - within) / 80 + 0.3);
        sample += static_cast<float>(
            level * (std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase)) /
            1.75);
      }
    }
    recording.samples[i] = sample;
  }
  return recording;
}

// A report of one recording: eight aliases on the grid, each heard a few ms off, every fifth
// 45 ms late and one in twenty-five not heard clearly, as listening reports a real bank.
RecordingReport ReportOf(std::size_t index, const renzoku::Recording& recording) {
  static constexpr std::u16string_view kKana[] = {u"か", u"ん", u"か", u"か",
                                                  u"き", u"か", u"く", u"か"};
  RecordingReport report;
  report.name =
      u"_かんかかきかくか" + std::u16string(1, static_cast<char16_t>(u'0' + index % 10)) + u".wav";
  report.audio = RecordingReport::Audio::Heard;
  report.recording = &recording;
  report.syllables = kSyllables;
  for (int k = 0; k < kSyllables; ++k) {
    const double note_start = kFirstNoteMs + k * kBeatMs;
    const std::size_t n = index * kSyllables + k;
    const double heard = note_start + (n % 5 == 0 ? 45.0 : static_cast<double>(n % 7) - 3.0);
    report.aliases.push_back({
        .alias = std::u16string(k == 0 ? u"-" : u"a") + u" " + std::u16string(kKana[k]),
        .offset = static_cast<std::int32_t>(note_start - 250),
        .kind = renzoku::SyllableKind::Plosive,
        .grid_note_start_ms = note_start,
        .heard = renzoku::HeardSyllable{heard, heard - 60, n % 25 != 0},
        .ending = false,
    });
  }
  return report;
}

void BM_ReviewPage(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<renzoku::Recording> recordings;
  for (unsigned seed = 0; seed < 8; ++seed) recordings.push_back(SungRecording(seed));
  std::vector<RecordingReport> reports;
  for (std::size_t i = 0; i < count; ++i) reports.push_back(ReportOf(i, recordings[i % 8]));
  const renzoku::AliasParameters typed{.start_offset = u"950",
                                       .offset_increment = u"500",
                                       .consonant = u"120",
                                       .cutoff = u"-500",
                                       .preutterance = u"250",
                                       .overlap = u"80"};
  const fs::path path = page_path.empty() ? fs::temp_directory_path() / "renzoku-review-bench.html"
                                          : fs::path(page_path);

  for (auto _ : state) {
    const auto held_before = mallinfo2().uordblks;
    const auto start = Clock::now();
    renzoku::ReviewPage page(u"/bank/A3/oto.ini", typed, {.listen = true, .review = true});
    for (const RecordingReport& report : reports) page.Observe(report);
    const auto observed = Clock::now();
    const auto held_after = mallinfo2().uordblks;
    const std::string html = page.Html();
    const auto made = Clock::now();
    page.Write(path.u16string());
    const auto written = Clock::now();
    const std::chrono::duration<double> total = written - start;
    state.SetIterationTime(total.count());
    const auto ms = [](auto from, auto to) {
      return std::chrono::duration<double, std::milli>(to - from).count();
    };
    state.counters["recordings"] = static_cast<double>(count);
    state.counters["page_MB"] = static_cast<double>(html.size()) / 1e6;
    state.counters["observe_ms"] = ms(start, observed);
    state.counters["html_ms"] = ms(observed, made);
    state.counters["write_ms"] = ms(made, written);
    state.counters["total_ms"] = total.count() * 1000;
    state.counters["kept_KB_per_recording"] =
        static_cast<double>(held_after - held_before) / 1024.0 / static_cast<double>(count);
  }
  if (page_path.empty()) fs::remove(path);
}

BENCHMARK(BM_ReviewPage)
    ->Arg(153)
    ->Arg(250)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> arguments;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (argument.starts_with("--write-page=")) {
      page_path = argument.substr(std::string_view("--write-page=").size());
    } else {
      arguments.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
