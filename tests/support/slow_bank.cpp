/*
 * Fills an existing folder with a synthesised recording, an oto.ini that names it over and over, a
 * table and an earlier result.
 */
#include "slow_bank.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "test_files.h"
#include "wave_writer.h"
#include "worked_example.h"

namespace renzoku::test {

void WriteSlowBank(const std::filesystem::path& folder) {
  // A hum that swells twice a second: something to listen to, if little to find.
  constexpr int kRate = 44100;
  std::vector<float> samples(6 * kRate);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Runs from 0 to 1 and back every half second: 0 at t = 0, 1 at t = 0.25.
    const double swell = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * t * 2);
    samples[i] = static_cast<float>(0.4 * swell * std::sin(2 * std::numbers::pi * 196 * t));
  }
  WriteBytes(folder / u8"_あかあか.wav", WaveFile({}, samples));
  std::string lines;
  // Each line names the same file, so the entries grow while the audio stays six seconds.
  for (int i = 0; i < kSlowBankRecordings; ++i) lines += Cp932("_あかあか.wav=,,,,,\r\n");
  WriteBytes(folder / "oto.ini", lines);
  WriteBytes(folder / "tableroma.txt", kExampleTable);
  WriteBytes(folder / "oto.iniedit", kEarlierResult);
}

}  // namespace renzoku::test
