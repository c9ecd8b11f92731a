#include "listening/onset_candidates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

namespace renzoku {
namespace {

// A track's frames from `from` to `to`, both kept inside it.
std::span<const float> Frames(const std::vector<float>& track, std::ptrdiff_t from,
                              std::ptrdiff_t to) {
  const auto last = static_cast<std::ptrdiff_t>(track.size()) - 1;
  from = std::clamp<std::ptrdiff_t>(from, 0, last);
  to = std::clamp<std::ptrdiff_t>(to, from, last);
  return {track.data() + from, static_cast<std::size_t>(to - from + 1)};
}

float Mean(const std::vector<float>& track, std::ptrdiff_t from, std::ptrdiff_t to) {
  const std::span<const float> frames = Frames(track, from, to);
  float sum = 0.0f;
  for (const float value : frames) sum += value;
  return sum / static_cast<float>(frames.size());
}

float Lowest(const std::vector<float>& track, std::ptrdiff_t from, std::ptrdiff_t to) {
  return std::ranges::min(Frames(track, from, to));
}

float Highest(const std::vector<float>& track, std::ptrdiff_t from, std::ptrdiff_t to) {
  return std::ranges::max(Frames(track, from, to));
}

// The frame nearest `ms`, kept inside a track of `frames` frames.
std::ptrdiff_t FrameNear(const SoundFeatures& features, std::ptrdiff_t frames, double ms) {
  return std::clamp<std::ptrdiff_t>(std::lround(ms / features.hop_ms), 0, frames - 1);
}

// A voice sung so high that its first harmonic lies in the formant band: a close vowel's or
// a y's first formant then rings on it, or under it.
bool FirstHarmonicInFormantBand(const SoundFeatures& features) {
  return features.above_pitch_from_hz > kFormantBandFromHz;
}

// A peak of the vowels' change under this is the wobble of one held vowel (tried at 1, 1.5
// and 2 dB on the odd half).
constexpr float kLeastVowelChangeDb = 1.5f;
// How periodic a stretch must be, on average, to be a vowel: as the singing's own measure.
constexpr float kVoiced = 0.45f;

using Shape = std::array<double, kShapeBands>;

Shape MeanShape(const SoundFeatures& features, std::ptrdiff_t from, std::ptrdiff_t to) {
  Shape sum{};
  const auto n = static_cast<std::ptrdiff_t>(features.shape.size());
  from = std::clamp<std::ptrdiff_t>(from, 0, n - 1);
  to = std::clamp<std::ptrdiff_t>(to, 0, n - 1);
  for (std::ptrdiff_t f = from; f <= to; ++f) {
    for (int b = 0; b < kShapeBands; ++b) sum[b] += features.shape[f][b];
  }
  for (double& value : sum) value /= static_cast<double>(to - from + 1);
  return sum;
}

// How far apart two shapes are, dB per band.
double Distance(const Shape& a, const Shape& b) {
  double sum = 0.0;
  for (int i = 0; i < kShapeBands; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum / kShapeBands);
}

double Part(double value, double full) {
  return std::clamp(value / full, 0.0, 1.0);
}

// A vowel turning into another leaves the spectrum's shape changed for good; a vibrato's
// swing, or a held vowel's wobble, comes back within a cycle (5 to 6 a second). How far
// the shape 60 to 200 ms after a frame lies from the shape as long before it, where
// either swing is averaged out, counted in full from this far (dorodoro-vcv sung with a
// vibrato of 50 cents, `bench/altered-bank --vibrato=50`: 60.0% of vowels after vowels
// within 30 ms; counted in full from 2, 3, 4, 5, 6 dB: 60.0, 60.0, 73.3, 73.3, 73.3%;
// the development banks unchanged on both halves up to 5 dB, 6 dB lost a vowel on the
// even half).
constexpr double kLastingMoveDb = 4.0;
constexpr double kLastingNearMs = 60.0;
constexpr double kLastingFarMs = 200.0;

double LastingMove(const SoundFeatures& features, std::ptrdiff_t frame) {
  if (features.shape.size() != features.size()) return 1.0;
  const auto frames = [&](double ms) {
    return static_cast<std::ptrdiff_t>(std::lround(ms / features.hop_ms));
  };
  const double moved =
      Distance(MeanShape(features, frame - frames(kLastingFarMs), frame - frames(kLastingNearMs)),
               MeanShape(features, frame + frames(kLastingNearMs), frame + frames(kLastingFarMs)));
  return Part(moved, kLastingMoveDb);
}

// What the sound does around a moment: the two sides of a boundary.
struct Evidence {
  double change;        // the spectral change there, dB
  double brighter;      // formant level after minus before, dB
  double brighter_mid;  // the same in the formant band alone, below the frication
  // The same in the band from 60 Hz for a voice whose first harmonic lies in the formant
  // band: such a voice sings a close vowel's first formant on that harmonic, under the
  // formant band, which may then not grow at all as a stop opens into i or u. For a lower
  // voice, as brighter_mid.
  double brighter_voice;
  // How much the formants grow as a nasal opens into its vowel: as `brighter`, or for a
  // high voice the high band's growth where that is the larger. Such a voice sings i's and
  // u's first formant on its first harmonic, under the band above the pitch that a nasal is
  // heard in, so that band may even fall into the vowel while i's upper formants climb.
  double opening;
  double louder;         // voicing-band level after minus before, dB
  double dip;            // whole level after minus the lowest level in the 120 ms before, dB
  double less_noise;     // high band before minus after, dB
  double more_voiced;    // voicing after minus before
  double voiced_before;  // voicing before
  // How much nearer the shape after is to the vowel's own (60 to 120 ms on) than the shape
  // before, dB: the move that ends in the vowel, not the one into the consonant.
  double arrival;
  // How far the whole level drops within 30 ms either side below its mean 40 to 60 ms
  // before and after, dB: a tap's or a lateral's brief dip between two vowels.
  double tap;
};

Evidence EvidenceAt(const SoundFeatures& features, const std::vector<float>& formant,
                    std::size_t frame) {
  const auto f = static_cast<std::ptrdiff_t>(frame);
  const auto frames = [&](double ms) {
    return static_cast<std::ptrdiff_t>(std::lround(ms / features.hop_ms));
  };
  const std::ptrdiff_t a0 = f + frames(15), a1 = f + frames(45);
  const std::ptrdiff_t b0 = f - frames(45), b1 = f - frames(15);
  Evidence e;
  e.change = features.change[frame];
  e.brighter = Mean(formant, a0, a1) - Mean(formant, b0, b1);
  e.brighter_mid = Mean(features.mid, a0, a1) - Mean(features.mid, b0, b1);
  e.louder = Mean(features.low, a0, a1) - Mean(features.low, b0, b1);
  e.dip = Mean(features.level, a0, a1) - Lowest(features.level, f - frames(120), f);
  e.opening = e.brighter;
  e.brighter_voice = e.brighter_mid;
  if (FirstHarmonicInFormantBand(features)) {
    e.opening = std::max(
        e.opening, static_cast<double>(Mean(features.high, a0, a1) - Mean(features.high, b0, b1)));
    if (features.under_frication.size() == features.size()) {
      e.brighter_voice =
          Mean(features.under_frication, a0, a1) - Mean(features.under_frication, b0, b1);
    }
  }
  e.less_noise = Mean(features.high, b0, b1) - Mean(features.high, a0, a1);
  e.voiced_before = Mean(features.voicing, b0, b1);
  e.more_voiced = Mean(features.voicing, a0, a1) - e.voiced_before;
  e.tap = (Mean(features.level, f - frames(60), f - frames(40)) +
           Mean(features.level, f + frames(40), f + frames(60))) /
              2.0 -
          Lowest(features.level, f - frames(30), f + frames(30));
  e.arrival = 0.0;
  if (features.shape.size() == features.size()) {
    const Shape vowel = MeanShape(features, f + frames(60), f + frames(120));
    e.arrival =
        Distance(MeanShape(features, b0, b1), vowel) - Distance(MeanShape(features, a0, a1), vowel);
  }
  return e;
}

// A nasal opens out of its murmur, which the voicing band carries about as loud as the
// vowel; a jump in that band of more than kLouderThanMurmurDb is the voice setting in out
// of silence, the murmur's own start, and counts in full against its being the vowel from
// kLouderThanMurmurDb + kLouderSpanDb. The voicing measure alone does not tell: the faint
// frames before a first nasal may read half periodic (copies of milk-a3 sung 1.5 times as
// high heard `- の` at its murmur's start, 115 ms early). On the odd half of the
// development banks, counting from 5 or 10 dB lost a first syllable, from 15 or 20 dB
// nothing moved; from 15 (over 10 and over 5 dB alike) the even half's first syllables
// went 97.9% -> 98.3%, from 20 they stayed.
constexpr double kLouderThanMurmurDb = 15.0;
constexpr double kLouderSpanDb = 10.0;

double OutOfTheMurmur(const Evidence& e) {
  return 1.0 - Part(e.louder - kLouderThanMurmurDb, kLouderSpanDb);
}

// How strongly the evidence says that a syllable of `kind` starts its vowel here.
double Strength(const Evidence& e, SyllableKind kind) {
  const double change = Part(e.change, 12.0);
  const double into_vowel = Part(e.brighter, 15.0);
  // A consonant gives way to its vowel with the formants growing stronger; where they
  // fade, a vowel is giving way to the consonant instead.
  const double rising = Part(e.brighter + 2.0, 6.0);
  // A nasal's murmur, a tap and a glide are voiced: what comes out of silence or noise is
  // not their vowel.
  const double voiced = Part(e.voiced_before - 0.3, 0.3);
  switch (kind) {
    case SyllableKind::AfterSilence:
      return 0.4 * Part(e.dip, 40.0) + 0.3 * Part(e.louder, 20.0) + 0.3 * Part(e.more_voiced, 0.3);
    case SyllableKind::Plosive: {
      // A stop released with a long breath fills the high band as frication does, so the
      // formant band alone may show its vowel coming; a high voice's close vowel may show
      // only in the band with its first harmonic (copies sung 1.5 times as high: plosives
      // odd half 98.7% -> 99.4% and 96.5% -> 97.2% within 30 ms for dorodoro-vcv and
      // milk-a3, even half 99.4% unchanged and 98.0% -> 99.3%; nothing else moved on any
      // copy; the development banks, sung lower, unchanged). And the vowel is voiced, so a
      // burst followed by breath is not yet it.
      const double rising_mid = Part(e.brighter_mid + 2.0, 6.0);
      const double rising_voice = Part(e.brighter_voice + 2.0, 6.0);
      const double voiced_after = Part(e.voiced_before + e.more_voiced - 0.2, 0.3);
      return std::max({rising, rising_mid, rising_voice}) * voiced_after *
             (0.4 * Part(e.dip, 25.0) + 0.3 * into_vowel + 0.3 * change);
    }
    case SyllableKind::Fricative:
    case SyllableKind::Affricate: {
      // Frication fills the high band, where a vowel's upper formants are: only the
      // formant band below it tells the vowel coming.
      const double rising_mid = Part(e.brighter_mid + 2.0, 6.0);
      return rising_mid * (0.3 * Part(e.less_noise, 15.0) + 0.3 * Part(e.brighter_mid, 15.0) +
                           0.2 * Part(e.more_voiced, 0.3) + 0.2 * change);
    }
    case SyllableKind::Nasal:
      return voiced * Part(e.opening + 2.0, 6.0) * OutOfTheMurmur(e) *
             (0.5 * Part(e.opening, 15.0) + 0.5 * change);
    // A glide or a tap between two vowels is two moves, out of the vowel before and into
    // the next; only the second ends in the shape the vowel then keeps. Some voices sing
    // the vowel no stronger than the glide or the tap (milk-a3's y and w into o, its l
    // into i), so the formants' growth is one evidence beside the arrival, not a gate on
    // it. A liquid's own brief dip in level counts too, wherever the formants go.
    case SyllableKind::Liquid:
      return voiced * (0.8 * rising *
                           (0.3 * Part(e.dip, 10.0) + 0.3 * Part(e.brighter, 10.0) + 0.4 * change) +
                       0.2 * Part(e.arrival, 8.0) * Part(e.change, 10.0) + 0.4 * Part(e.tap, 6.0));
    case SyllableKind::Glide:
      return voiced * (0.5 * rising * (0.4 * Part(e.brighter, 10.0) + 0.6 * Part(e.change, 10.0)) +
                       0.5 * Part(e.arrival, 8.0) * Part(e.change, 10.0));
    case SyllableKind::NoConsonant:
      return Part(e.change, 10.0);
    case SyllableKind::SameVowel:
      return 0.5 * Part(e.dip, 6.0) + 0.5 * Part(e.change, 8.0);
    case SyllableKind::SyllabicN:
      return 0.5 * Part(-e.brighter, 15.0) + 0.5 * change;
  }
  return 0.0;
}

}  // namespace

std::vector<OnsetCandidate> FindOnsetCandidates(const SoundFeatures& features, SyllableKind kind) {
  std::vector<OnsetCandidate> out;
  const std::size_t n = features.size();
  // The formants' level: the formant and high bands' powers added (a vowel's upper
  // formants, i's above all, lie in the high band). A nasal's murmur rings on the voice's
  // first harmonic: for it, only the band above that shows the formants growing.
  const std::vector<float>& band =
      kind == SyllableKind::Nasal ? FormantsAbovePitch(features) : features.mid;
  std::vector<float> formant(n);
  for (std::size_t f = 0; f < n; ++f) {
    const float a = band[f], b = features.high[f];
    formant[f] =
        std::max(a, b) + 10.0f * std::log10(1.0f + std::pow(10.0f, -std::abs(a - b) / 10.0f));
  }
  double strongest = 0.0;
  if (kind == SyllableKind::NoConsonant) {
    // One vowel turning into another shows in the shape of the spectrum over tens of
    // milliseconds, not in a quick change of level: its candidates are the peaks of that
    // shape's change where the voice sounds on both sides. (Glides and liquids, tried the
    // same way, lost 10 to 40 points: their move is quicker, and the quick change finds it.)
    const auto& change = features.vowel_change;
    const auto reach = static_cast<std::ptrdiff_t>(std::lround(40.0 / features.hop_ms));
    for (std::size_t f = 1; f + 1 < n; ++f) {
      if (change[f] < kLeastVowelChangeDb || change[f] < change[f - 1] ||
          change[f] <= change[f + 1]) {
        continue;
      }
      const auto at = static_cast<std::ptrdiff_t>(f);
      if (Mean(features.voicing, at - reach, at - 1) < kVoiced ||
          Mean(features.voicing, at + 1, at + reach) < kVoiced) {
        continue;
      }
      out.push_back({features.TimeMs(f), change[f] * LastingMove(features, at)});
      strongest = std::max(strongest, out.back().strength);
    }
  } else {
    // Candidates are the peaks of spectral change; under 2 dB a peak is only the wobble of
    // a held vowel.
    const auto& change = features.change;
    for (std::size_t f = 1; f + 1 < n; ++f) {
      if (change[f] >= 2.0f && change[f] >= change[f - 1] && change[f] > change[f + 1]) {
        out.push_back({features.TimeMs(f), Strength(EvidenceAt(features, formant, f), kind)});
        strongest = std::max(strongest, out.back().strength);
      }
    }
  }
  // Strengths count against the strongest in the same recording: a breathy or a quiet
  // voice shows every boundary less, but still its boundaries more than the rest.
  if (strongest > 0.0) {
    for (OnsetCandidate& candidate : out) candidate.strength /= strongest;
  }
  return out;
}

namespace {

// How each kind's onset is placed once its candidate is chosen. The track and the depth
// below the vowel's level were chosen on the development bank by trying the whole level,
// the voicing band and the formant band each at 3, 6 and 10 dB, and keeping, for each
// kind, the one that agreed best with the maker's hand (the choice there was clear: the
// others were 3 to 10 points worse); where no level did better than the spectral change
// itself (liquids, vowels), the candidate stays; a nasal and a glide have their own rules
// below (no level did better for a glide either: its vowel is heard within its move). A
// plosive's burst and closure silence make the whole level the cleanest step; for
// frication, whose noise fills the high band, the bands under it show the vowel alone.
struct Placing {
  const std::vector<float> SoundFeatures::*track;  // null: keep the candidate
  // How far below the vowel's level, in dB; negative: how far above the murmur a falling
  // level comes down to.
  float below_db;
  // Where the boundary lies from the middle of the spectral change: a liquid's vowel is
  // heard where its tap's move ends, about half of its 20 ms after the middle.
  double shift_ms;
};

Placing PlacingOf(SyllableKind kind, Frication frication) {
  switch (kind) {
    case SyllableKind::AfterSilence:
      return {&SoundFeatures::mid, 10.0f, 0.0};
    case SyllableKind::Plosive:
      return {&SoundFeatures::level, 6.0f, 0.0};
    case SyllableKind::Fricative:
    case SyllableKind::Affricate:
      switch (frication) {
        case Frication::Glottal:
          // h has no narrowing of its own: its breath sounds through the vowel's formants,
          // so the formant band tells nothing, and the vowel starts, as after a plosive's
          // aspiration, where the voice sets in and the whole level climbs.
          return PlacingOf(SyllableKind::Plosive, Frication::None);
        default:
          // Voiceless noise has nothing under 2.5 kHz, so the vowel is where the voice
          // below it climbs to 6 dB under the vowel's level, its first harmonic included: a
          // high voice sings i's and u's first formant on that harmonic, under the formant
          // band, which then stays as faint through its vowel as through the noise
          // (bench/pitch_shift copies sung 1.5 times as high, 295-330 Hz, had their ch
          // placed 60-110 ms early). The formant band at 10 dB, as before, and this band
          // at 6 dB put the same share of the development banks within 30 ms on both
          // halves (3, 8 and 10 dB: 0.2 points fewer on the odd half), affricates nearer
          // by the median (4.5 -> 3.8 ms odd, 4.4 -> 3.5 ms even); on the copies sung 1.5
          // times as high fricatives went 94.3, 97.6, 92.5% -> 94.8, 99.5, 94.0% and
          // affricates 95.8, 93.3, 85.6% -> 97.9, 97.8, 95.6% within 30 ms.
          // A voiced one (z, j) is placed the same way: its buzz, faint beside the vowel
          // even there, stays well under that level, while the formant band it was placed
          // by before (6 dB under the vowel's) misses a high voice's close vowels in the
          // same way. Both halves of the development banks keep every share (affricates
          // 3.8 -> 3.2 ms off by the median); the copies sung higher or as a woman gain up
          // to 1.1 points (milk-a3 1.5 times as high: fricatives 94.5% -> 97.5%,
          // affricates 94.4% -> 98.9%), tsukiyama-tomo-a3 played 1.5 times as long 1.6
          // (its fricatives and affricates 95.2% and 93.3% -> 100%).
          return {&SoundFeatures::under_frication, 6.0f, 0.0};
      }
    case SyllableKind::NoConsonant:
      // A vowel turning into another is placed along its move (AlongTheMove); where the
      // shape shows no move to follow, a little after the peak of the change (tried on the
      // odd half at 0, 10, 20 and 30 ms: 67%, 69%, 64%, 56% within 30 ms; the even half,
      // 78% -> 87% with 10).
      return {nullptr, 0.0f, 10.0};
    case SyllableKind::Liquid:
      return {nullptr, 0.0f, 10.0};
    case SyllableKind::SyllabicN:
      // Into ん the formants fade: it is heard where they have come down to 3 dB above
      // the murmur's level (tried on the odd half in the formant band at 0, 3, 6 and 10 dB:
      // 39%, 97%, 97%, 91% of ん within 30 ms; the even half gave 96% with 3, from 86%).
      // The high band counts with the formant band: a close vowel sung high holds little
      // in the formant band (its first formant lies on the first harmonic, under it), and
      // what it fades there is smaller than its wobble, while its upper formants fade as
      // the mouth closes. The development banks keep every ん within 30 ms either way; on
      // copies sung 1.5 and 2 times as high (bench/pitch_shift) tsukiyama-tomo-a3's ん
      // went 82.5% -> 84.6% and 80.4% -> 85.3%, milk-a3's 8 -> 10 of 10 at 330 Hz and
      // nothing else moved; on a copy also played 0.85 times as long, its formants 1.18
      // times as high (a woman's voice, not used to choose), 65.0% -> 75.5%.
      return {&SoundFeatures::formants, -3.0f, 0.0};
    default:
      return {nullptr, 0.0f, 0.0};
  }
}

// A voice sung in a bare room keeps sounding after it has stopped: a vowel's echo fades
// into ん's murmur slowly, and the band came down near the murmur's level 40-50 ms after
// the maker's point. Into ん the band is taken to have faded two thirds of the way down
// from the vowel's level, if that comes before the murmur's own (copies of
// tsukiyama-tomo-a3 with an echo 15 and 6 dB under the voice, dying away in 0.5 s:
// ん 95.1% -> 99.3% and 76.9% -> 98.6% within 30 ms; three quarters of the way down:
// 99.3% and 91.6%; half of it: 99.3% and 99.3%, but dorodoro-vcv's and milk-a3's few ん
// 3 ms further from their makers' by the median). The development banks, whose rooms do
// not echo, keep every ん within 30 ms on both halves down to 40% of the way.
constexpr float kFadedFromVowel = 2.0f / 3.0f;

float MedianOf(const std::vector<float>& track, std::ptrdiff_t from, std::ptrdiff_t to) {
  std::vector<float> values(track.begin() + from, track.begin() + to + 1);
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                   values.end());
  return values[values.size() / 2];
}

// Where `track` rises through `threshold`: back from `from_ms` to the last frame still
// below, no earlier than `earliest_ms`, the crossing placed between that frame and the next
// (never beyond, where the next is below too). Nothing when no frame is below.
std::optional<double> RisingCrossing(const SoundFeatures& features, const std::vector<float>& track,
                                     float threshold, double from_ms, double earliest_ms) {
  const auto n = static_cast<std::ptrdiff_t>(track.size());
  const auto frame = [&](double at) { return FrameNear(features, n, at); };
  std::ptrdiff_t f = frame(from_ms);
  const std::ptrdiff_t earliest = frame(earliest_ms);
  while (f > earliest && track[f] >= threshold) --f;
  if (f == earliest || f + 1 >= n) return std::nullopt;
  double crossing = features.TimeMs(static_cast<std::size_t>(f));
  const float step = track[f + 1] - track[f];
  if (step > 0.0f) {
    crossing += features.hop_ms * std::clamp((threshold - track[f]) / step, 0.0f, 1.0f);
  }
  return crossing;
}

// A nasal's vowel starts where its formants rise out of the murmur, which the change of
// spectrum marks late when a glide follows the release (ny, my: the glide's own move into
// the vowel is the stronger change): it is heard where the formant band (above the voice's
// first harmonic, which a high voice's murmur rings on) climbs 4 dB above its lowest in the
// 100 ms before, never later than the change (the odd half with 3, 4, 5 and 6 dB: 95%,
// 100%, 99%, 99% of nasals within 30 ms, from 96.5%; the even half 97.6% -> 98.8% with 4;
// let later too, a slow rise into i put it 30 to 50 ms off either way). Out of silence
// a plain first nasal keeps its change; a palatal one's murmur is measured from where the
// voice set in (OutOfMurmurAfterSilence).
constexpr float kOutOfMurmurDb = 4.0f;
constexpr double kMurmurMs = 100.0;

// As the mouth closes into the nasal, the band may dip under the murmur before the nose's
// resonance has built up, then climb back to the murmur's level and stay there until the
// release: that climb is no vowel's. A high voice shows it most, its murmur ringing on the
// second harmonic, inside the band (copies sung as a woman: milk-a3's nasals 40 to 75 ms
// early, at the end of the dip). A rise out of the murmur is the vowel's only where the
// band goes on climbing, kClimbsOnDb more, before the change or within kClimbsWithinMs of
// the rise, and comes within kClimbsWithinMs at least kHalfwayToVowel of the way from its
// lowest to the vowel's level (its median 30 to 100 ms after the change); else the change
// places the vowel. The first alone: on the odd half 2 and 3 dB did alike (every nasal
// within 30 ms); 4 and 6 dB lost a palatal nasal whose y holds the band level after a
// brief murmur; 3 dB, the most the odd half allows, gains the even half milk-a3's `n に`
// (41 ms early). But where the change lies a little into the vowel's climb, the band
// climbs on before it even after a dip: the second catches that. Halfway, not fitted: 0.4
// and 0.5 leave both halves as they are, 0.6 loses a nasal on each; with 0.5 the copies
// sung higher or slower gain 0.1-0.4 points on 8 of them, one loses 0.1.
constexpr float kClimbsOnDb = 3.0f;
constexpr double kClimbsWithinMs = 30.0;
constexpr float kHalfwayToVowel = 0.5f;

// Where the formant band (`track`) rises out of a murmur at `murmur` dB into the vowel whose
// change was found at `ms`; the change itself where no rise passes for the vowel's.
double RiseOutOfMurmur(const SoundFeatures& features, const std::vector<float>& track, float murmur,
                       double ms) {
  const auto n = static_cast<std::ptrdiff_t>(track.size());
  const auto frame = [&](double at) { return FrameNear(features, n, at); };
  // Found as a rise to the vowel's level is.
  const std::optional<double> crossing =
      RisingCrossing(features, track, murmur + kOutOfMurmurDb, ms + 40.0, ms - 80.0);
  if (!crossing || *crossing >= ms) return ms;
  const std::ptrdiff_t rise = frame(*crossing);
  const std::ptrdiff_t soon = frame(*crossing + kClimbsWithinMs);
  const bool climbs_on =
      Highest(track, rise, std::max(frame(ms), soon)) >= murmur + kOutOfMurmurDb + kClimbsOnDb;
  const float vowel = MedianOf(track, frame(ms + 30.0), frame(ms + 100.0));
  const bool comes_halfway =
      Highest(track, rise, soon) >= murmur + kHalfwayToVowel * (vowel - murmur);
  return climbs_on && comes_halfway ? *crossing : ms;
}

// The nose's murmur is what the band holds for kMurmurHeldMs at least: as the mouth closes,
// a high voice's band may dip for 10 to 20 ms under a murmur that then rings louder than
// the vowel before it, and the climb out of that dip passed the checks above for the
// vowel's (copies of milk-a3 sung as a woman: nasals 35 to 75 ms early). A palatal nasal's
// tongue leaves for its y at once, and its murmur may be no longer than such a dip
// (dorodoro-vcv's `a みゃ`, 38 ms late when held): its lowest frame is its murmur.
// On the odd half of the copies sung higher or as a woman (bench/pitch_shift,
// bench/altered-bank), holding 15, 20, 25, 30, 40, 50 ms left 250, 249, 247, 246, 246, 247
// of their 257 misses; 30 ms, the shortest of the best, took the even half's 143 to 138.
// The development banks keep every share on both halves, their nasals 0.4 ms nearer the
// makers' by the median.
constexpr double kMurmurHeldMs = 30.0;

double OutOfMurmur(const SoundFeatures& features, double ms, bool palatal) {
  const std::vector<float>& track = FormantsAbovePitch(features);
  const auto n = static_cast<std::ptrdiff_t>(track.size());
  const auto frame = [&](double at) { return FrameNear(features, n, at); };
  const std::ptrdiff_t held = palatal ? 0 : std::lround(kMurmurHeldMs / features.hop_ms);
  float murmur = track[frame(ms)];
  for (std::ptrdiff_t f = frame(ms - kMurmurMs); f <= frame(ms); ++f) {
    if (features.voicing[f] < kVoiced) return ms;
    murmur = std::min(murmur, Highest(track, f, std::min(f + held, frame(ms))));
  }
  return RiseOutOfMurmur(features, track, murmur, ms);
}

// A glide's vowel is heard partway through the glide's one slow move into it, wherever
// the spectral change peaks inside that move (a move of 60 ms may show two or three peaks,
// 15 to 35 ms apart, and which is the strongest tells nothing): where the spectrum's shape
// has covered 0.55 of its distance from the glide's own shape (the farthest from the
// vowel's, 60 to 120 ms on, within 60 ms before the candidate) to the vowel's (the nearest
// within 60 ms after), but never later than 20 ms after the change's middle, where a glide
// was placed before: where the shape creeps on towards the vowel after the change has
// settled, the vowel is already heard. On the odd half, 0.45, 0.5, 0.55, 0.6, 0.65, 0.7 of
// the distance put 92%, 90%, 94%, 94%, 92%, 92% of glides within 30 ms (87% before; 92%
// with 0.55 and no limit, or a limit of 15 or 25 ms); even half 91% -> 93%.
constexpr double kGlideCovered = 0.55;
constexpr double kGlideLatestMs = 20.0;
constexpr double kGlideReachMs = 60.0;

// Where a glide's shape has covered its way to the vowel's shape, the nearest within
// `reach_ms` after the candidate, never later than `latest_ms` after it.
double GlideArrival(const SoundFeatures& features, double ms, double reach_ms, double latest_ms) {
  if (features.size() == 0 || features.shape.size() != features.size()) {
    return ms + kGlideLatestMs;
  }
  const auto n = static_cast<std::ptrdiff_t>(features.size());
  const auto frame = [&](double at) { return FrameNear(features, n, at); };
  const std::ptrdiff_t at = frame(ms);
  const Shape vowel = MeanShape(features, frame(ms + 60.0), frame(ms + 120.0));
  // A frame's shape with its neighbours', so that one frame's wobble does not end the move.
  const auto away = [&](std::ptrdiff_t f) {
    return Distance(MeanShape(features, f - 1, f + 1), vowel);
  };
  std::ptrdiff_t from = at;
  for (std::ptrdiff_t f = frame(ms - kGlideReachMs); f < at; ++f) {
    if (away(f) > away(from)) from = f;
  }
  double nearest = away(at);
  for (std::ptrdiff_t f = at; f <= frame(ms + reach_ms); ++f) {
    nearest = std::min(nearest, away(f));
  }
  const double farthest = away(from);
  const double threshold = nearest + (1.0 - kGlideCovered) * (farthest - nearest);
  std::ptrdiff_t f = from;
  while (f + 1 < n && away(f) > threshold) ++f;
  double arrived = features.TimeMs(static_cast<std::size_t>(f));
  if (f > from) {
    const double before = away(f - 1), after = away(f);
    if (before > after) {
      arrived -=
          features.hop_ms * (1.0 - std::clamp((before - threshold) / (before - after), 0.0, 1.0));
    }
  }
  return std::min(arrived, ms + latest_ms);
}

// A palatal r is a tap, a brief closure, then a y gliding into the vowel, and makers start
// the note where the level climbs out of the tap. A voice sung high holds the y's first
// formant on or under its first harmonic, below the formant band, so that band climbs only
// with the vowel after the y: the y's move into the vowel is then the change taken, 60 to
// 130 ms after the tap (copies sung 1.5 and 2 times as high or as a woman, bench/pitch_shift
// and bench/altered-bank). So the place goes back to the climb out of the latest tap before
// it: a dip in the whole level out of which it climbs kTapDepthDb within kTapClimbMs (a tap
// is brief, its release quick), at most kTapReachMs back; the note is where the level has
// climbed to 6 dB under the top of that climb, the same 6 dB a stop's vowel is placed by.
// 6 dB is the stop's; 150 ms reaches past the latest of those places (130 ms). On the
// development banks, sung lower, every place stays to the byte (the tap is already where
// the place is). On seven such copies, their liquids within 30 ms went 242 -> 246 of 251 on
// the odd halves and 200 -> 206 of 217 on the even halves; none lost, and no other copy of
// bench/altered-bank lost an alias. Tried: 4 dB (a vowel's wobble passes for a tap: the
// development banks lost 5 liquids), 8 and 10 dB (alike), reaching back 100 ms (3 fewer
// gained) or 200 ms (alike); leaving syllables after ん alone (a copy's late r after ん
// stayed late).
constexpr float kTapDepthDb = 6.0f;
constexpr double kTapClimbMs = 40.0;
constexpr double kTapReachMs = 150.0;
// A climb less than this before the place is the one the stop's own rule placed it on,
// measured against the vowel rather than the climb's top: it stays (moving it the few ms
// between put tsukiyama-tomo-a3's liquids 0.3 ms further from its maker's by the median).
constexpr double kTapBeforeMs = 20.0;

// One vowel turning into another may take 40 to 200 ms, and its change of shape peaks
// anywhere within that move (two peaks, where the formants move one after the other): the
// new vowel is heard where the shape has come two thirds of the way from the old vowel's,
// 60 to 120 ms before the peak, to the new one's, 60 to 120 ms after it. On the odd half,
// 0.5, 0.6, 0.64, 0.66-0.68, 0.69, 0.72, 0.75, 0.8, 0.9 of the way gave 75%, 84%, 87%, 91%,
// 90%, 88%, 87%, 78%, 48% of vowels after vowels within 30 ms (from 81% a fixed 10 ms after
// the peak); the even half, 89% -> 96% with 0.67 (0.7 put one of dorodoro-vcv's just past
// 30 ms). Windows of 40-100, 90-150 or 60-150 ms, the bands of the first formants alone,
// the crossing first or last in reach instead of nearest, or an iteration recentring the
// windows did no better.
constexpr double kMoveFraction = 0.67;
constexpr double kSteadyNearMs = 60.0;
constexpr double kSteadyFarMs = 120.0;
// The crossing nearest the peak, at most this far from it: a move's own length.
constexpr double kMoveReachMs = 100.0;

// Where the vowel's level rises `below_db` short of the vowel's own (the median 30 to 100
// ms after the candidate).
std::optional<double> RiseToVowel(const SoundFeatures& features, const std::vector<float>& track,
                                  float below_db, double ms) {
  const auto n = static_cast<std::ptrdiff_t>(track.size());
  const auto frame = [&](double at) { return FrameNear(features, n, at); };
  const float vowel = MedianOf(track, frame(ms + 30.0), frame(ms + 100.0));
  return RisingCrossing(features, track, vowel - below_db, ms + 40.0, ms - 80.0);
}

// Where a band fades into ん, and how far it falls.
struct FadeIntoN {
  double at_ms;
  float depth_db;
};

// Into ん the band fades to the murmur's level: it is heard where the band comes down to
// within `above_murmur_db` of the murmur (its median 30 to 100 ms on), or kFadedFromVowel of
// the way down from the vowel's (its median 100 to 40 ms before), whichever comes first.
// Where the band dips further than that under the murmur on the way (the mouth closed
// before the nose's resonance had built up), the bottom of the dip is taken for the murmur:
// else a murmur as loud as the vowel in the band shows no fade at all, and ん was heard as
// soon as the search began, 40-80 ms early (copies sung 1.5 and 2 times as high,
// tsukiyama-tomo-a3's ん after i, e and u). The dip counts only when it lies that same
// distance under the murmur (2 dB let a slow echo's noise pass for a dip: a copy echoing
// 6 dB under the voice lost 3 of its 143 ん; 3 dB lost 1; 5 dB kept them but let 2 and 5
// more of the high copies' ん through early).
FadeIntoN FadeOf(const SoundFeatures& features, const std::vector<float>& track,
                 float above_murmur_db, double ms) {
  const auto n = static_cast<std::ptrdiff_t>(track.size());
  const auto frame = [&](double at) { return FrameNear(features, n, at); };
  const std::ptrdiff_t earliest = frame(ms - 40.0);
  const std::ptrdiff_t latest = frame(ms + 80.0);
  float murmur = MedianOf(track, frame(ms + 30.0), frame(ms + 100.0));
  const float lowest = *std::min_element(track.begin() + earliest, track.begin() + latest + 1);
  if (lowest < murmur - above_murmur_db) murmur = lowest;
  const float vowel = MedianOf(track, frame(ms - 100.0), earliest);
  const float threshold =
      std::max(murmur + above_murmur_db, vowel - kFadedFromVowel * std::max(0.0f, vowel - murmur));
  std::ptrdiff_t f = earliest;
  while (f < latest && track[f] > threshold) ++f;
  if (f == latest || f == 0) return {ms, vowel - murmur};
  const float step = track[f - 1] - track[f];
  double crossing = features.TimeMs(static_cast<std::size_t>(f - 1));
  if (step > 0.0f) {
    crossing += features.hop_ms * std::clamp((track[f - 1] - threshold) / step, 0.0f, 1.0f);
  }
  return {crossing, vowel - murmur};
}

}  // namespace

