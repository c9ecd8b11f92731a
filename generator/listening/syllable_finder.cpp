#include "syllable_finder.h"

#include <algorithm>
#include <array>
#include <optional>

#include "onset_candidates.h"
#include "sound_features.h"
#include "sung_span.h"
#include "tempo_follower.h"

namespace renzoku {
namespace {

// A candidate taken this faintly (against the recording's strongest of its kind) still
// places its syllable, but the syllable is reported unclear, for a look by ear. On the
// development bank 0.3 flags 4% of the syllables, 40% of which are more than 30 ms off the
// maker's, against 3% of the rest; 0.5 would flag 10%.
constexpr double kClear = 0.3;

constexpr std::size_t kKinds = static_cast<std::size_t>(SyllableKind::SyllabicN) + 1;

// What the sound should show for a syllable: its kind, except
//  - a first syllable that starts with a nasal or a glide is found like one after a vowel:
//    the first rise out of silence is its murmur or its glide, not its vowel (a first r is
//    sung like a stop, d-like, and is found like any syllable after silence);
//  - a vowel after ん opens from ん's closure, so it is found like a nasal's vowel.
SyllableKind ListenedKind(std::span<const ExpectedSyllable> expected, std::size_t i) {
  const ExpectedSyllable& syllable = expected[i];
  if (syllable.kind == SyllableKind::AfterSilence &&
      (syllable.consonant == SyllableKind::Nasal || syllable.consonant == SyllableKind::Glide)) {
    return syllable.consonant;
  }
  if (syllable.kind == SyllableKind::NoConsonant && i > 0 &&
      expected[i - 1].kind == SyllableKind::SyllabicN) {
    return SyllableKind::Nasal;
  }
  return syllable.kind;
}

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
  const SoundFeatures features = ComputeFeatures(recording);
  const std::optional<SungSpan> span = FindSungSpan(features);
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
  const std::vector<FollowedSyllable> followed = FollowTempo(candidates, grid, beat_ms, span);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (i >= followed.size()) {
      heard.push_back({expected[i].grid_ms, expected[i].grid_ms, false, true});
      continue;
    }
    const double note = followed[i].heard
                            ? RefineOnset(features, kinds[i], expected[i].frication, followed[i].ms)
                            : followed[i].ms;
    const double consonant = HasConsonant(kinds[i]) ? ConsonantStart(features, note) : note;
    const bool clear = followed[i].heard && followed[i].strength >= kClear;
    heard.push_back({note, consonant, clear, !clear});
  }
  return result;
}

}  // namespace renzoku
