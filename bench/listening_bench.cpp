// Listens to real VCV banks as renzoku-cli --listen --ending=- does and compares each note
// start with the one the bank's maker placed by hand (oto.maker.ini beside the recordings),
// pairing aliases by name as tools/score-aliases does. Prints figures per bank and for all
// banks together; passes or fails nothing. See README.md here.
//
//   listening_bench [--bank=FOLDER:START_OFFSET:INCREMENT]... [--worst=N] [--half=odd|even]
//                   [--write=FOLDER] [--plain] [--evidence=CSV]
//
// Without --bank it runs the development banks with the values a maker would type (each
// bank's own tempo, the start offset 80 ms late). --worst lists the N note starts furthest
// from the maker's; --write writes each bank's result as FOLDER/BANK.ini (UTF-8), for
// tools/score-aliases. --half scores only every other recording (by sorted name, the first
// being odd), so that a change tuned on one half can be checked on the other. --plain runs
// without listening: every alias on the grid. --evidence writes, for each of the maker's
// note starts paired with one heard, what the doubtful marks are judged from and how far
// off it is, for bench/fit-doubtful.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "aliases/syllable_table.h"
#include "listening/recording_listener.h"
#include "listening/syllable_finder.h"
#include "listening/syllable_kind.h"
#include "platform/platform.h"
#include "run/alias_run.h"
#include "run/underscore_names.h"
#include "text/text_input.h"

namespace {

using renzoku::SyllableKind;

constexpr std::size_t kKinds = static_cast<std::size_t>(SyllableKind::SyllabicN) + 1;
constexpr double kPreutterance = 250.0;

struct Bank {
  std::string folder;
  std::string start_offset;
  std::string increment;
};

// The development banks and what their makers would type: each bank's own tempo (the
// median gap between the maker's note starts, bench/typed-values) and a start offset that
// puts the first note start 80 ms after the median of the maker's first note starts, with
// the preutterance 250.
std::vector<Bank> DevelopmentBanks() {
  const std::string root = std::string(RENZOKU_BANKS) + "/";
  return {{root + "dorodoro-vcv", "1150", "500"},
          {root + "tsukiyama-tomo-a3", "330", "340"},
          {root + "milk-a3", "40", "490"}};
}

std::string BankName(const std::string& folder) {
  const std::size_t slash = folder.find_last_of('/');
  return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

// One generated alias, as the run reported it.
struct Generated {
  std::string name;  // plain (PlainName)
  SyllableKind kind;
  double grid_ms;
  double note_ms;
  bool doubtful;
  bool clear;
  bool ending;
  renzoku::PlaceEvidence evidence;
  double confidence;  // 0 where not heard
};

class Collector final : public renzoku::RecordingObserver {
 public:
  void Observe(const renzoku::RecordingReport& report) override;
  // The bank's least sure places doubtful too, as the run marks them.
  void FileDone(double least_sure_floor) override;
  std::map<std::string, std::vector<Generated>> aliases;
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

// The alias without its pitch suffix and repeat number, sound-alike kana as one, an ending
// ("a R" or "a -") as "a -": score-aliases' rule.
std::string PlainName(const std::string& alias) {
  static const std::regex pitch("_?[A-G][#b]?[0-9]$");
  static const std::regex repeat("([^ ])[0-9]+$");
  static const std::regex rest("^([^ ]+) (R|-)$");
  std::string plain = std::regex_replace(alias, pitch, "");
  while (!plain.empty() && plain.back() == ' ') plain.pop_back();
  plain = std::regex_replace(plain, repeat, "$1");
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"ぢ", "じ"}, {"づ", "ず"}, {"を", "お"}}) {
    for (std::size_t at = plain.find(from); at != std::string::npos; at = plain.find(from)) {
      plain.replace(at, from.size(), to);
    }
  }
  return std::regex_replace(plain, rest, "$1 -");
}

bool IsEnding(const std::string& plain) {
  static const std::regex ending("^[^ ]+ -$");
  return std::regex_match(plain, ending);
}

