#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "listening/recording_report.h"
#include "listening/syllable_finder.h"

namespace renzoku {

// Where the syllables of one recording are sung: the seam between writing aliases and
// listening. The run asks it once for each recording it sets up.
class SyllableLocator {
 public:
  virtual ~SyllableLocator() = default;
  // Gives one HeardSyllable per expected syllable, or none when the recording could not be
  // listened to; fills the report's audio, problem and recording. Never throws for a bad
  // recording.
  virtual std::vector<HeardSyllable> Locate(std::u16string_view name,
                                            std::span<const ExpectedSyllable> expected,
                                            double beat_ms, RecordingReport& report) = 0;
};

}  // namespace renzoku
