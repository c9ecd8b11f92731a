/*
 * Gathers one place per syllable, then sets a confidence floor from all those added so far and
 * counts the places it or their own mark makes doubtful.
 */
#include "listening/bank_doubt.h"

#include <algorithm>
#include <limits>

namespace renzoku {

void BankDoubt::Add(const std::optional<HeardSyllable>& heard) {
  places_.push_back({heard ? heard->confidence : 0.0, !heard || heard->doubtful});
}

double BankDoubt::Floor() const {
  // Rounds down: 9 places give 0, so no floor, and 25 give 2.
  const auto least_sure =
      static_cast<std::size_t>(kLeastSureShare * static_cast<double>(places_.size()));
  if (least_sure == 0) return -std::numeric_limits<double>::infinity();
  std::vector<double> confidences;
  confidences.reserve(places_.size());
  for (const Place& place : places_) confidences.push_back(place.confidence);
  const auto last = confidences.begin() + static_cast<std::ptrdiff_t>(least_sure - 1);
  // Partly reorders the copied confidences, just enough to put the wanted one at `last`.
  std::nth_element(confidences.begin(), last, confidences.end());
  return *last;
}

std::size_t BankDoubt::DoubtfulCount() const {
  const double floor = Floor();
  // Ties at the floor count too, so this can exceed the share.
  return static_cast<std::size_t>(
      std::count_if(places_.begin(), places_.end(),
                    [&](const Place& p) { return p.marked || p.confidence <= floor; }));
}

}  // namespace renzoku
