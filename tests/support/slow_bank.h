#pragma once

#include <filesystem>
#include <string>

namespace renzoku::test {

// A bank that takes a listening run a minute or so: one recording of six seconds, "_あかあか.wav",
// named by 3000 lines not set up yet, the worked example's table, and the result of an earlier run.
// The window's tests start a run over it and look at the window while the run goes on.
inline constexpr int kSlowBankRecordings = 3000;
inline const std::string kEarlierResult = "an earlier result\r\n";
void WriteSlowBank(const std::filesystem::path& folder);

}  // namespace renzoku::test
