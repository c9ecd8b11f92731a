// Which candidate the tempo follower takes for each syllable, on candidates set by hand: a
// line of four syllables a beat of 340 ms apart, its second a ん.

#include "listening/tempo_follower.h"

#include <gtest/gtest.h>

#include <vector>

namespace renzoku {
namespace {

constexpr double kBeat = 340.0;

struct LateCase {
  const char* name;
  std::vector<OnsetCandidate> n_candidates;  // the ん's; its neighbours' lie on the beat
  std::vector<OnsetCandidate> after_n;       // the syllable after it, where it matters
  double expected_n_ms;
  double expected_after_ms;
};

std::vector<FollowedSyllable> Followed(const LateCase& c, const std::vector<bool>& sung_late) {
  const std::vector<std::vector<OnsetCandidate>> candidates{
      {{1000.0, 0.9}},
      c.n_candidates,
      c.after_n.empty() ? std::vector<OnsetCandidate>{{1680.0, 0.9}} : c.after_n,
      {{2020.0, 0.9}}};
  const std::vector<double> grid{1000.0, 1340.0, 1680.0, 2020.0};
  return FollowTempo(candidates, grid, kBeat, std::nullopt, sung_late);
}

// A ん sung late, the vowel before it held on: its strong closure 80 ms after the beat is
// taken over a faint change on the beat, and never lets the syllable after it come early.
TEST(TempoFollower, ANMayBeSungLateWithItsNeighboursOnTheBeat) {
  const LateCase cases[] = {
      {"a strong closure late, a faint change on the beat",
       {{1340.0, 0.2}, {1420.0, 0.9}},
       {},
       1420.0,
       1680.0},
      {"a strong closure on the beat", {{1340.0, 0.9}, {1420.0, 0.5}}, {}, 1340.0, 1680.0},
      {"early is no freer than before", {{1260.0, 0.9}, {1340.0, 0.3}}, {}, 1340.0, 1680.0},
      {"the syllable after keeps its beat",
       {{1340.0, 0.2}, {1420.0, 0.9}},
       {{1600.0, 0.9}, {1680.0, 0.9}},
       1420.0,
       1680.0},
  };
  const std::vector<bool> n_late{false, true, false, false};
  for (const LateCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<FollowedSyllable> followed = Followed(c, n_late);
    ASSERT_EQ(followed.size(), 4u);
    EXPECT_TRUE(followed[1].heard);
    EXPECT_DOUBLE_EQ(followed[1].ms, c.expected_n_ms);
    EXPECT_DOUBLE_EQ(followed[2].ms, c.expected_after_ms);
    EXPECT_DOUBLE_EQ(followed[0].ms, 1000.0);
    EXPECT_DOUBLE_EQ(followed[3].ms, 2020.0);
  }
}

TEST(TempoFollower, OnlyASyllableMarkedSoIsHeardLate) {
  const LateCase late{"", {{1340.0, 0.2}, {1420.0, 0.9}}, {}, 0.0, 0.0};
  EXPECT_DOUBLE_EQ(Followed(late, {}).at(1).ms, 1340.0);
  EXPECT_DOUBLE_EQ(Followed(late, {false, false, false, false}).at(1).ms, 1340.0);
}

}  // namespace
}  // namespace renzoku
