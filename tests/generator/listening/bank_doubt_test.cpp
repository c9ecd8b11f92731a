// A bank's least sure tenth is doubtful, whatever each place's own mark says.

#include "listening/bank_doubt.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace renzoku {
namespace {

// A place heard with this confidence, doubtful on its own below kDoubtfulBelow, as the
// finder marks it; nothing for a syllable not heard.
std::optional<HeardSyllable> Place(std::optional<double> confidence) {
  if (!confidence) return std::nullopt;
  HeardSyllable heard{.note_start_ms = 1000, .consonant_start_ms = 950, .clear = true};
  heard.confidence = *confidence;
  heard.doubtful = *confidence < kDoubtfulBelow;
  return heard;
}

// `count` sure places, from 0.99 down by 0.001.
std::vector<std::optional<double>> Sure(int count) {
  std::vector<std::optional<double>> places;
  for (int i = 0; i < count; ++i) places.push_back(0.99 - 0.001 * i);
  return places;
}

std::vector<std::optional<double>> With(std::vector<std::optional<double>> places,
                                        std::vector<std::optional<double>> more) {
  places.insert(places.end(), more.begin(), more.end());
  return places;
}

TEST(BankDoubt, ItsLeastSureTenthIsDoubtful) {
  const struct {
    const char* what;
    std::vector<std::optional<double>> places;
    std::size_t doubtful;
  } cases[] = {
      {"nothing added", {}, 0},
      {"nine sure places: too few to have a tenth", Sure(9), 0},
      {"ten sure places: the least sure of them", Sure(10), 1},
      {"twenty-nine: two", Sure(29), 2},
      {"thirty: three", Sure(30), 3},
      {"marked on their own beyond the tenth: each counted once", With(Sure(8), {0.5, 0.2, 0.9}),
       3},
      {"one marked on its own within a tenth of twenty: it is the tenth's first",
       With(Sure(19), {0.5}), 2},
      {"a syllable not heard is the least sure of all", With(Sure(19), {std::nullopt}), 2},
      {"places as sure as the tenth's last are doubtful with it", With(Sure(18), {0.98, 0.98}), 2},
      {"ties at the tenth's last: all of them", std::vector<std::optional<double>>(10, 0.99), 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BankDoubt bank;
    for (const auto& place : c.places) bank.Add(Place(place));
    EXPECT_EQ(bank.DoubtfulCount(), c.doubtful);
  }
}

TEST(BankDoubt, TheFloorIsTheConfidenceOfTheTenthsLastPlace) {
  BankDoubt bank;
  for (const double confidence :
       {0.999, 0.97,   0.995,  0.98,   0.991,  0.992,  0.993,  0.994,  0.996,  0.997,
        0.998, 0.9985, 0.9986, 0.9987, 0.9988, 0.9989, 0.9991, 0.9992, 0.9993, 0.9994}) {
    bank.Add(Place(confidence));
  }
  // Twenty places: the two least sure, 0.97 (marked on its own) and 0.98.
  EXPECT_DOUBLE_EQ(bank.Floor(), 0.98);
}

}  // namespace
}  // namespace renzoku
