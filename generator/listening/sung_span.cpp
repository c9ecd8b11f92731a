#include "listening/sung_span.h"

#include <algorithm>
#include <vector>

#include "listening/humming_room.h"

namespace renzoku {
namespace {

// A frame sings when it is this periodic and within kSungBelowLoud dB of the recording's
// loud frames (its 95th percentile of level, so that one click does not set the scale).
constexpr float kSungVoicing = 0.45f;
constexpr float kSungBelowLoud = 30.0f;
// A vowel is held at least this long; a click, a hum's blip or a voiced breath is shorter.
constexpr double kHeldMs = 80.0;
// A beep on each beat of the count-in, a guide's pitch leaking from the singer's headphones,
// is held as long as a vowel and as periodic, and copies with three beeps of 100 ms 20 and
// 30 dB under the voice were heard one to three beats early (2-23% within 30 ms). Such a
// stretch does not open the singing: shorter than kFirstHeldBeats, followed by at least
// kFirstGapBeats with nothing held, and faint, its level (by the median) kFaintUnderLoudDb
// or more under the recording's loud frames. A beep at a beat of 300 ms or slower lasts
// 0.33 beat or less and leaves two thirds of it silent. A first syllable is held 0.57 beat
// at the least on the development banks, but sung high a close vowel after a voiceless
// stop may read periodic for 0.2 beat between gaps of 0.5, so timing alone cannot tell.
// Over the development banks and eight copies sung higher or faster, every such brief
// stretch of singing lay 7.7 dB or less under the loud frames, and the 734 beeps of three
// copies 16.8 dB or more; 12 dB lies between. No label was looked at. Nor can the spectrum
// tell: a beep is a tone with no formants, but the breath a singer takes before the first
// syllable fills the formant band under the last beep as much as a close vowel sung high
// fills it.
constexpr double kFirstHeldBeats = 0.4;
constexpr double kFirstGapBeats = 0.4;
constexpr float kFaintUnderLoudDb = 12.0f;
// Gaps this short inside a vowel (a frame of doubtful periodicity) do not end it.
constexpr double kBridgedMs = 20.0;
// How long after its onset a vowel may take to steady into singing: a vowel out of
// silence starts breathy (the rests of a line like "_あRいRうR").
constexpr double kSteadiedMs = 100.0;
// A vowel has faded where its level falls this far below its own median: where the maker
// of the development bank put 6 of its 8 endings within 30 ms (6 dB: 5, 12 dB: 2, all
// about 30 ms late). Few endings, so a round value between.
constexpr float kFadeDb = 9.0f;
// Makers end a vowel a little before that point, where it has begun to fade: 8 to 12 ms
// before put every ending of the half it was chosen on within 30 ms (0, 5 did too, with
// larger errors; 15 and 20 ms lost one).
constexpr double kEndingBeforeFadeMs = 10.0;

// What sings in one recording, frame by frame.
class Singing {
 public:
  explicit Singing(const SoundFeatures& features) : features_(features) {
    std::vector<float> sorted(features.level);
    const std::size_t at95 = (sorted.size() * 95) / 100;
    std::nth_element(sorted.begin(), sorted.begin() + at95, sorted.end());
    loud_ = sorted[at95];
    if (const std::optional<float> room = HummingRoomDb(features)) least_ = *room + kSungOverHumDb;
    least_ = std::max(least_, loud_ - kSungBelowLoud);
  }

  std::size_t Frames(double ms) const {
    return static_cast<std::size_t>(std::max(0.0, ms) / features_.hop_ms + 0.5);
  }
  bool Sings(std::size_t f) const {
    return features_.voicing[f] >= kSungVoicing && features_.level[f] >= least_;
  }
  // The end (exclusive) of the singing stretch that goes on at frame `f`, short gaps bridged.
  std::size_t EndOfStretch(std::size_t f) const {
    const std::size_t n = features_.size();
    const std::size_t bridged = Frames(kBridgedMs);
    std::size_t end = f;
    for (;;) {
      while (end < n && Sings(end)) ++end;
      std::size_t gap = end;
      while (gap < n && gap - end <= bridged && !Sings(gap)) ++gap;
      if (gap < n && gap - end <= bridged && Sings(gap)) {
        end = gap;
        continue;
      }
      return end;
    }
  }
  // Whether the stretch from `from` to `until` is faint beside the singing.
  bool Faint(std::size_t from, std::size_t until) const {
    std::vector<float> levels(features_.level.begin() + static_cast<std::ptrdiff_t>(from),
                              features_.level.begin() + static_cast<std::ptrdiff_t>(until));
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    return levels[levels.size() / 2] <= loud_ - kFaintUnderLoudDb;
  }
  // Where the stretch from `from` to `until` fades: its last frame within kFadeDb of its
  // median level.
  double Fade(std::size_t from, std::size_t until) const {
    std::vector<float> levels(features_.level.begin() + static_cast<std::ptrdiff_t>(from),
                              features_.level.begin() + static_cast<std::ptrdiff_t>(until));
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    const float faded = levels[levels.size() / 2] - kFadeDb;
    std::size_t end = until;
    while (end > from + 1 && features_.level[end - 1] < faded) --end;
    return features_.TimeMs(end);
  }

 private:
  const SoundFeatures& features_;
  float loud_ = 0.0f;
  // The least level that may sing.
  float least_ = -1e9f;
};

}  // namespace

std::optional<SungSpan> FindSungSpan(const SoundFeatures& features, double beat_ms) {
  const std::size_t n = features.size();
  if (n == 0) return std::nullopt;
  const Singing singing(features);
  const std::size_t held = std::max<std::size_t>(1, singing.Frames(kHeldMs));
  const std::size_t first_held = std::max(held, singing.Frames(kFirstHeldBeats * beat_ms));
  const std::size_t first_gap = singing.Frames(kFirstGapBeats * beat_ms);
  struct Stretch {
    std::size_t from, until;
  };
  std::vector<Stretch> held_stretches;
  for (std::size_t f = 0; f < n;) {
    if (!singing.Sings(f)) {
      ++f;
      continue;
    }
    const std::size_t end = singing.EndOfStretch(f);
    if (end - f >= held) held_stretches.push_back({f, end});
    f = end;
  }
  if (held_stretches.empty()) return std::nullopt;
  std::size_t first = 0;
  const auto is_a_beep = [&](std::size_t i) {
    const Stretch& stretch = held_stretches[i];
    return i + 1 < held_stretches.size() && stretch.until - stretch.from < first_held &&
           held_stretches[i + 1].from - stretch.until >= first_gap &&
           singing.Faint(stretch.from, stretch.until);
  };
  while (is_a_beep(first)) ++first;
  const Stretch& last = held_stretches.back();
  return SungSpan{features.TimeMs(held_stretches[first].from), singing.Fade(last.from, last.until)};
}

std::optional<double> VowelFadeAfter(const SoundFeatures& features, double onset_ms) {
  const std::size_t n = features.size();
  if (n == 0) return std::nullopt;
  const Singing singing(features);
  // The vowel is sung a little after its onset, whatever the consonant's voicing before;
  // out of silence a voice may take a little longer to steady.
  std::size_t from = singing.Frames(onset_ms + kBridgedMs);
  const std::size_t latest = std::min(n, singing.Frames(onset_ms + kSteadiedMs));
  while (from < latest && !singing.Sings(from)) ++from;
  if (from >= latest) return std::nullopt;
  return std::max(onset_ms, singing.Fade(from, singing.EndOfStretch(from)) - kEndingBeforeFadeMs);
}

}  // namespace renzoku