double OutOfTheTap(const SoundFeatures& features, double ms) {
  const std::vector<float>& level = features.level;
  const auto n = static_cast<std::ptrdiff_t>(level.size());
  if (n < 3) return ms;
  const auto frame = [&](double at) { return FrameNear(features, n, at); };
  const std::ptrdiff_t climb = frame(kTapClimbMs);
  const std::ptrdiff_t earliest = std::max<std::ptrdiff_t>(1, frame(ms - kTapReachMs));
  for (std::ptrdiff_t dip = std::min(frame(ms), n - 2); dip > earliest; --dip) {
    if (level[dip] > level[dip - 1] || level[dip] > level[dip + 1]) continue;
    const auto peak =
        std::max_element(level.begin() + dip, level.begin() + std::min(n, dip + climb + 1));
    if (*peak - level[dip] < kTapDepthDb) continue;
    const std::optional<double> release =
        RisingCrossing(features, level, *peak - 6.0f,
                       features.TimeMs(static_cast<std::size_t>(peak - level.begin())),
                       features.TimeMs(static_cast<std::size_t>(dip - 1)));
    return release && *release < ms - kTapBeforeMs ? *release : ms;
  }
  return ms;
}

std::optional<double> AlongTheMove(const SoundFeatures& features, double ms) {
  if (features.size() == 0 || features.shape.size() != features.size()) return std::nullopt;
  const auto n = static_cast<std::ptrdiff_t>(features.size());
  const auto frame = [&](double at) { return FrameNear(features, n, at); };
  const Shape from = MeanShape(features, frame(ms - kSteadyFarMs), frame(ms - kSteadyNearMs));
  const Shape to = MeanShape(features, frame(ms + kSteadyNearMs), frame(ms + kSteadyFarMs));
  double way = 0.0;
  for (int b = 0; b < kShapeBands; ++b) way += (to[b] - from[b]) * (to[b] - from[b]);
  if (way <= 0.0) return std::nullopt;
  // How far along the way a frame's shape has come (0: the old vowel's, 1: the new one's),
  // over three frames, so that one frame's wobble does not cross.
  const auto along = [&](std::ptrdiff_t f) {
    double sum = 0.0;
    const std::ptrdiff_t first = std::max<std::ptrdiff_t>(0, f - 1);
    const std::ptrdiff_t last = std::min(n - 1, f + 1);
    for (std::ptrdiff_t g = first; g <= last; ++g) {
      for (int b = 0; b < kShapeBands; ++b) {
        sum += (features.shape[g][b] - from[b]) * (to[b] - from[b]);
      }
    }
    return sum / way / static_cast<double>(last - first + 1);
  };
  const std::ptrdiff_t peak = frame(ms);
  const auto reach = static_cast<std::ptrdiff_t>(std::lround(kMoveReachMs / features.hop_ms));
  for (std::ptrdiff_t away = 0; away <= reach; ++away) {
    for (const std::ptrdiff_t f : {peak + away, peak - away}) {
      if (f <= 0 || f >= n) continue;
      const double before = along(f - 1), after = along(f);
      if (before < kMoveFraction && after >= kMoveFraction) {
        return features.TimeMs(static_cast<std::size_t>(f - 1)) +
               features.hop_ms * (kMoveFraction - before) / (after - before);
      }
    }
  }
  return std::nullopt;
}

