#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "listening/recording.h"
#include "listening/recording_report.h"
#include "listening/syllable_finder.h"
#include "listening/syllable_locator.h"

namespace renzoku {

// Listens to the recordings of one configuration file, one at a time: only the recording
// of the line being expanded is held in memory.
class RecordingListener final : public SyllableLocator {
 public:
  // `configuration_path` is the oto file; its recordings are named relative to its folder.
  explicit RecordingListener(const std::u16string& configuration_path);

  // Reads the recording `name` (as the line spells it) and finds its syllables.
  std::vector<HeardSyllable> Locate(std::u16string_view name,
                                    std::span<const ExpectedSyllable> expected, double beat_ms,
                                    RecordingReport& report) override;

 private:
  std::u16string folder_;
  Recording recording_;  // as recorded, for the review page
  Recording steadied_;   // as heard
};

// The path of a recording named in a configuration line, relative to the configuration's
// folder as UTAU resolves it ("\" and "/" both separate folders). Empty for a name that
// would reach outside that folder (an absolute path, a drive, or a ".." part).
std::u16string RecordingPath(std::u16string_view folder, std::u16string_view name);

}  // namespace renzoku