// A VCV alias that marks a syllable onset ("a か", "- か", "a ka"), not a breath, a glottal
// stop, an ending, a CV or a VC alias.
bool IsOnset(const std::string& plain) {
  static const std::regex vcv("^[^ ]+ ([^ ]*[\\x80-\\xff][^ ]*|[^ ]*[aiueoAIUEO][^ ]*|n|N)$");
  static const std::regex no_onset("(R|吸|息|br[0-9]*|x)$|^[^ ]+ (R|x)[^ ]*$");
  return std::regex_match(plain, vcv) && !std::regex_search(plain, no_onset) && !IsEnding(plain);
}

void Collector::Observe(const renzoku::RecordingReport& report) {
  if (report.recording != nullptr) audio_ms += report.recording->DurationMs();
  auto& mine = aliases[renzoku::platform::ToUtf8(report.name)];
  for (const auto& alias : report.aliases) {
    const double written = static_cast<double>(alias.offset) + kPreutterance;
    mine.push_back({PlainName(renzoku::platform::ToUtf8(alias.alias)), alias.kind,
                    alias.grid_note_start_ms, written, alias.heard && alias.heard->doubtful,
                    alias.heard && alias.heard->clear, alias.ending,
                    alias.heard ? alias.heard->evidence : renzoku::PlaceEvidence{},
                    alias.heard ? alias.heard->confidence : 0.0});
  }
}

void Collector::FileDone(double least_sure_floor) {
  for (auto& [name, generated] : aliases) {
    for (Generated& alias : generated) {
      if (!alias.ending && alias.confidence <= least_sure_floor) alias.doubtful = true;
    }
  }
}

struct MakerPoint {
  std::string name;  // plain
  double ms;
};

std::map<std::string, std::vector<MakerPoint>> MakerPoints(const std::string& path) {
  renzoku::TextInput input(renzoku::platform::FromUtf8(path));
  std::map<std::string, std::vector<MakerPoint>> points;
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
    if (fields.size() < 6 || fields[1].empty() || fields[4].empty()) continue;
    const double offset = std::stod(renzoku::platform::ToUtf8(fields[1]));
    const double preutterance = std::stod(renzoku::platform::ToUtf8(fields[4]));
    points[renzoku::platform::ToUtf8(line.substr(0, equals + 4))].push_back(
        {PlainName(renzoku::platform::ToUtf8(fields[0])), offset + preutterance});
  }
  return points;
}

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

// One of the maker's aliases, paired with the generated alias of its name.
struct Scored {
  bool missing = false;  // no generated alias of that name in the recording
  double error = 0.0;    // generated - maker, ms
  double unbiased = 0.0;
  double grid_unbiased = 0.0;
  double grid_error = 0.0;
  bool gross = false;  // more than a quarter beat off (bias removed), or missing
  bool grid_gross = false;
  std::size_t kind = 0;  // kKinds: an ending
  bool doubtful = false;
  bool clear = true;
  std::string recording, alias;
  double maker_ms = 0.0, note_ms = 0.0;
  bool odd = false;
  renzoku::PlaceEvidence evidence;
};

struct Row {
  std::size_t n = 0;
  double within30 = 0, within50 = 0, raw30 = 0, median = 0, p90 = 0, gross = 0, bias = 0;
};

Row Summarise(const std::vector<const Scored*>& scored, bool grid, double bias) {
  Row row;
  row.n = scored.size();
  row.bias = bias;
  if (scored.empty()) return row;
  std::vector<double> unbiased;
  std::size_t w30 = 0, w50 = 0, raw30 = 0, gross = 0;
  for (const Scored* s : scored) {
    if (s->missing) {
      ++gross;
      continue;
    }
    const double u = grid ? s->grid_unbiased : s->unbiased;
    unbiased.push_back(u);
    w30 += u <= 30.0;
    w50 += u <= 50.0;
    raw30 += std::abs(grid ? s->grid_error : s->error) <= 30.0;
    gross += grid ? s->grid_gross : s->gross;
  }
  const auto pct = [&](std::size_t k) { return 100.0 * k / static_cast<double>(row.n); };
  row.within30 = pct(w30);
  row.within50 = pct(w50);
  row.raw30 = pct(raw30);
  row.gross = pct(gross);
  row.median = Median(unbiased);
  row.p90 = Quantile(unbiased, 0.9);
  return row;
}