// A first nasal's murmur is what has sung since the voice set in: its first kVoiceSetsInMs
// are the voice's own attack, and what remains must be at least kShortestMurmurMs long and
// held at least kHeldMurmurMs under the level a rise out of it is heard at (a voice that
// swells from nothing passes through those few dB within a frame: a copy of milk-a3 sung
// as a woman, whose first みょ swells 36 dB in 20 ms, was placed 62 ms early). On the odd
// half of the development banks, with every first nasal so placed, 40 to 60 ms of murmur
// from 20 to 40 ms after the voice set in did alike (first syllables 98.3% -> 99.2% within
// 30 ms), 80 ms lost the gain; for palatal ones alone, held 10 ms kept it, 20 to 40 ms lost
// it. With every first nasal so placed, the copies sung higher lost up to 1 point: a plain
// nasal's change lies where its vowel opens, and only a palatal one's lies late.
constexpr double kVoiceSetsInMs = 30.0;
constexpr double kShortestMurmurMs = 50.0;
constexpr double kHeldMurmurMs = 10.0;

// ん is a closure to climb out of only where the band lies this much further under the
// vowel than the level the vowel is placed at: a ん sung half open, its murmur barely 10 dB
// under the vowel, crosses that level on its own wobble (dorodoro-vcv's `n え`, 62 ms early,
// where the band climbs slowly out of a murmur a frame under it). On the odd half of the
// development banks 0 to 4 dB did alike, 6 dB lost a vowel; with 3, the middle, the even
// half's vowels after vowels went 96.4% -> 100%.
constexpr float kClosedUnderDb = 3.0f;

