#pragma once

// What the user chose for a run: the typed values and the options. The run and the review
// page both read them, so they live below both.

#include <string>

#include "aliases/alias_naming.h"

namespace renzoku {

// The six parameters typed by the user, exactly as typed: two integer texts and four texts
// copied into every alias line.
struct AliasParameters {
  std::u16string start_offset;
  std::u16string offset_increment;
  std::u16string consonant;
  std::u16string cutoff;
  std::u16string preutterance;
  std::u16string overlap;
};

// Everything a run may do beyond the six parameters. The defaults give renzoku's own
// result, byte for byte, and write nothing else.
struct RunOptions {
  AliasOptions naming = {};
  // Listen to each recording (NAME.wav beside the configuration) and move each alias so
  // that its note start (offset + preutterance) lies on its syllable as sung.
  bool listen = false;
  // Write the review page beside the result (ReviewPath). It listens too, to find the
  // aliases that miss their syllable, but moves no alias unless `listen` is set.
  bool review = false;
  // Write a report of every alias line written to this path (JSON Lines, AliasReport),
  // whole or not at all; empty for none. It listens too, like the review page.
  std::u16string report_path = {};

  bool operator==(const RunOptions&) const = default;
};

}  // namespace renzoku