void PrintHeader() {
  std::printf("| %-14s | %5s | %7s | %7s | %7s | %6s | %6s | %6s | %6s |\n", "", "n", "<=30ms",
              "<=50ms", "raw 30", "median", "p90", "bias", "gross");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
}

void PrintRow(const std::string& name, const Row& r) {
  std::printf("| %-14s | %5zu | %6.1f%% | %6.1f%% | %6.1f%% | %6.1f | %6.1f | %+6.1f | %5.1f%% |\n",
              name.c_str(), r.n, r.within30, r.within50, r.raw30, r.median, r.p90, r.bias, r.gross);
}

std::string KindLabel(std::size_t kind) {
  return kind == kKinds
             ? "ending (a -)"
             : renzoku::platform::ToUtf8(renzoku::KindName(static_cast<SyllableKind>(kind)));
}

// The table of one bank, or of all together.
void PrintTable(const std::vector<Scored>& scored, double grid_bias, double heard_bias) {
  std::vector<const Scored*> onsets, endings;
  std::vector<std::vector<const Scored*>> by_kind(kKinds);
  for (const Scored& s : scored) {
    if (s.kind == kKinds) {
      endings.push_back(&s);
      continue;
    }
    onsets.push_back(&s);
    if (!s.missing) by_kind[s.kind].push_back(&s);
  }
  PrintHeader();
  PrintRow("grid", Summarise(onsets, true, grid_bias));
  PrintRow("heard", Summarise(onsets, false, heard_bias));
  for (std::size_t k = 0; k < kKinds; ++k) {
    if (!by_kind[k].empty()) PrintRow(KindLabel(k), Summarise(by_kind[k], false, heard_bias));
  }
  if (!endings.empty()) {
    // Endings are not syllables: no bias is taken off them.
    std::size_t near = 0, missing = 0;
    std::vector<double> off;
    for (const Scored* e : endings) {
      if (e->missing) {
        ++missing;
        continue;
      }
      off.push_back(std::abs(e->error));
      near += std::abs(e->error) <= 30.0;
    }
    std::printf(
        "endings: %zu of the maker's, %.1f%% within 30 ms (raw), median %.1f ms, %zu with "
        "no ending of that name\n",
        endings.size(), 100.0 * near / static_cast<double>(endings.size()), Median(off), missing);
  }
  // The doubtful marks: how many of the aliases more than 30 ms off they catch, and how many
  // aliases they mark.
  std::size_t off = 0, caught = 0, marked = 0, paired = 0, clear = 0, clear_near = 0;
  for (const Scored* s : onsets) {
    if (s->missing) continue;
    ++paired;
    marked += s->doubtful;
    if (s->unbiased > 30.0) {
      ++off;
      caught += s->doubtful;
    }
    if (s->clear) {
      ++clear;
      clear_near += s->unbiased <= 30.0;
    }
  }
  std::printf(
      "doubtful: %zu of %zu marked (%.1f%%); they catch %zu of the %zu more than 30 ms "
      "off (%.1f%%)\n",
      marked, paired, 100.0 * marked / std::max<double>(1, paired), caught, off,
      100.0 * caught / std::max<double>(1, off));
  std::printf("heard clearly: %zu (%.1f%%), %.1f%% of them within 30 ms\n", clear,
              100.0 * clear / std::max<double>(1, paired),
              100.0 * clear_near / std::max<double>(1, clear));
}

struct BankResult {
  std::vector<Scored> scored;
  double grid_bias = 0, heard_bias = 0;
  double audio_s = 0, cpu_s = 0;
  std::size_t written = 0;
};

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

