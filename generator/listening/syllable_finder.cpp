#include "syllable_finder.h"

namespace renzoku {

std::vector<HeardSyllable> FindSyllables(const Recording&,
                                         std::span<const ExpectedSyllable> expected, double) {
  std::vector<HeardSyllable> heard;
  for (const auto& syllable : expected)
    heard.push_back({syllable.grid_ms, syllable.grid_ms, false});
  return heard;
}

}  // namespace renzoku