// How far before the candidate ん's closure, and the vowel's climb out of it, are looked
// for: half the quickest beat (300 ms), so that the look never reaches past ん into the
// vowel before it. A high voice's quick change of spectrum peaks again and again as the
// vowel swells, and the tempo may take a peak 100 ms into the vowel, which found no
// closure within the 80 ms looked at before and was placed along the vowel's swell (a copy
// of dorodoro-vcv sung 1.5 times as high: `n あ` 98 ms late). Looking 120, 150, 160 or 200
// ms back, that copy's vowels after vowels went 60.0% -> 66.7, 70.0, 70.0, 70.0% within 30
// ms (odd half 62.5% -> 75.0% with 150, even half unchanged); the development banks and
// every other copy sung higher are unchanged.
constexpr double kClosureReachMs = 150.0;

std::optional<double> OutOfClosure(const SoundFeatures& features, double ms) {
  if (features.size() == 0) return std::nullopt;
  const Placing placing = PlacingOf(SyllableKind::AfterSilence, Frication::None);
  const std::vector<float>& track = features.*placing.track;
  const auto n = static_cast<std::ptrdiff_t>(track.size());
  const auto frame = [&](double at) { return FrameNear(features, n, at); };
  const float vowel = MedianOf(track, frame(ms + 30.0), frame(ms + 100.0));
  const float closure = Lowest(track, frame(ms - kClosureReachMs), frame(ms + 40.0));
  if (closure > vowel - placing.below_db - kClosedUnderDb) return std::nullopt;
  return RisingCrossing(features, track, vowel - placing.below_db, ms + 40.0, ms - kClosureReachMs);
}

