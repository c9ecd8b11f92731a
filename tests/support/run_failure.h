#pragma once

#include <string>

#include "failure.h"
#include "run/alias_run.h"
#include "worked_example.h"

namespace renzoku::test {

// The two ways a run is made: the window keeps the lines and then writes them, renzoku-cli
// streams them into the result file.
enum class RunWay { KeepLines, Streamed };

inline std::string PrintToString(RunWay way) {
  return way == RunWay::KeepLines ? "KeepLines" : "Streamed";
}

// Runs on `configuration` and gives the failure's message, or "" when the run succeeds.
inline std::u16string RunFailure(const std::u16string& configuration, RunWay way = RunWay::Streamed,
                                 const AliasParameters& parameters = kExampleParameters,
                                 const std::u16string& table = u"tableroma.txt") {
  try {
    if (way == RunWay::KeepLines) {
      OutputList output;
      RunAliasGeneration(configuration, parameters, table, output);
    } else {
      RunAliasGeneration(configuration, parameters, table);
    }
  } catch (const Failure& failure) {
    return failure.message();
  }
  return u"";
}

}  // namespace renzoku::test
