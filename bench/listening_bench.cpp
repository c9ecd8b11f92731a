// Listens to a real VCV bank as renzoku-cli --listen does and compares each note start with
// where the bank's maker put it by hand (oto.maker.ini beside the recordings). Prints
// figures, passes or fails nothing. See README.md here.
//
//   listening_bench [BANK_FOLDER] [--start-offset=MS] [--increment=MS] [--worst=N]
//                   [--write=OTO_PATH] [--half=odd|even]
//
// --worst lists the N note starts furthest from the maker's; --write writes the result
// (UTF-8), for tools/score-aliases. --half scores only every other recording (by sorted
// name, the first being odd), so that a change tuned on one half can be checked on the
// other.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "aliases/syllable_table.h"
#include "listening/recording_listener.h"
#include "listening/syllable_finder.h"
#include "listening/syllable_kind.h"
#include "platform/platform.h"
#include "run/alias_run.h"
#include "text/text_input.h"

namespace {

using renzoku::SyllableKind;

constexpr std::size_t kKinds = static_cast<std::size_t>(SyllableKind::SyllabicN) + 1;

struct Syllable {
  std::u16string alias;
  SyllableKind kind;
  double grid_ms;
  double heard_ms;
  bool clear;
};

class Collector final : public renzoku::RecordingObserver {
 public:
  void Observe(const renzoku::RecordingReport& report) override {
    if (report.recording != nullptr) audio_ms += report.recording->DurationMs();
    auto& syllables = heard[report.name];
    for (const auto& alias : report.aliases) {
      if (alias.ending || !alias.heard) continue;
      syllables.push_back({alias.alias, alias.kind, alias.grid_note_start_ms,
                           alias.heard->note_start_ms, alias.heard->clear});
    }
  }
  std::map<std::u16string, std::vector<Syllable>> heard;
  double audio_ms = 0.0;
};

// The lines of the run, in UTF-8 to a file when asked (for score-aliases), else nowhere.
class Lines final : public renzoku::LineSink {
 public:
  explicit Lines(const std::string& path) {
    if (!path.empty()) out_.open(path, std::ios::binary);
  }
  void Add(std::u16string_view line) override {
    if (out_.is_open()) out_ << renzoku::platform::ToUtf8(line) << "\r\n";
  }

 private:
  std::ofstream out_;
};

// Aliases that mark no syllable onset, as score-aliases leaves them out: endings, breaths,
// glottal stops.
bool MarksOnset(std::u16string alias) {
  if (alias.size() >= 2 && alias.back() >= u'0' && alias.back() <= u'9') {
    std::size_t cut = alias.size() - 1;
    if (cut > 0 && (alias[cut - 1] == u'#' || alias[cut - 1] == u'b')) --cut;
    if (cut > 0 && alias[cut - 1] >= u'A' && alias[cut - 1] <= u'G') alias.resize(cut - 1);
  }
  if (alias.empty()) return false;
  const char16_t last = alias.back();
  if (last == u'R' || last == u'x' || last == u'\u5438' || last == u'\u606F') return false;
  std::size_t digits = alias.size();
  while (digits > 0 && alias[digits - 1] >= u'0' && alias[digits - 1] <= u'9') --digits;
  if (digits >= 2 && alias.compare(digits - 2, 2, u"br") == 0) return false;
  const std::size_t space = alias.find(u' ');
  if (space != std::u16string::npos && space + 1 < alias.size() &&
      (alias[space + 1] == u'R' || alias[space + 1] == u'x')) {
    return false;
  }
  return true;
}

struct MakerPoint {
  std::u16string alias;
  double ms;
};

std::map<std::u16string, std::vector<MakerPoint>> MakerPoints(const std::string& path) {
  renzoku::TextInput input(renzoku::platform::FromUtf8(path));
  std::map<std::u16string, std::vector<MakerPoint>> points;
  std::u16string line;
  while (input.lines().Next(line)) {
    const std::size_t equals = line.find(u".wav=");
    if (equals == std::u16string::npos) continue;
    std::vector<std::u16string> fields;
    std::size_t start = equals + 5;
    for (;;) {
      const std::size_t comma = line.find(u',', start);
      fields.push_back(line.substr(start, comma - start));
      if (comma == std::u16string::npos) break;
      start = comma + 1;
    }
    if (fields.size() < 6 || fields[1].empty() || !MarksOnset(fields[0])) continue;
    const double offset = std::stod(renzoku::platform::ToUtf8(fields[1]));
    const double preutterance = std::stod(renzoku::platform::ToUtf8(fields[4]));
    points[line.substr(0, equals + 4)].push_back({fields[0], offset + preutterance});
  }
  return points;
}

struct Errors {
  std::vector<double> signed_ms;
  std::vector<std::size_t> kind;
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1,
                         static_cast<std::size_t>(q * (values.size() - 1) + 0.5))];
}