double OutOfMurmurAfterSilence(const SoundFeatures& features, double ms) {
  if (features.size() == 0) return ms;
  const std::vector<float>& track = FormantsAbovePitch(features);
  const auto n = static_cast<std::ptrdiff_t>(track.size());
  const auto frame = [&](double at) { return FrameNear(features, n, at); };
  const std::ptrdiff_t at = frame(ms);
  const std::ptrdiff_t earliest = frame(ms - kMurmurMs);
  if (features.voicing[at] < kVoiced) return ms;
  std::ptrdiff_t voice_from = at;
  while (voice_from > earliest && features.voicing[voice_from - 1] >= kVoiced) --voice_from;
  // Sung all along, as after a vowel.
  if (voice_from == earliest) return OutOfMurmur(features, ms, true);
  const double voice_from_ms = features.TimeMs(static_cast<std::size_t>(voice_from));
  if (ms - voice_from_ms < kShortestMurmurMs) return ms;
  const std::ptrdiff_t murmur_from = frame(voice_from_ms + kVoiceSetsInMs);
  const float murmur = Lowest(track, murmur_from, at);
  std::ptrdiff_t held = 0;
  for (std::ptrdiff_t f = murmur_from; f <= at; ++f) held += track[f] < murmur + kOutOfMurmurDb;
  if (static_cast<double>(held) * features.hop_ms < kHeldMurmurMs) return ms;
  return RiseOutOfMurmur(features, track, murmur, ms);
}

