#include "listening/tempo_follower.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace renzoku {
namespace {

// How far from its beat a syllable is still looked for, in beats: half a beat for a start
// offset typed that far off, and a little more for each syllable after the first, for a
// tempo a few per cent off.
constexpr double kReachBeats = 0.8;
constexpr double kReachGrowthBeats = 0.04;
// How freely the singer may leave the beat from one syllable to the next, in beats: 70 ms
// at 120 BPM. Tried from 0.08 to 0.24 on the development bank: tighter, a faint candidate
// on the beat beats the true one a little off it (a syllable after ん comes late); looser,
// a neighbour's boundary is taken. 0.14 to 0.18 did best.
constexpr double kLooseness = 0.14;
// The most that leaving the beat can cost: beyond it, a syllable far off its beat costs no
// more, so that it cannot drag its neighbours to it.
// Tried 2, 2.5, 3, 3.5 and 4 on the odd half once every kind was placed as now: 96.4%,
// 96.4%, 96.4%, 96.3% and 96.3% within 30 ms; 3 keeps a held syllable's ん (sung late after
// a long first syllable) on its strong candidate instead of passing it over (ん odd half
// 92.6% -> 93.8%, even 95.0% -> 96.2%; all three banks 96.9% -> 97.0%).
constexpr double kMostOffBeat = 3.0;
// What passing over a syllable costs: more than a poor candidate on the beat, less than a
// wrong one far off it.
constexpr double kSkip = 2.5;
// Candidates fainter than this are no candidates: a syllable is better passed over, and put
// where its neighbours' tempo puts it, than put on a moment that says nothing.
constexpr double kFaintest = 0.15;
// A sure candidate costs nothing, a doubtful one up to this.
constexpr double kDoubt = 2.0;
// How long the last vowel is held, in beats, from its note start to where it fades: the
// median on both development banks (0.93 and 0.96; 80% of recordings within 0.8 to 1.1;
// measured with the fade at 12 dB, and the heard places did not move with it at 9 dB).
constexpr double kHeldBeats = 0.95;
// Around a frame set by the singing, a syllable is looked for this far (in beats) from it.
constexpr double kAnchoredReachBeats = 0.4;
// The beat the span gives is believed only this near the typed one; beyond, the span
// itself is doubtful (a voiced noise after the last vowel).
constexpr double kFewestHinted = 0.5;
constexpr double kMostHinted = 2.0;
// How much better the typed beat must fit than the span's to be taken instead: the span is
// the surer, so the typed beat must win by more than a skipped syllable.
constexpr double kPreferSpan = 3.0;
// The longest jump over syllables without a candidate.
constexpr std::size_t kLongestJump = 3;
// Two syllables are never heard closer than this, in beats per syllable between them.
constexpr double kClosestBeats = 0.35;

struct Node {
  double ms;
  double cost_here;  // the candidate's own
  double strength;
  double best = std::numeric_limits<double>::infinity();
  std::ptrdiff_t from_syllable = -1;
  std::size_t from_node = 0;
  std::ptrdiff_t via_node = -1;  // the late syllable between, when reached over one
};

double OffBeatCost(double gap_ms, std::size_t beats, double beat_ms) {
  const double off = (gap_ms - static_cast<double>(beats) * beat_ms) / (kLooseness * beat_ms);
  return std::min(off * off, kMostOffBeat);
}

// A ん may be sung late, the vowel before it held on and the syllable after it still on the
// beat (tsukiyama-tomo-a3's にゃん, どん, ヴぉん: 80 ms after the beat, with a strong closure
// there and a faint change on the beat). Such a ん is also followed as one between its
// neighbours, who keep two beats between them: from the syllable before, the ん may come
// later as freely as this many times the beat's looseness, but no earlier. Hearing it so is
// a second guess, which costs a little more, so that only a clearly late ん is taken so.
// Tried on the odd half with 2, 2.5, 3, 4 times and costs of 0.5, 0.75, 1, 1.25, 1.5: the
// ん within 30 ms went from 95.1% to 97.5% with 2.5-4 and 0.75 (3 and 4 with 1 too), to
// 96.3% with more; with no extra cost the syllables beside it moved (an after-silence and
// a nasal off by 40 ms on the even half). The even half, 96.2% -> 100% with 3 and 1, and
// nothing else moved on either half.
constexpr double kLateLooseness = 3.0;
constexpr double kLateGuess = 1.0;

double LateCost(double gap_ms, double beat_ms) {
  double off = (gap_ms - beat_ms) / (kLooseness * beat_ms);
  if (off > 0.0) off /= kLateLooseness;
  return std::min(off * off, kMostOffBeat);
}

std::vector<FollowedSyllable> Follow(std::span<const std::vector<OnsetCandidate>> candidates,
                                     std::span<const double> grid_ms, double beat_ms,
                                     double shift_ms, double reach_beats, double* cost,
                                     const std::vector<bool>& sung_late) {
  const std::size_t n = grid_ms.size();
  std::vector<std::vector<Node>> nodes(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double centre = grid_ms[i] + shift_ms;
    const double reach = (reach_beats + kReachGrowthBeats * static_cast<double>(i)) * beat_ms;
    for (const OnsetCandidate& c : candidates[i]) {
      if (std::abs(c.ms - centre) > reach || c.strength < kFaintest) continue;
      nodes[i].push_back({c.ms, kDoubt * (1.0 - c.strength), c.strength});
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (Node& node : nodes[i]) {
      // Starting here passes over every syllable before.
      node.best = kSkip * static_cast<double>(i) + node.cost_here;
      for (std::size_t back = 1; back <= kLongestJump && back <= i; ++back) {
        const std::size_t p = i - back;
        for (std::size_t k = 0; k < nodes[p].size(); ++k) {
          const Node& before = nodes[p][k];
          const double gap = node.ms - before.ms;
          if (gap < kClosestBeats * beat_ms * static_cast<double>(back)) continue;
          const double cost = before.best + kSkip * static_cast<double>(back - 1) +
                              OffBeatCost(gap, back, beat_ms) + node.cost_here;
          if (cost < node.best) {
            node.best = cost;
            node.from_syllable = static_cast<std::ptrdiff_t>(p);
            node.from_node = k;
            node.via_node = -1;
          }
        }
      }
      // Over a syllable that may be sung late, from a syllable that keeps the beat to one.
      if (i < 2 || sung_late.size() != n || !sung_late[i - 1] || sung_late[i] || sung_late[i - 2]) {
        continue;
      }
      const std::size_t p = i - 2;
      for (std::size_t k = 0; k < nodes[p].size(); ++k) {
        const Node& before = nodes[p][k];
        const double gap = node.ms - before.ms;
        if (gap < kClosestBeats * beat_ms * 2.0) continue;
        const double base =
            before.best + OffBeatCost(gap, 2, beat_ms) + node.cost_here + kLateGuess;
        if (base >= node.best) continue;
        for (std::size_t m = 0; m < nodes[i - 1].size(); ++m) {
          const Node& late = nodes[i - 1][m];
          if (late.ms - before.ms < kClosestBeats * beat_ms ||
              node.ms - late.ms < kClosestBeats * beat_ms) {
            continue;
          }
          const double through = base + late.cost_here + LateCost(late.ms - before.ms, beat_ms);
          if (through < node.best) {
            node.best = through;
            node.from_syllable = static_cast<std::ptrdiff_t>(p);
            node.from_node = k;
            node.via_node = static_cast<std::ptrdiff_t>(m);
          }
        }
      }
    }
  }
  double best = kSkip * static_cast<double>(n);
  std::ptrdiff_t last = -1;
  std::size_t last_node = 0;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t k = 0; k < nodes[i].size(); ++k) {
      const double cost = nodes[i][k].best + kSkip * static_cast<double>(n - 1 - i);
      if (cost < best) {
        best = cost;
        last = static_cast<std::ptrdiff_t>(i);
        last_node = k;
      }
    }
  }
  if (cost != nullptr) *cost = best;
  std::vector<FollowedSyllable> out(n, {0.0, false});
  for (std::ptrdiff_t i = last; i >= 0;) {
    const Node& node = nodes[i][last_node];
    out[i] = {node.ms, true, node.strength};
    if (node.via_node >= 0) {
      const Node& late = nodes[i - 1][static_cast<std::size_t>(node.via_node)];
      out[i - 1] = {late.ms, true, late.strength};
    }
    last_node = node.from_node;
    i = node.from_syllable;
  }
  // Syllables passed over go where the tempo of their heard neighbours puts them.
  std::ptrdiff_t previous = -1;
  for (std::size_t i = 0; i <= n; ++i) {
    if (i < n && !out[i].heard) continue;
    const auto next = static_cast<std::ptrdiff_t>(i);
    for (std::ptrdiff_t j = previous + 1; j < next; ++j) {
      if (previous >= 0 && next < static_cast<std::ptrdiff_t>(n)) {
        const double part =
            static_cast<double>(j - previous) / static_cast<double>(next - previous);
        out[j].ms = out[previous].ms + part * (out[next].ms - out[previous].ms);
      } else if (previous >= 0) {
        out[j].ms = out[previous].ms + static_cast<double>(j - previous) * beat_ms;
      } else if (next < static_cast<std::ptrdiff_t>(n)) {
        out[j].ms = out[next].ms - static_cast<double>(next - j) * beat_ms;
      } else {
        out[j].ms = grid_ms[j] + shift_ms;
      }
    }
    previous = next;
  }
  return out;
}

