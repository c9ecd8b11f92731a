// Sings a copied bank higher or lower, as another singer would at another pitch: every
// recording in a folder has its pitch moved by a factor while its timing and its formants
// stay, so the maker's points still hold. The voice's source (what linear prediction leaves
// of it) is cut into grains of two periods, laid `factor` times as close and filtered again
// by the same vocal tract (pitch-synchronous overlap-add on the prediction residual).
//
//   build/release/bench/pitch_shift FACTOR COPY_FOLDER
//
// Each .wav is read, mixed to mono and written back as 16-bit PCM at its own rate. Use it
// on a copy (bench/altered-bank), never on a bank itself. A factor of 1 gives what the
// method itself costs: see bench/README.md.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "listening/recording.h"
#include "listening/wave_reader.h"
#include "wave_writer.h"

namespace {

namespace test = renzoku::test;

// The voice's period is looked for between these (samples are counted at the file's rate).
constexpr double kHighestHz = 700.0;
constexpr double kLowestHz = 60.0;
constexpr double kHopMs = 5.0;
constexpr double kWindowMs = 30.0;
// A frame is voiced where its best normalised autocorrelation reaches this.
constexpr double kVoicedAlike = 0.6;

double Alike(const float* a, int window, int lag, int step) {
  double cross = 0.0, head = 0.0, tail = 0.0;
  for (int i = 0; i < window; i += step) {
    cross += double{a[i]} * a[i + lag];
    head += double{a[i]} * a[i];
    tail += double{a[i + lag]} * a[i + lag];
  }
  return head > 0.0 && tail > 0.0 ? cross / std::sqrt(head * tail) : 0.0;
}

// The period (samples) around each hop, or 0 where the frame is not voiced: searched on
// every `step`th sample and lag, then to the sample.
std::vector<int> PeriodsOf(const std::vector<float>& x, int rate) {
  const int hop = std::max(1, static_cast<int>(rate * kHopMs / 1000.0));
  const int window = static_cast<int>(rate * kWindowMs / 1000.0);
  const int shortest = static_cast<int>(rate / kHighestHz);
  const int longest = static_cast<int>(rate / kLowestHz);
  const int step = std::max(1, rate / 11025);
  std::vector<int> periods;
  for (std::size_t start = 0; start < x.size(); start += static_cast<std::size_t>(hop)) {
    if (start + static_cast<std::size_t>(window + longest + step) > x.size()) {
      periods.push_back(0);
      continue;
    }
    const float* a = x.data() + start;
    std::vector<double> alike(static_cast<std::size_t>(longest + step + 1), 0.0);
    double best = 0.0;
    for (int lag = shortest; lag <= longest + step; lag += step) {
      alike[static_cast<std::size_t>(lag)] = Alike(a, window, lag, step);
      best = std::max(best, alike[static_cast<std::size_t>(lag)]);
    }
    int period = 0;
    if (best >= kVoicedAlike) {
      // The shortest lag nearly as alike as the best, at a local peak: not a multiple.
      for (int lag = shortest + step; lag <= longest; lag += step) {
        const double v = alike[static_cast<std::size_t>(lag)];
        if (v >= 0.9 * best && v >= alike[static_cast<std::size_t>(lag - step)] &&
            v >= alike[static_cast<std::size_t>(lag + step)]) {
          period = lag;
          break;
        }
      }
    }
    if (period > 0) {
      int fine = period;
      double fine_best = -1.0;
      for (int lag = std::max(shortest, period - step); lag <= period + step; ++lag) {
        const double v = Alike(a, window, lag, 1);
        if (v > fine_best) {
          fine_best = v;
          fine = lag;
        }
      }
      period = fine;
    }
    periods.push_back(period);
  }
  return periods;
}

// The grains of `x` (two periods each, a period apart where voiced) laid `factor` times as
// close: the same timing, a pitch `factor` times as high.
std::vector<float> OverlapAdded(const std::vector<float>& x, const std::vector<int>& periods,
                                int rate, double factor) {
  const double hop = rate * kHopMs / 1000.0;
  const int unvoiced = std::max(1, rate / 200);
  const auto period_at = [&](double t) {
    const auto i = static_cast<std::size_t>(std::clamp(t / hop, 0.0, double(periods.size() - 1)));
    return periods.empty() ? 0 : periods[i];
  };
  // Analysis marks: where voiced, one a period on from the last where the waveform looks
  // most like it there (the first on its period's highest sample), so that every grain
  // holds its period at the same phase; every 5 ms where not voiced.
  std::vector<double> marks;
  bool last_voiced = false;
  double last = 0.0;
  for (double t = 0.0; t < static_cast<double>(x.size());) {
    const int p = period_at(t);
    if (p == 0) {
      marks.push_back(t);
      last_voiced = false;
      t += unvoiced;
      continue;
    }
    std::size_t peak = 0;
    if (last_voiced) {
      const auto before = static_cast<std::ptrdiff_t>(last);
      const auto half = static_cast<std::ptrdiff_t>(p / 2);
      double best = -1e300;
      const auto lo = static_cast<std::ptrdiff_t>(last + 0.8 * p);
      const auto hi = static_cast<std::ptrdiff_t>(last + 1.2 * p);
      const auto n = static_cast<std::ptrdiff_t>(x.size());
      if (hi + half >= n || before - half < 0) {  // too near either end to compare
        marks.push_back(t);
        last_voiced = false;
        t += unvoiced;
        continue;
      }
      // Where the next period is silent, every score is the same: the mark still moves on.
      peak = static_cast<std::size_t>(lo);
      for (std::ptrdiff_t c = lo; c <= hi; ++c) {
        double cross = 0.0, energy = 0.0;
        for (std::ptrdiff_t i = -half; i <= half; ++i) {
          cross +=
              double{x[static_cast<std::size_t>(before + i)]} * x[static_cast<std::size_t>(c + i)];
          energy += double{x[static_cast<std::size_t>(c + i)]} * x[static_cast<std::size_t>(c + i)];
        }
        const double score = energy > 0.0 ? cross / std::sqrt(energy) : -1e300;
        if (score > best) {
          best = score;
          peak = static_cast<std::size_t>(c);
        }
      }
    } else {
      auto lo = static_cast<std::size_t>(t);
      const auto hi = std::min(x.size(), static_cast<std::size_t>(t + p));
      if (lo >= hi) break;
      peak = lo;
      for (; lo < hi; ++lo) {
        if (std::abs(x[lo]) > std::abs(x[peak])) peak = lo;
      }
    }
    marks.push_back(static_cast<double>(peak));
    last = static_cast<double>(peak);
    last_voiced = true;
    t = last + p;
  }
  std::vector<double> out(x.size(), 0.0), weight(x.size(), 0.0);
  // Each output grain is the two analysis grains around its place, mixed by how near each
  // lies: taking the nearest alone would use each grain twice in turn at twice the pitch,
  // and that turn is heard as a pitch an octave down.
  std::size_t before = 0;
  for (double s = 0.0; s < static_cast<double>(x.size());) {
    while (before + 1 < marks.size() && marks[before + 1] <= s) ++before;
    const std::size_t after = std::min(before + 1, marks.size() - 1);
    const double span = marks[after] - marks[before];
    const double part = span > 0.0 ? std::clamp((s - marks[before]) / span, 0.0, 1.0) : 0.0;
    int step = unvoiced;
    for (const auto& [index, share] : {std::pair{before, 1.0 - part}, std::pair{after, part}}) {
      if (share <= 0.0) continue;
      const double mark = marks[index];
      const int p = period_at(mark);
      const int half = p > 0 ? p : unvoiced;
      if (index == before) step = half;
      // A grain of two periods, Hann-windowed, moved from its mark to s.
      for (int i = -half; i < half; ++i) {
        const auto from = static_cast<std::ptrdiff_t>(std::lround(mark)) + i;
        const auto to = static_cast<std::ptrdiff_t>(std::lround(s)) + i;
        if (from < 0 || to < 0 || from >= static_cast<std::ptrdiff_t>(x.size()) ||
            to >= static_cast<std::ptrdiff_t>(x.size())) {
          continue;
        }
        const double w = share * (0.5 + 0.5 * std::cos(std::numbers::pi * i / half));
        out[static_cast<std::size_t>(to)] += w * x[static_cast<std::size_t>(from)];
        weight[static_cast<std::size_t>(to)] += w;
      }
    }
    s += period_at(marks[before]) > 0 ? step / factor : unvoiced;
  }
  std::vector<float> result(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    result[i] = weight[i] > 1e-3 ? static_cast<float>(out[i] / std::max(weight[i], 1.0)) : 0.0f;
  }
  return result;
}

bool WriteWave(const std::filesystem::path& path, const std::vector<float>& x, int rate) {
  test::WaveLayout layout;
  layout.sample_rate = static_cast<std::uint32_t>(rate);
  const std::string bytes = test::WaveFile(layout, x);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

// Linear prediction, refitted every hop: the vocal tract's filter, so that the voice's
// source alone is moved and its formants stay where they were.
constexpr double kPredictionWindowMs = 30.0;

std::vector<std::vector<double>> Predictors(const std::vector<float>& x, int rate) {
  const int order = 4 + rate / 1000;
  const auto hop = static_cast<std::size_t>(std::max(1, static_cast<int>(rate * kHopMs / 1000.0)));
  const auto window = static_cast<std::size_t>(rate * kPredictionWindowMs / 1000.0);
  std::vector<std::vector<double>> all;
  std::vector<double> frame(window);
  for (std::size_t centre = 0; centre < x.size() + hop; centre += hop) {
    for (std::size_t i = 0; i < window; ++i) {
      const auto at =
          static_cast<std::ptrdiff_t>(centre + i) - static_cast<std::ptrdiff_t>(window / 2);
      const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (i + 0.5) / window);
      frame[i] = at >= 0 && at < static_cast<std::ptrdiff_t>(x.size())
                     ? w * x[static_cast<std::size_t>(at)]
                     : 0.0;
    }
    std::vector<double> r(static_cast<std::size_t>(order + 1), 0.0);
    for (int k = 0; k <= order; ++k) {
      for (std::size_t i = static_cast<std::size_t>(k); i < window; ++i) {
        r[k] += frame[i] * frame[i - k];
      }
    }
    r[0] = r[0] * 1.0001 + 1e-12;  // a little white noise keeps the filter stable
    // Levinson-Durbin: a[0] = 1, prediction error e[n] = sum a[k] x[n - k].
    std::vector<double> a(static_cast<std::size_t>(order + 1), 0.0), previous;
    a[0] = 1.0;
    double error = r[0];
    for (int m = 1; m <= order; ++m) {
      double acc = r[m];
      for (int k = 1; k < m; ++k) acc += a[k] * r[m - k];
      const double reflection = -acc / error;
      previous = a;
      for (int k = 1; k < m; ++k) a[k] = previous[k] + reflection * previous[m - k];
      a[m] = reflection;
      error *= 1.0 - reflection * reflection;
    }
    all.push_back(std::move(a));
  }
  return all;
}

std::vector<float> Residual(const std::vector<float>& x, const std::vector<std::vector<double>>& a,
                            std::size_t hop) {
  std::vector<float> e(x.size());
  for (std::size_t n = 0; n < x.size(); ++n) {
    const std::vector<double>& filter = a[std::min(a.size() - 1, (n + hop / 2) / hop)];
    double sum = x[n];
    for (std::size_t k = 1; k < filter.size() && k <= n; ++k) sum += filter[k] * x[n - k];
    e[n] = static_cast<float>(sum);
  }
  return e;
}

std::vector<float> Resynthesised(const std::vector<float>& e,
                                 const std::vector<std::vector<double>>& a, std::size_t hop) {
  std::vector<double> y(e.size(), 0.0);
  for (std::size_t n = 0; n < e.size(); ++n) {
    const std::vector<double>& filter = a[std::min(a.size() - 1, (n + hop / 2) / hop)];
    double sum = e[n];
    for (std::size_t k = 1; k < filter.size() && k <= n; ++k) sum -= filter[k] * y[n - k];
    y[n] = sum;
  }
  return std::vector<float>(y.begin(), y.end());
}

std::vector<float> Shifted(const std::vector<float>& x, int rate, double factor) {
  const auto hop = static_cast<std::size_t>(std::max(1, static_cast<int>(rate * kHopMs / 1000.0)));
  const std::vector<std::vector<double>> filters = Predictors(x, rate);
  const std::vector<float> source = Residual(x, filters, hop);
  std::vector<float> y =
      Resynthesised(OverlapAdded(source, PeriodsOf(x, rate), rate, factor), filters, hop);
  // As loud as it was, 20 ms by 20 ms: grains laid closer may weaken a harmonic where
  // their phases disagree, which no singer's pitch does.
  const auto block = static_cast<std::size_t>(rate / 50);
  std::vector<double> gains;
  for (std::size_t start = 0; start < x.size(); start += block) {
    double in = 1e-12, out = 1e-12;
    for (std::size_t i = start; i < std::min(x.size(), start + block); ++i) {
      in += double{x[i]} * x[i];
      out += double{y[i]} * y[i];
    }
    gains.push_back(std::clamp(std::sqrt(in / out), 0.1, 10.0));
  }
  for (std::size_t i = 0; i < y.size(); ++i) {
    // Between the blocks' middles the gain goes linearly.
    const double at = (static_cast<double>(i) + 0.5) / block - 0.5;
    const auto lo =
        static_cast<std::size_t>(std::clamp(std::floor(at), 0.0, double(gains.size() - 1)));
    const std::size_t hi = std::min(gains.size() - 1, lo + 1);
    const double t = std::clamp(at - lo, 0.0, 1.0);
    y[i] = static_cast<float>(y[i] * (gains[lo] * (1.0 - t) + gains[hi] * t));
  }
  return y;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pitch_shift FACTOR COPY_FOLDER\n");
    return 2;
  }
  const double factor = std::atof(argv[1]);
  if (!(factor > 0.25 && factor < 4.0)) {
    std::fprintf(stderr, "FACTOR is between 0.25 and 4\n");
    return 2;
  }
  int failed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(argv[2])) {
    const std::filesystem::path path = entry.path();
    if (path.extension() != ".wav") continue;
    renzoku::Recording recording;
    try {
      recording = renzoku::ReadWaveFile(path.u16string());
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "%s: %s\n", path.string().c_str(), failure.what());
      ++failed;
      continue;
    }
    if (!WriteWave(path, Shifted(recording.samples, recording.sample_rate, factor),
                   recording.sample_rate)) {
      std::fprintf(stderr, "%s: could not be written\n", path.string().c_str());
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