// y before e and w before o start near their vowel: the way into it is short and slow, the
// change peaks early in it, and the shape creeps on towards the vowel 60 to 100 ms after
// the peak, where the makers hear the vowel in its last part (dorodoro-vcv's いぇ after o
// and a, 38 ms early, its e うぉ 39 ms early). For them the vowel's shape is the nearest
// within 100 ms after the candidate, and the vowel may be heard later than 20 ms after the
// change. Replayed on the chosen candidates of the odd half, reaches of 60, 70, 80, 90, 100,
// 120, 150 ms with no limit put 59, 59, 60, 60, 60, 60, 60 of its 62 glides within 30 ms
// (59 before); at 100 ms, limits of 20, 25, 30, 40, 60 ms gave 59, 59, 60, 60, 60; 0.5 or
// 0.6 of the way instead of 0.55, 59 each. The even half, 76 -> 78 of 81. The longer reach
// for every glide kept the odd half at 59 (58 with no limit).
constexpr double kNearGlideReachMs = 100.0;

double IntoGlideVowel(const SoundFeatures& features, double ms, bool near_vowel) {
  if (near_vowel) {
    return GlideArrival(features, ms, kNearGlideReachMs, std::numeric_limits<double>::infinity());
  }
  return GlideArrival(features, ms, kGlideReachMs, kGlideLatestMs);
}

