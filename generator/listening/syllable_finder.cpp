#include "listening/syllable_finder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "listening/humming_room.h"
#include "listening/onset_candidates.h"
#include "listening/sound_features.h"
#include "listening/sung_span.h"
#include "listening/tempo_follower.h"

namespace renzoku {
namespace {

// A candidate taken this faintly (against the recording's strongest of its kind) still
// places its syllable, but the syllable is reported unclear, for a look by ear. On the
// development bank 0.3 flags 4% of the syllables, 40% of which are more than 30 ms off the
// maker's, against 3% of the rest; 0.5 would flag 10%.
constexpr double kClear = 0.3;

// A rival candidate is another moment than the one taken (beyond 20 ms, a peak of the
// same move) within 0.35 beat of it, where a neighbour's syllable would begin.
constexpr double kRivalFarMs = 20.0;
constexpr double kRivalBeats = 0.35;
constexpr double kNearRivalMs = 80.0;
// Strengths are counted against this at least, so that a faint candidate's rivals are
// not made huge.
constexpr double kFaintest = 0.15;

constexpr std::size_t kKinds = static_cast<std::size_t>(SyllableKind::SyllabicN) + 1;

// A ん, the second of two as well (the same sound again).
bool IsN(const ExpectedSyllable& syllable) {
  return syllable.kind == SyllableKind::SyllabicN ||
         (syllable.kind == SyllableKind::SameVowel &&
          syllable.consonant == SyllableKind::SyllabicN);
}

// What the sound should show for a syllable: its kind, except
//  - a first syllable that starts with a nasal or a glide is found like one after a vowel:
//    the first rise out of silence is its murmur or its glide, not its vowel (a first r is
//    sung like a stop, d-like, and is found like any syllable after silence);
//  - a vowel after ん opens from ん's closure, so it is found like a nasal's vowel;
//  - a palatal r (rya, ryu, ryo, rye) is a tap, a brief closure, then a y gliding into
//    the vowel: the glide's move is the stronger change, and a liquid's evidence (the shape
//    arriving at the vowel's) finds it, 45 to 105 ms after the vowel the makers hear where
//    the level climbs out of the tap. It is found and placed as a plosive is, the whole
//    level climbing to 6 dB below the vowel's (the odd half, placed so on the liquid's own
//    candidates with the whole level at 3, 4, 6, 8, 10 dB: 89%, 92%, 92%, 86%, 92% of
//    palatal r within 30 ms, from 86%; found so too, liquids 97.1% -> 99.0%; the even half
//    95.6% -> 97.8% of liquids). A high voice may still show no change at the tap: its
//    place then goes back out of the tap (OutOfTheTap).
SyllableKind ListenedKind(std::span<const ExpectedSyllable> expected, std::size_t i) {
  const ExpectedSyllable& syllable = expected[i];
  if (syllable.kind == SyllableKind::AfterSilence &&
      (syllable.consonant == SyllableKind::Nasal || syllable.consonant == SyllableKind::Glide)) {
    return syllable.consonant;
  }
  if (syllable.kind == SyllableKind::NoConsonant && i > 0 && IsN(expected[i - 1])) {
    return SyllableKind::Nasal;
  }
  if (syllable.kind == SyllableKind::Liquid && syllable.palatal) return SyllableKind::Plosive;
  return syllable.kind;
}

// How a syllable's heard candidate is placed finely: by its kind as listened, except that
// a first syllable opening with a stop or a frication is placed as that consonant is
// after a vowel: the silence before it is its closure, and a voiced one's buzz (d, z, v)
// would otherwise pass for its vowel (one syllable in 70 better on each half of the
// development banks; the rest unchanged).
SyllableKind PlacedKind(const ExpectedSyllable& syllable, SyllableKind listened) {
  if (syllable.kind == SyllableKind::AfterSilence && IsStopOrFrication(syllable.consonant)) {
    return syllable.consonant;
  }
  return listened;
}

// A vowel after ん is found like a nasal's, but placed as a first syllable is, where the
// formant band has climbed out of the closure to 10 dB below the vowel: the murmur's own
// change comes first, the vowel the maker hears after it (vowels after vowels, odd half
// 75% -> 80%, even 89% -> 89%; 3 and 6 dB did the same on the odd half). A ん sung open, a
// nasal vowel with no closure to climb out of, turns into the vowel as one vowel into
// another, and is placed along that move (vowels after vowels, odd half 89.9% -> 91.3%,
// even 96.4% unchanged; placing every vowel after ん so put a closed ん's vowel 45 ms late).
double VowelAfterN(const SoundFeatures& features, double ms) {
  if (const std::optional<double> rise = OutOfClosure(features, ms)) return *rise;
  return AlongTheMove(features, ms).value_or(ms);
}

// A consonant whose start (ConsonantStart) lies this near its vowel showed no dip.
constexpr double kNoDipWithinMs = 20.0;

bool HasConsonant(SyllableKind kind) {
  return kind != SyllableKind::NoConsonant && kind != SyllableKind::SameVowel &&
         kind != SyllableKind::SyllabicN && kind != SyllableKind::AfterSilence;
}

// Where the consonant before a vowel onset starts: going back from the onset, the first
// frame where the voice is again as loud in its formant band as the vowel that follows,
// less 6 dB; at most 250 ms back.
double ConsonantStart(const SoundFeatures& features, double onset_ms) {
  if (features.size() == 0) return onset_ms;
  const auto at = [&](double ms) {
    const double frame = ms / features.hop_ms;
    return static_cast<std::size_t>(
        std::clamp(frame, 0.0, static_cast<double>(features.size() - 1)));
  };
  const std::size_t onset = at(onset_ms);
  const float vowel = features.mid[at(onset_ms + 40.0)];
  const std::size_t earliest = at(onset_ms - 250.0);
  std::size_t f = onset > 2 ? onset - 2 : 0;
  while (f > earliest && features.mid[f] < vowel - 6.0f) --f;
  return std::min(onset_ms, features.TimeMs(f));
}

}  // namespace

std::vector<HeardSyllable> FindSyllables(const Recording& recording,
                                         std::span<const ExpectedSyllable> expected,
                                         double beat_ms) {
  return HearRecording(recording, expected, beat_ms).syllables;
}

HeardRecording HearRecording(const Recording& recording, std::span<const ExpectedSyllable> expected,
                             double beat_ms) {
  HeardRecording result;
  std::vector<HeardSyllable>& heard = result.syllables;
  if (expected.empty()) return result;
  const SoundFeatures recorded = ComputeFeatures(recording);
  const std::optional<SungSpan> span = FindSungSpan(recorded, beat_ms);
  // Syllables are heard in the voice alone: a hum's periodicity is not the singer's.
  const SoundFeatures features = WithoutTheHum(recorded);
  if (span) {
    result.sung_from_ms = span->from_ms;
    result.last_vowel_end_ms = span->until_ms;
  }
  std::array<std::optional<std::vector<OnsetCandidate>>, kKinds> by_kind;
  std::vector<std::vector<OnsetCandidate>> candidates;
  std::vector<double> grid;
  std::vector<SyllableKind> kinds;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    kinds.push_back(ListenedKind(expected, i));
    auto& found = by_kind[static_cast<std::size_t>(kinds.back())];
    if (!found) found = FindOnsetCandidates(features, kinds.back());
    candidates.push_back(*found);
    grid.push_back(expected[i].grid_ms);
  }
  std::vector<bool> sung_late;
  for (const ExpectedSyllable& syllable : expected) {
    sung_late.push_back(syllable.kind == SyllableKind::SyllabicN);
  }
  const std::vector<FollowedSyllable> followed =
      FollowTempo(candidates, grid, beat_ms, span, sung_late);
  if (followed.size() != expected.size()) {
    for (const ExpectedSyllable& syllable : expected) {
      heard.push_back({syllable.grid_ms, syllable.grid_ms, false, true, 0.0});
    }
    return result;
  }
  // The recording's beat as followed: the median gap between neighbours.
  double beat = beat_ms;
  if (followed.size() > 1) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < followed.size(); ++i) {
      gaps.push_back(followed[i].ms - followed[i - 1].ms);
    }
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    if (gaps[gaps.size() / 2] > 0.0) beat = gaps[gaps.size() / 2];
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const FollowedSyllable& place = followed[i];
    const SyllableKind placed = PlacedKind(expected[i], kinds[i]);
    double note = place.ms;
    if (place.heard && expected[i].kind == SyllableKind::NoConsonant &&
        kinds[i] == SyllableKind::Nasal) {
      note = VowelAfterN(features, place.ms);
    } else if (place.heard && placed == SyllableKind::Glide) {
      const bool near_vowel = expected[i].glide_near_vowel;
      note = i > 0 && IsN(expected[i - 1]) ? GlideAfterN(features, place.ms, near_vowel)
                                           : IntoGlideVowel(features, place.ms, near_vowel);
    } else if (place.heard && expected[i].kind == SyllableKind::AfterSilence &&
               kinds[i] == SyllableKind::Nasal && expected[i].palatal) {
      note = OutOfMurmurAfterSilence(features, place.ms);
    } else if (place.heard && expected[i].kind == SyllableKind::AfterSilence &&
               expected[i].consonant == SyllableKind::NoConsonant) {
      note = FirstVowelOutOfSilence(features, place.ms);
    } else if (place.heard) {
      note = RefineOnset(features, placed, expected[i].frication, place.ms, expected[i].palatal);
      if (expected[i].kind == SyllableKind::Liquid && expected[i].palatal) {
        note = OutOfTheTap(features, note);
      }
    }
    // Only a first syllable placed as its stop or frication can open with a buzz.
    if (place.heard && expected[i].kind == SyllableKind::AfterSilence && placed != kinds[i]) {
      note = PastTheBuzz(features, note, expected[i].consonant, expected[i].palatal);
    }
    const double consonant = HasConsonant(kinds[i]) ? ConsonantStart(features, note) : note;
    PlaceEvidence evidence;
    evidence.soft_start =
        expected[i].kind == SyllableKind::AfterSilence && !IsStopOrFrication(expected[i].consonant);
    evidence.after_n = i > 0 && IsN(expected[i - 1]);
    evidence.no_dip = HasConsonant(kinds[i]) && note - consonant <= kNoDipWithinMs;
    evidence.candidate = place.heard;
    evidence.moved_ms = place.heard ? std::abs(note - place.ms) : 0.0;
    evidence.strength = place.heard ? place.strength : 0.0;
    for (const OnsetCandidate& other : candidates[i]) {
      const double away = std::abs(other.ms - place.ms);
      const double against = other.strength / std::max(evidence.strength, kFaintest);
      if (away > kRivalFarMs && away < kRivalBeats * beat) {
        evidence.rival = std::max(evidence.rival, against);
      }
      if (away > kRivalFarMs && away <= kNearRivalMs) {
        evidence.near_rival = std::max(evidence.near_rival, against);
      }
    }
    for (const std::size_t j : {i - 1, i + 1}) {
      if (j >= followed.size()) continue;  // i - 1 wraps round at the first
      const double gap = std::abs(followed[j].ms - place.ms);
      evidence.off_beat = std::max(evidence.off_beat, std::abs(gap - beat) / beat);
    }
    if (features.size() > 0) {
      const auto last = static_cast<std::ptrdiff_t>(features.size()) - 1;
      const auto frame =
          std::clamp<std::ptrdiff_t>(std::lround(place.ms / features.hop_ms), 0, last);
      const float peak = features.change[frame];
      evidence.change_db = peak;
      std::ptrdiff_t from = frame, to = frame;
      while (from > 0 && features.change[from - 1] >= 0.5f * peak) --from;
      while (to < last && features.change[to + 1] >= 0.5f * peak) ++to;
      evidence.move_ms = features.hop_ms * static_cast<double>(to - from + 1);
    }
    const double confidence = PlaceConfidence(expected[i].kind, evidence);
    const bool clear = place.heard && place.strength >= kClear;
    heard.push_back({note, consonant, clear, confidence < kDoubtfulBelow, confidence, evidence,
                     VowelFadeAfter(recorded, note)});
  }
  // The ending goes where the last syllable's vowel fades: the end of the singing, unless
  // a voice after it (a hum, a word) made that lie.
  if (const std::optional<double> fade = VowelFadeAfter(recorded, heard.back().note_start_ms)) {
    result.last_vowel_end_ms = fade;
  }
  return result;
}

}  // namespace renzoku
