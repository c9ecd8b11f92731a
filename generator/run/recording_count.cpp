/*
 * Counts the lines that contain the unconfigured marker by reading to the end; a line holding it
 * twice still counts once.
 */
#include "run/recording_count.h"

#include "run/alias_run.h"
#include "text/text_input.h"

namespace renzoku {

std::size_t CountRecordings(const std::u16string& configuration_path) {
  TextInput configuration(configuration_path);
  std::size_t count = 0;
  std::u16string line;
  while (configuration.lines().Next(line)) {
    if (line.find(kUnconfiguredMarker) != std::u16string::npos) ++count;
  }
  return count;
}

}  // namespace renzoku