// A glide after ん comes out of the murmur, where the formant band lies far under the
// vowel's; the glide's own moves may peak before it has climbed (milk-a3's n ゆ, n わ: the
// murmur's change into y or w was taken for the vowel, 60 to 110 ms early). Its vowel is
// heard no earlier than the band's last climb to 5 dB under its highest from 50 ms before
// the change to 150 ms after (3 to 6 dB did alike on the odd half: 9 of 10 glides after ん
// within 30 ms, from 8; 8 and 10 dB lost one; the even half 12 -> 13 of 13 with 5).
constexpr float kGlideUnderVowelDb = 5.0f;

double GlideAfterN(const SoundFeatures& features, double ms, bool near_vowel) {
  const double placed = IntoGlideVowel(features, ms, near_vowel);
  if (features.size() == 0 || features.mid.size() != features.size()) return placed;
  const std::vector<float>& track = features.mid;
  const auto n = static_cast<std::ptrdiff_t>(track.size());
  const auto frame = [&](double at) { return FrameNear(features, n, at); };
  std::ptrdiff_t top = frame(ms - 50.0);
  for (std::ptrdiff_t f = top; f <= frame(ms + 150.0); ++f) {
    if (track[f] > track[top]) top = f;
  }
  const std::optional<double> climbed =
      RisingCrossing(features, track, track[top] - kGlideUnderVowelDb,
                     features.TimeMs(static_cast<std::size_t>(top)), ms - 130.0);
  return climbed ? std::max(placed, *climbed) : placed;
}

// A first b, d, g, z or v may be voiced well before its release: the silence ends in a buzz
// that fills the voicing band while the formants stay far below the vowel's, and the
// closure's level placing takes the buzz for the vowel (tsukiyama-tomo-a3 sings one for 40
// to 90 ms; the others hardly at all). Where the formants at the placed onset lie more
// than 15 dB under their highest in the 150 ms after, the vowel starts where they climb
// to 10 dB under that highest, if a change of spectrum of 10 dB or more marks the release
// there (a palatal glide's slow rise into its vowel, with none, is left alone). Tried on the
// odd half: 8, 10, 12 dB under and changes of 8, 10, 12 dB did alike (one syllable in 236
// better; 16 dB of change lost it); the even half went from 94.6% to 96.2% of first
// syllables within 30 ms (tsukiyama-tomo-a3 90.3% -> 95.8%).
//
// The formants are the formant and high bands together: a high voice's y sings its upper
// formants in the high band alone, so that in the formant band its ぎゅ, びょ, ぴゃ
// looked like a buzz until the vowel after the y, and were placed 40-80 ms late (copies
// sung 1.5 times as high: first syllables 94.5%, 87.2%, 93.0% -> 96.6%, 87.8%, 95.1%
// within 30 ms; sung as a woman, dorodoro-vcv's 93.7% -> 95.8%; the development banks
// unchanged on both halves, their first syllables 0.2-0.3 ms nearer by the median). A
// frication's noise fills the high band, so after a z or a j the formant band alone tells
// the vowel (with both bands, a first z sung as a woman was taken at its buzz, 33-58 ms
// early).
//
// A palatal stop's y sung by a high voice (its first harmonic in the formant band) holds its
// first formant on or under that harmonic, and its upper formants may be faint too: both
// bands then lie as far under the vowel as a buzz does, and a first ぴゃ, びょ, ぎょ was moved
// past its y, 35-50 ms late. For such a voice a palatal stop is judged in the band from 60
// Hz, which holds the y whole; a buzz before the release, the mouth still closed, stays far
// under the vowel there too. A lower voice's palatal stops keep the formants: there the y
// shows in them, and a long buzz of a voice sung low would pass in the band from 60 Hz (a
// copy of tsukiyama-tomo-a3 played 2.5 times as slow, at 88 Hz: four first びぇ, びゅ, ぎゃ,
// ぎぇ 32-163 ms early). The development banks, sung lower, are unchanged to the byte; on
// seven copies sung 1.5 and 2 times as high and as a woman, first syllables within 30 ms
// went 538 -> 541 of 561 on the odd halves and 557 -> 559 of 579 on the even halves, none
// lost, and no other copy of bench/altered-bank lost an alias. Judging every palatal stop
// so, for any voice, moved the development banks' by 2-19 ms (their medians 0.2-0.3 ms
// nearer the makers') but lost that slow copy's four.
constexpr float kBuzzUnderVowelDb = 15.0f;
constexpr float kReleaseUnderVowelDb = 10.0f;
constexpr double kReleaseWithinMs = 150.0;
constexpr float kReleaseChangeDb = 10.0f;