struct Figures {
  double within30, within50, raw30, median, p90, gross, bias;
  std::size_t count;
};

Figures Summarise(const std::vector<double>& errors, double beat_ms, double bias) {
  Figures f{};
  f.count = errors.size();
  if (errors.empty()) return f;
  f.bias = bias;
  std::vector<double> unbiased;
  for (const double e : errors) unbiased.push_back(std::abs(e - bias));
  const auto share = [&](const std::vector<double>& v, double limit) {
    return 100.0 *
           static_cast<double>(
               std::count_if(v.begin(), v.end(), [&](double e) { return e <= limit; })) /
           static_cast<double>(v.size());
  };
  f.within30 = share(unbiased, 30);
  f.within50 = share(unbiased, 50);
  std::vector<double> raw;
  for (const double e : errors) raw.push_back(std::abs(e));
  f.raw30 = share(raw, 30);
  f.median = Median(unbiased);
  f.p90 = Quantile(unbiased, 0.9);
  f.gross = 100.0 - share(unbiased, beat_ms / 4);
  return f;
}

void PrintRow(const char* name, const Figures& f) {
  std::printf("| %-14s | %5zu | %6.1f%% | %6.1f%% | %6.1f%% | %6.1f | %6.1f | %+6.1f | %5.1f%% |\n",
              name, f.count, f.within30, f.within50, f.raw30, f.median, f.p90, f.bias, f.gross);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = std::string(RENZOKU_BANKS) + "/dorodoro-vcv";
  std::string start_offset = "1000";
  std::string increment = "500";
  std::size_t worst = 0;
  std::string write_path;
  std::string half;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg.rfind("--start-offset=", 0) == 0) {
      start_offset = arg.substr(15);
    } else if (arg.rfind("--write=", 0) == 0) {
      write_path = arg.substr(8);
    } else if (arg.rfind("--worst=", 0) == 0) {
      worst = std::stoul(arg.substr(8));
    } else if (arg.rfind("--half=", 0) == 0) {
      half = arg.substr(7);
      if (half != "odd" && half != "even") {
        std::fprintf(stderr, "--half is odd or even\n");
        return 2;
      }
    } else if (arg.rfind("--increment=", 0) == 0) {
      increment = arg.substr(12);
    } else {
      folder = arg;
    }
  }
  const auto u16 = [](const std::string& s) { return renzoku::platform::FromUtf8(s); };
  const renzoku::AliasParameters parameters{u16(start_offset), u16(increment), u"375",
                                            u"-583",           u"250",         u"83"};
  // The generator's own listener: it reads each recording (the WAVE reader) and finds its
  // syllables, one recording in memory at a time.
  renzoku::RecordingListener locator(u16(folder + "/oto.ini"));
  Collector collector;
  Lines lines(write_path);
  renzoku::AliasOptions options;
  options.style = renzoku::AliasStyle::VowelKana;
  renzoku::Listening listening{&locator, true, &collector};
  renzoku::AliasGenerator generator(
      parameters,
      [] {
        renzoku::TextInput table(renzoku::platform::FromUtf8(RENZOKU_TABLE));
        return renzoku::SyllableTable::Read(table.lines());
      },
      lines, options, listening);
  renzoku::TextInput configuration(u16(folder + "/oto.ini"));
  const auto cpu = [] {
    return std::chrono::duration<double>(std::chrono::nanoseconds([] {
             timespec t{};
             clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
             return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
           }()))
        .count();
  };
  const double cpu_before = cpu();
  generator.ProcessConfiguration(configuration.lines());
  const double cpu_seconds = cpu() - cpu_before;

  const auto maker = MakerPoints(folder + "/oto.maker.ini");
  const double beat_ms = std::stod(increment);
  std::vector<double> grid_errors, heard_errors;
  // One row more: the maker's endings ("a -"), which mark the end of the last vowel, where
  // no syllable starts.
  std::vector<std::vector<double>> by_kind(kKinds + 1);
  std::size_t unclear = 0, total = 0;
  std::vector<std::size_t> kind_of;
  struct Miss {
    double error;
    std::u16string recording;
    std::u16string alias;
    double maker_ms;
    double heard_ms;
    bool clear;
    std::size_t kind;
  };
  std::vector<Miss> misses;
  std::size_t index = 0;
  for (const auto& [name, points] : maker) {
    const bool odd = index++ % 2 == 0;
    if ((half == "odd" && !odd) || (half == "even" && odd)) continue;
    const auto found = collector.heard.find(name);
    if (found == collector.heard.end() || found->second.empty()) continue;
    const auto& mine = found->second;
    std::vector<bool> taken(mine.size(), false);
    for (const MakerPoint& point : points) {
      // The same rule as score-aliases: the nearest generated note start in the recording.
      const auto nearest = [&](auto member) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < mine.size(); ++i) {
          if (std::abs(mine[i].*member - point.ms) < std::abs(mine[best].*member - point.ms)) {
            best = i;
          }
        }
        return best;
      };
      const std::size_t g = nearest(&Syllable::grid_ms);
      const std::size_t h = nearest(&Syllable::heard_ms);
      grid_errors.push_back(mine[g].grid_ms - point.ms);
      heard_errors.push_back(mine[h].heard_ms - point.ms);
      // The kind is that of the generated alias of the same name (the maker's names are the
      // vowel-kana ones), else of the nearest.
      std::size_t same = h;
      for (std::size_t i = 0; i < mine.size(); ++i) {
        if (!taken[i] && mine[i].alias == point.alias) {
          same = i;
          taken[i] = true;
          break;
        }
      }
      const bool ending = point.alias.size() >= 2 && point.alias.ends_with(u" -");
      kind_of.push_back(ending ? kKinds : static_cast<std::size_t>(mine[same].kind));
      misses.push_back({heard_errors.back(), name, point.alias, point.ms, mine[h].heard_ms,
                        mine[h].clear, kind_of.back()});
      ++total;
      if (!mine[h].clear) ++unclear;
    }
  }
  const double heard_bias = Median(heard_errors);
  for (std::size_t i = 0; i < heard_errors.size(); ++i) {
    by_kind[kind_of[i]].push_back(heard_errors[i]);
  }
  std::printf("%s%s%s: %zu maker note starts, start offset %s, increment %s\n", folder.c_str(),
              half.empty() ? "" : ", half ", half.c_str(), total, start_offset.c_str(),
              increment.c_str());
  std::printf("\n| %-14s | %5s | %7s | %7s | %7s | %6s | %6s | %6s | %6s |\n", "", "n", "<=30ms",
              "<=50ms", "raw 30", "median", "p90", "bias", "gross");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  PrintRow("grid", Summarise(grid_errors, beat_ms, Median(grid_errors)));
  PrintRow("heard", Summarise(heard_errors, beat_ms, heard_bias));
  for (std::size_t k = 0; k <= kKinds; ++k) {
    if (by_kind[k].empty()) continue;
    const std::string name =
        k == kKinds ? "ending (a -)"
                    : renzoku::platform::ToUtf8(renzoku::KindName(static_cast<SyllableKind>(k)));
    // Per kind, the bias of all syllables is removed, as it is for the whole bank.
    PrintRow(name.c_str(), Summarise(by_kind[k], beat_ms, heard_bias));
  }
  // The worst note starts, bias removed, for a look at the recordings.
  std::sort(misses.begin(), misses.end(), [&](const Miss& a, const Miss& b) {
    return std::abs(a.error - heard_bias) > std::abs(b.error - heard_bias);
  });
  for (std::size_t i = 0; i < std::min(worst, misses.size()); ++i) {
    const Miss& m = misses[i];
    const std::string kind =
        m.kind == kKinds
            ? "ending"
            : renzoku::platform::ToUtf8(renzoku::KindName(static_cast<SyllableKind>(m.kind)));
    std::printf("%+7.1f  %-13s %s  %s  maker %.0f heard %.0f%s\n", m.error - heard_bias,
                kind.c_str(), renzoku::platform::ToUtf8(m.recording).c_str(),
                renzoku::platform::ToUtf8(m.alias).c_str(), m.maker_ms, m.heard_ms,
                m.clear ? "" : " (unclear)");
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // How far the clear and the unclear ones are from the maker's, bias removed.
  std::size_t clear_near = 0, unclear_near = 0;
  for (const Miss& m : misses) {
    if (std::abs(m.error - heard_bias) > 30.0) continue;
    ++(m.clear ? clear_near : unclear_near);
  }
  std::printf(
      "\nclear: %zu, %.1f%% within 30 ms; unclear (faint, or on the tempo only): %zu, "
      "%.1f%% within 30 ms\n",
      total - unclear, 100.0 * clear_near / std::max<std::size_t>(1, total - unclear), unclear,
      100.0 * unclear_near / std::max<std::size_t>(1, unclear));
  std::printf("audio %.1f s, CPU %.3f s (reading included): %.0fx real time on one core\n",
              collector.audio_ms / 1000.0, cpu_seconds, collector.audio_ms / 1000.0 / cpu_seconds);
  std::printf("peak RSS %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
