#include "listening/humming_room.h"

#include <algorithm>
#include <vector>

namespace renzoku {
namespace {

// A hum has no formants: its formant band lies this far under its low band (chosen with
// kSungOverHumDb on its copies with hum: 5 to 12 dB kept them at 97.1-97.3% within 30 ms; 0,
// periodicity alone, took milk-a3's quietest frames, its murmurs, for a hum).
constexpr float kHumFormantsUnderDb = 10.0f;
// The room is periodic when its frames are, by the median, as periodic as singing is.
constexpr float kPeriodic = 0.45f;
// A voice stands out of the hum this far above the room's level: 3, 6 and 10 dB did alike
// on the odd halves of the hum copies (above); 0 put a nasal out of silence early again.
constexpr float kVoiceOverHumDb = 6.0f;

float Percentile(std::vector<float> values, std::size_t percent) {
  const std::size_t at = (values.size() * percent) / 100;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

}  // namespace

std::optional<float> HummingRoomDb(const SoundFeatures& features) {
  if (features.size() == 0) return std::nullopt;
  const float loud = Percentile(features.level, 95);
  const float room = Percentile(features.level, 10);
  // A take cut tight around its singing has no room: its quietest tenth is its own murmurs
  // and voiced consonants, nearly as loud as its vowels.
  if (room + kSungOverHumDb >= loud) return std::nullopt;
  std::vector<float> room_hum;
  for (std::size_t f = 0; f < features.size(); ++f) {
    if (features.level[f] > room) continue;
    const bool formantless = features.mid[f] <= features.low[f] - kHumFormantsUnderDb;
    room_hum.push_back(formantless ? features.voicing[f] : 0.0f);
  }
  if (Percentile(room_hum, 50) < kPeriodic) return std::nullopt;
  return room;
}

SoundFeatures WithoutTheHum(SoundFeatures features) {
  const std::optional<float> room = HummingRoomDb(features);
  if (!room) return features;
  for (std::size_t f = 0; f < features.size(); ++f) {
    if (features.level[f] < *room + kVoiceOverHumDb) features.voicing[f] = 0.0f;
  }
  return features;
}

}  // namespace renzoku