double PastTheBuzz(const SoundFeatures& features, double onset_ms, SyllableKind consonant,
                   bool palatal) {
  const bool noise = consonant == SyllableKind::Fricative || consonant == SyllableKind::Affricate;
  const bool high_voice = FirstHarmonicInFormantBand(features);
  const std::vector<float>& track = noise                   ? features.mid
                                    : palatal && high_voice ? features.under_frication
                                                            : features.formants;
  if (features.size() == 0 || track.size() != features.size() ||
      features.change.size() != features.size()) {
    return onset_ms;
  }
  const auto n = static_cast<std::ptrdiff_t>(track.size());
  const auto frame = [&](double at) { return FrameNear(features, n, at); };
  const std::ptrdiff_t onset = frame(onset_ms);
  float vowel = track[onset];
  for (std::ptrdiff_t f = onset; f <= frame(onset_ms + kReleaseWithinMs); ++f) {
    vowel = std::max(vowel, track[f]);
  }
  if (vowel - track[onset] < kBuzzUnderVowelDb) return onset_ms;
  const float threshold = vowel - kReleaseUnderVowelDb;
  std::ptrdiff_t f = onset;
  while (f + 1 < n && track[f + 1] < threshold) ++f;
  if (f + 1 >= n) return onset_ms;
  double release = features.TimeMs(static_cast<std::size_t>(f));
  const float step = track[f + 1] - track[f];
  if (step > 0.0f) {
    release += features.hop_ms * std::clamp((threshold - track[f]) / step, 0.0f, 1.0f);
  }
  float change = 0.0f;
  for (std::ptrdiff_t g = frame(release - 20.0); g <= frame(release + 10.0); ++g) {
    change = std::max(change, features.change[g]);
  }
  return change >= kReleaseChangeDb ? release : onset_ms;
}

// An h between two vowels may be sung voiced through (a breathy voice, not a breath): the
// whole level then never comes 6 dB under the vowel's in the 120 ms searched, and only
// the formants, growing out of the breathy murmur, tell where the vowel starts. Such an h's
// vowel is heard where the formant band climbs to 8 dB under the vowel's level; before, it
// stayed on the peak of the change, where the formants had finished climbing. Tried on the
// odd half at 6, 7, 8, 9, 10 dB: fricatives 98.7%, 98.7%, 99.4%, 99.4%, 98.4% within 30
// ms (98.7% before); 18 of the development banks' h are voiced so, of which 15 were within
// 30 ms before and 17 now; the even half and the copies sung higher move by 0.1 point or
// less.
constexpr float kVoicedHUnderVowelDb = 8.0f;

double RefineOnset(const SoundFeatures& features, SyllableKind kind, Frication frication, double ms,
                   bool palatal) {
  if (kind == SyllableKind::Nasal && features.size() > 0) return OutOfMurmur(features, ms, palatal);
  const Placing placing = PlacingOf(kind, frication);
  if (kind == SyllableKind::NoConsonant) {
    return AlongTheMove(features, ms).value_or(ms + placing.shift_ms);
  }
  if (placing.track == nullptr || (features.*placing.track).size() != features.size() ||
      features.size() == 0) {
    return ms + placing.shift_ms;
  }
  const std::vector<float>& track = features.*placing.track;
  if (placing.below_db < 0.0f) {
    // The mouth closing silences whichever band the vowel's formants were in: the one that
    // falls further tells. A close vowel sung high may keep its formants in the high band
    // alone, its murmur as loud as the vowel in the formant band (copies sung 1.5 and 2
    // times as high: milk-a3's ん 10 and 20% -> 100% within 30 ms). The development banks
    // keep every ん within 30 ms; milk-a3's come nearer its maker's by the median (14 ->
    // 5 ms).
    const FadeIntoN on_formants = FadeOf(features, track, -placing.below_db, ms);
    if (features.high.size() != features.size()) return on_formants.at_ms;
    const FadeIntoN on_high = FadeOf(features, features.high, -placing.below_db, ms);
    return on_high.depth_db > on_formants.depth_db ? on_high.at_ms : on_formants.at_ms;
  }
  const std::optional<double> rise = RiseToVowel(features, track, placing.below_db, ms);
  if (!rise && frication == Frication::Glottal && features.mid.size() == features.size()) {
    return RiseToVowel(features, features.mid, kVoicedHUnderVowelDb, ms).value_or(ms);
  }
  return rise.value_or(ms);
}

// A first syllable's vowel is placed where the formant band climbs to 10 dB under the
// vowel's level; a voice so high that its first harmonic lies in that band sings i's and
// u's first formant on the harmonic, and in the band above 400 Hz such a vowel may even be
// fainter than the creak or breath before it (a vowel after a glottal stop, sung 1.5 times
// as high as milk-a3: heard 36-62 ms early). For such a voice the vowel is placed on the
// band that takes in the first harmonic, as a frication's vowel is. Not fitted: the same
// band and the same 10 dB. The development banks are sung lower and keep every place; on
// the copies sung 1.5 times as high, milk-a3's first syllables went 89.9% -> 92.1% within
// 30 ms on the odd half of its recordings and 89.9% -> 92.9% on the even half, the other
// copies sung 1.5 and 2 times as high kept theirs but for one on milk-a3's even half at 2
// times (97.0% -> 96.0%). Placed so for every voice, the development banks' first
// syllables kept their share but came 0.6 ms further from the makers' at the 90th
// percentile.
double FirstVowelOutOfSilence(const SoundFeatures& features, double ms) {
  const bool high = FirstHarmonicInFormantBand(features);
  if (!high || features.size() == 0 || features.under_frication.size() != features.size()) {
    return RefineOnset(features, SyllableKind::AfterSilence, Frication::None, ms);
  }
  const Placing placing = PlacingOf(SyllableKind::AfterSilence, Frication::None);
  return RiseToVowel(features, features.under_frication, placing.below_db, ms).value_or(ms);
}

}  // namespace renzoku
