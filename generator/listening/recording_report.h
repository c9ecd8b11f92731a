#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "listening/recording.h"
#include "listening/syllable_finder.h"

namespace renzoku {

// What a run learnt about one recording it set up: handed to an observer (the review
// page) as each unconfigured line is expanded.
struct RecordingReport {
  enum class Audio {
    NotListened,  // the run did not listen
    Heard,        // read and analysed
    Missing,      // no such file
    Unreadable,   // there, but not a recording renzoku can read (`problem` says why)
  };
  struct Alias {
    std::u16string alias;  // as written, suffix and number included
    std::int32_t offset;   // as written
    SyllableKind kind;
    double grid_note_start_ms;           // where the typed tempo puts the note start
    std::optional<HeardSyllable> heard;  // where listening heard it, when it listened
    bool ending = false;                 // the extra alias after the last syllable
  };

  std::u16string name;  // the recording's name as the line spells it, ".wav" included
  Audio audio = Audio::NotListened;
  std::u16string problem;
  // How many syllables the name spells; none means the recording got no alias at all.
  std::size_t syllables = 0;
  // The samples, valid during the call only (the run keeps one recording at a time).
  const Recording* recording = nullptr;
  // Where the singing starts and where its last vowel fades, when it was heard.
  std::optional<double> sung_from_ms;
  std::optional<double> last_vowel_end_ms;
  // Every alias the name gave, in order; one left out as a repeat is not here.
  std::vector<Alias> aliases;
  // The tokens of a romaji name that the table does not know, as the name spells them.
  std::vector<std::u16string> unknown_tokens;
};

class RecordingObserver {
 public:
  virtual ~RecordingObserver() = default;
  virtual void Observe(const RecordingReport& report) = 0;
  // Once every recording of the file is observed: a syllable heard with this confidence or
  // less is doubtful too, being among the file's least sure (BankDoubt::Floor()).
  virtual void FileDone(double least_sure_floor) { (void)least_sure_floor; }
};

}  // namespace renzoku
