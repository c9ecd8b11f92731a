#pragma once

#include <cstddef>
#include <string>

namespace renzoku {

// How many recordings a run of this configuration file sets up: its lines that are not set
// up yet, each of which the run reports once as done. Reads the file in full; throws
// renzoku::Failure as a run does when it cannot.
std::size_t CountRecordings(const std::u16string& configuration_path);

}  // namespace renzoku