// The singer's beat from the syllables heard: the median gap per beat between heard
// neighbours, or the typed beat when too few were heard.
double HeardBeat(const std::vector<FollowedSyllable>& followed, double beat_ms) {
  std::vector<double> gaps;
  std::ptrdiff_t previous = -1;
  for (std::size_t i = 0; i < followed.size(); ++i) {
    if (!followed[i].heard) continue;
    if (previous >= 0) {
      gaps.push_back((followed[i].ms - followed[previous].ms) /
                     static_cast<double>(static_cast<std::ptrdiff_t>(i) - previous));
    }
    previous = static_cast<std::ptrdiff_t>(i);
  }
  if (gaps.size() < 3) return beat_ms;
  std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
  const double heard = gaps[gaps.size() / 2];
  // A singer is not trusted beyond a tenth off the guide.
  return std::clamp(heard, 0.9 * beat_ms, 1.1 * beat_ms);
}

}  // namespace

std::vector<FollowedSyllable> FollowTempo(std::span<const std::vector<OnsetCandidate>> candidates,
                                          std::span<const double> grid_ms, double beat_ms,
                                          const std::optional<SungSpan>& span,
                                          const std::vector<bool>& sung_late) {
  if (grid_ms.empty() || !(beat_ms > 0)) return {};
  std::vector<double> grid(grid_ms.begin(), grid_ms.end());
  std::vector<FollowedSyllable> first;
  if (span) {
    // The singing starts the frame; its beat is the span's, unless the typed one fits the
    // sound better (a voice after the last vowel, a take cut short, make the span lie).
    const auto n = static_cast<double>(grid.size());
    std::vector<double> beats{beat_ms};
    if (grid.size() > 1) {
      const double spanned = (span->until_ms - span->from_ms) / (n - 1.0 + kHeldBeats);
      if (spanned > kFewestHinted * beat_ms && spanned < kMostHinted * beat_ms) {
        beats.insert(beats.begin(), spanned);
      }
    }
    double best = std::numeric_limits<double>::infinity();
    const double typed = beat_ms;
    for (const double beat : beats) {
      for (std::size_t i = 0; i < grid.size(); ++i) {
        grid[i] = span->from_ms + static_cast<double>(i) * beat;
      }
      double cost = 0.0;
      std::vector<FollowedSyllable> path =
          Follow(candidates, grid, beat, 0.0, kAnchoredReachBeats, &cost, sung_late);
      if (cost < best - kPreferSpan * (beat == typed ? 1.0 : 0.0)) {
        best = cost;
        first = std::move(path);
        beat_ms = beat;
      }
    }
  } else {
    first = Follow(candidates, grid, beat_ms, 0.0, kReachBeats, nullptr, sung_late);
  }
  // Once on the frame, then again on the singer's own beat, starting where the first pass
  // heard the first syllable.
  const double beat = HeardBeat(first, beat_ms);
  std::vector<double> regrid(grid_ms.size());
  for (std::size_t i = 0; i < grid_ms.size(); ++i) {
    regrid[i] = first[0].ms + static_cast<double>(i) * beat;
  }
  // Anchored on the singing, the second pass keeps as near the frame as the first, so that
  // a syllable the first passed over cannot shift its neighbours a beat.
  return Follow(candidates, regrid, beat, 0.0, span ? kAnchoredReachBeats : kReachBeats, nullptr,
                sung_late);
}

}  // namespace renzoku
