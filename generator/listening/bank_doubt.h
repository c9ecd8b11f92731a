#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "listening/syllable_finder.h"

namespace renzoku {

// However sure each place looks on its own, this share of a bank's aliases, the least sure,
// is doubtful. The confidence is fitted on the development banks' voices; a voice unlike
// theirs (sung higher, in another room) can make its misses look as sure as its right places,
// so that fewer are marked just where more are wrong. Its least sure tenth is still worth a
// maker's ear.
inline constexpr double kLeastSureShare = 0.10;

// The doubtful marks of one bank (one configuration file): each syllable's place is added as
// the run hears it; once all are in, Floor() gives the confidence at or under which a place
// is doubtful whatever its own mark says.
class BankDoubt {
 public:
  // A syllable's alias, and where it was heard (nothing when it was not heard at all).
  void Add(const std::optional<HeardSyllable>& heard);

  // The confidence of the least sure kLeastSureShare of the places added (of the last of
  // them); below every confidence when the bank is too small to have such a share. A place
  // is doubtful when it is marked on its own, not heard, or no surer than this.
  double Floor() const;

  // How many of the places added are doubtful.
  std::size_t DoubtfulCount() const;

 private:
  struct Place {
    double confidence;  // 0 for a syllable not heard
    bool marked;        // doubtful on its own
  };
  std::vector<Place> places_;
};

}  // namespace renzoku
