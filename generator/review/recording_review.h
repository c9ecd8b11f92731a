#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "aliases/run_settings.h"
#include "listening/recording_report.h"
#include "review/waveform_envelope.h"

namespace renzoku {

// An alias whose syllable is heard further than this from its note start is doubtful.
inline constexpr double kDoubtfulDistanceMs = 30.0;

// The typed values as the page draws them: each text read as far as it reads as a number.
struct TypedTimes {
  double start_offset = 0;
  double increment = 0;
  double consonant = 0;
  double cutoff = 0;
  double preutterance = 0;
  double overlap = 0;

  static TypedTimes Of(const AliasParameters& parameters);
};

// Why an alias is doubtful, if it is.
enum class AliasDoubt {
  None,
  Missed,   // heard more than kDoubtfulDistanceMs from its note start
  Unclear,  // listening heard no clear onset for it
  Placed,   // heard, but listening is not sure of the place it put it on
  Unheard,  // its recording could not be listened to
};

struct ReviewedAlias {
  std::u16string alias;
  std::int32_t offset = 0;
  SyllableKind kind = SyllableKind::AfterSilence;
  double grid_note_start_ms = 0;
  std::optional<HeardSyllable> heard;
  bool ending = false;
  AliasDoubt doubt = AliasDoubt::None;
  // Where the syllable was heard, less the alias's note start (offset + preutterance):
  // positive when the note starts too early.
  double miss_ms = 0;

  double NoteStartMs(const TypedTimes& times) const { return offset + times.preutterance; }
};

// What the review page keeps of one recording: its name, what listening found, its aliases
// judged, and its waveform's envelope (never its samples).
struct RecordingReview {
  std::size_t index = 0;  // its place in the configuration file, from 0
  std::u16string name;
  RecordingReport::Audio audio = RecordingReport::Audio::NotListened;
  std::u16string problem;
  std::size_t syllables = 0;
  double duration_ms = 0;  // 0 when it was not read
  WaveformEnvelope envelope;
  std::vector<ReviewedAlias> aliases;
  std::size_t doubtful_aliases = 0;
  double largest_miss_ms = 0;  // the largest distance of a heard syllable from its note start

  bool AudioProblem() const {
    return audio == RecordingReport::Audio::Missing || audio == RecordingReport::Audio::Unreadable;
  }
  bool NoSyllable() const { return syllables == 0; }
  bool Doubtful() const { return AudioProblem() || NoSyllable() || doubtful_aliases > 0; }
};

// Judges each alias of a report against where its syllable was heard, and keeps the
// envelope of its recording, if it was read. `index` is its place in the file.
RecordingReview ReviewOf(const RecordingReport& report, const TypedTimes& times, std::size_t index);

// Marks each alias heard with no doubt yet whose confidence is `floor` or less as placed
// doubtfully: the least sure places of the file (BankDoubt::Floor()).
void MarkLeastSure(RecordingReview& recording, double floor);

// Why a recording is doubtful, in a line ("2 of 8 aliases doubtful. か sa heard 48 ms late;
// not heard clearly: さ shi"); empty when it is not.
std::u16string DoubtText(const RecordingReview& recording);

// Whether `a` belongs before `b` on the page: doubtful recordings first, worst first, the
// rest in file order. Worst is a recording that is missing or unreadable; then the one with
// more doubtful aliases; then the one heard furthest from its note starts; then one whose
// name spells no syllable (often a breath, recorded on purpose). Ties keep file order.
bool ComesBefore(const RecordingReview& a, const RecordingReview& b);

}  // namespace renzoku