BankResult RunBank(const Bank& bank, const std::string& half, const std::string& write_folder,
                   bool listen) {
  const auto u16 = [](const std::string& s) { return renzoku::platform::FromUtf8(s); };
  const renzoku::AliasParameters parameters{
      u16(bank.start_offset), u16(bank.increment), u"375", u"-583", u"250", u"83"};
  renzoku::RecordingListener locator(u16(bank.folder + "/oto.ini"));
  Collector collector;
  Lines lines(write_folder.empty() ? "" : write_folder + "/" + BankName(bank.folder) + ".ini");
  renzoku::AliasOptions options;
  options.style = renzoku::AliasStyle::VowelKana;
  options.ending = u"-";
  renzoku::Listening listening{&locator, listen, &collector};
  renzoku::AliasGenerator generator(
      parameters,
      [] {
        renzoku::TextInput table(renzoku::platform::FromUtf8(RENZOKU_TABLE));
        return renzoku::SyllableTable::Read(table.lines());
      },
      lines, options, listening,
      [&] {
        renzoku::TextInput again(u16(bank.folder + "/oto.ini"));
        return renzoku::UnderscoreJoinedNames(again.lines());
      });
  renzoku::TextInput configuration(u16(bank.folder + "/oto.ini"));
  BankResult result;
  const double cpu_before = CpuSeconds();
  generator.ProcessConfiguration(configuration.lines());
  result.cpu_s = CpuSeconds() - cpu_before;
  result.audio_s = collector.audio_ms / 1000.0;

  const auto maker = MakerPoints(bank.folder + "/oto.maker.ini");
  // The beat, as score-aliases takes it: the median gap between the maker's note starts.
  std::vector<double> gaps;
  for (const auto& [name, points] : maker) {
    std::vector<double> onsets;
    for (const MakerPoint& p : points) {
      if (IsOnset(p.name)) onsets.push_back(p.ms);
    }
    std::sort(onsets.begin(), onsets.end());
    for (std::size_t i = 1; i < onsets.size(); ++i) gaps.push_back(onsets[i] - onsets[i - 1]);
  }
  const double beat_ms = gaps.empty() ? 500.0 : Median(gaps);
  std::size_t index = 0;
  for (const auto& [name, points] : maker) {
    const bool odd = index++ % 2 == 0;
    if ((half == "odd" && !odd) || (half == "even" && odd)) continue;
    const auto found = collector.aliases.find(name);
    static const std::vector<Generated> none;
    const auto& mine = found == collector.aliases.end() ? none : found->second;
    result.written += mine.size();
    for (const MakerPoint& point : points) {
      const bool ending = IsEnding(point.name);
      if (!ending && !IsOnset(point.name)) continue;
      Scored s;
      s.recording = name;
      s.alias = point.name;
      s.maker_ms = point.ms;
      s.odd = odd;
      const Generated* best = nullptr;
      for (const Generated& g : mine) {
        if (g.name != point.name || g.ending != ending) continue;
        if (best == nullptr ||
            std::abs(g.note_ms - point.ms) < std::abs(best->note_ms - point.ms)) {
          best = &g;
        }
      }
      if (best == nullptr) {
        s.missing = true;
        s.gross = s.grid_gross = true;
        s.kind = ending ? kKinds : 0;
      } else {
        s.error = best->note_ms - point.ms;
        s.grid_error = best->grid_ms - point.ms;
        s.kind = ending ? kKinds : static_cast<std::size_t>(best->kind);
        s.doubtful = best->doubtful;
        s.clear = best->clear;
        s.note_ms = best->note_ms;
        s.evidence = best->evidence;
      }
      result.scored.push_back(s);
    }
  }
  std::vector<double> heard, grid;
  for (const Scored& s : result.scored) {
    if (s.missing || s.kind == kKinds) continue;
    heard.push_back(s.error);
    grid.push_back(s.grid_error);
  }
  result.heard_bias = Median(heard);
  result.grid_bias = Median(grid);
  for (Scored& s : result.scored) {
    if (s.missing) continue;
    if (s.kind == kKinds) {
      // An ending is not a syllable: no bias is taken off it.
      s.unbiased = std::abs(s.error);
      continue;
    }
    s.unbiased = std::abs(s.error - result.heard_bias);
    s.grid_unbiased = std::abs(s.grid_error - result.grid_bias);
    s.gross = s.unbiased > beat_ms / 4;
    s.grid_gross = s.grid_unbiased > beat_ms / 4;
  }
  std::printf("\n## %s: start offset %s, increment %s%s%s; the maker's beat %.0f ms\n\n",
              BankName(bank.folder).c_str(), bank.start_offset.c_str(), bank.increment.c_str(),
              half.empty() ? "" : ", half ", half.c_str(), beat_ms);
  if (result.written == 0) {
    std::printf("nothing written (no alias of the names this build reads)\n");
    return result;
  }
  PrintTable(result.scored, result.grid_bias, result.heard_bias);
  std::printf("audio %.1f s, CPU %.3f s (reading included): %.0fx real time on one core\n",
              result.audio_s, result.cpu_s, result.audio_s / std::max(1e-9, result.cpu_s));
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Bank> banks;
  std::size_t worst = 0;
  std::string write_folder;
  std::string half;
  std::string evidence_path;
  bool listen = true;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg.rfind("--bank=", 0) == 0) {
      const std::string value = arg.substr(7);
      const std::size_t second = value.rfind(':');
      const std::size_t first = second == std::string::npos || second == 0
                                    ? std::string::npos
                                    : value.rfind(':', second - 1);
      if (first == std::string::npos) {
        std::fprintf(stderr, "--bank is FOLDER:START_OFFSET:INCREMENT\n");
        return 2;
      }
      banks.push_back({value.substr(0, first), value.substr(first + 1, second - first - 1),
                       value.substr(second + 1)});
    } else if (arg.rfind("--write=", 0) == 0) {
      write_folder = arg.substr(8);
    } else if (arg.rfind("--worst=", 0) == 0) {
      worst = std::stoul(arg.substr(8));
    } else if (arg.rfind("--evidence=", 0) == 0) {
      evidence_path = arg.substr(11);
    } else if (arg == "--plain") {
      listen = false;
    } else if (arg.rfind("--half=", 0) == 0) {
      half = arg.substr(7);
      if (half != "odd" && half != "even") {
        std::fprintf(stderr, "--half is odd or even\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  if (banks.empty()) banks = DevelopmentBanks();
  std::vector<Scored> all;
  double audio_s = 0, cpu_s = 0;
  std::size_t written_banks = 0;
  for (const Bank& bank : banks) {
    BankResult result = RunBank(bank, half, write_folder, listen);
    audio_s += result.audio_s;
    cpu_s += result.cpu_s;
    if (result.written == 0) continue;
    ++written_banks;
    all.insert(all.end(), result.scored.begin(), result.scored.end());
    if (!evidence_path.empty()) {
      std::ofstream out(evidence_path, written_banks == 1 ? std::ios::trunc : std::ios::app);
      if (written_banks == 1)
        out << "bank,half,kind,candidate,strength,rival,near_rival,off_beat,change_db,move_ms,"
               "off_ms,soft_start,after_n,no_dip,moved_ms\n";
      for (const Scored& s : result.scored) {
        if (s.missing || s.kind == kKinds) continue;
        out << BankName(bank.folder) << ',' << (s.odd ? "odd" : "even") << ',' << KindLabel(s.kind)
            << ',' << s.evidence.candidate << ',' << s.evidence.strength << ',' << s.evidence.rival
            << ',' << s.evidence.near_rival << ',' << s.evidence.off_beat << ','
            << s.evidence.change_db << ',' << s.evidence.move_ms << ',' << s.unbiased << ','
            << s.evidence.soft_start << ',' << s.evidence.after_n << ',' << s.evidence.no_dip << ','
            << s.evidence.moved_ms << '\n';
      }
    }
  }
  if (written_banks > 1) {
    std::printf("\n## all banks together (each bank's bias removed)\n\n");
    PrintTable(all, 0.0, 0.0);
  }
  std::sort(all.begin(), all.end(), [](const Scored& a, const Scored& b) {
    const auto key = [](const Scored& s) { return s.missing ? 1e9 : s.unbiased; };
    return key(a) > key(b);
  });
  if (worst > 0) std::printf("\n");
  for (std::size_t i = 0; i < std::min(worst, all.size()); ++i) {
    const Scored& s = all[i];
    std::printf("%+7.1f  %-13s %s  %s  maker %.0f heard %.0f%s%s\n", s.error,
                KindLabel(s.kind).c_str(), s.recording.c_str(), s.alias.c_str(), s.maker_ms,
                s.note_ms, s.doubtful ? " (doubtful)" : "", s.missing ? " (missing)" : "");
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("\nall: audio %.1f s, CPU %.3f s: %.0fx real time on one core; peak RSS %.1f MB\n",
              audio_s, cpu_s, audio_s / std::max(1e-9, cpu_s),
              static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
