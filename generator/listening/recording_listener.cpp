/*
 * Turns a recording's name into a path under the configuration's folder, reads the wave and has
 * its syllables found in a filtered copy. Each early return gives no syllables and leaves the
 * reason in the report. On success the report points at this object's own samples, which the next
 * Locate replaces.
 */
#include "listening/recording_listener.h"

#include <new>
#include <utility>

#include "failure.h"
#include "listening/rumble_filter.h"
#include "listening/wave_reader.h"
#include "messages.h"
#include "platform/platform.h"

namespace renzoku {

std::u16string RecordingPath(std::u16string_view folder, std::u16string_view name) {
  std::u16string relative(name);
  for (char16_t& c : relative) {
    if (c == u'\\') c = u'/';
  }
  // Backslashes are already turned, so one test catches both kinds of leading separator.
  if (relative.empty() || relative.front() == u'/') return {};
  if (relative.size() >= 2 && relative[1] == u':') return {};
  // Each part between separators: ".." would climb out of the bank.
  for (std::size_t start = 0; start <= relative.size();) {
    // For "a/../b.wav" the parts start at 0, 2 and 5, and the second is refused. The last part
    // ends at the size, which puts `start` past it and ends the loop.
    const std::size_t end = std::min(relative.find(u'/', start), relative.size());
    if (relative.compare(start, end - start, u"..") == 0) return {};
    start = end + 1;
  }
  // Joined as it stands: `folder` must be empty or end in its separator.
  return std::u16string(folder) + relative;
}

RecordingListener::RecordingListener(const std::u16string& configuration_path)
    : folder_(configuration_path.substr(0, platform::FileNameStart(configuration_path))) {}

std::vector<HeardSyllable> RecordingListener::Locate(std::u16string_view name,
                                                     std::span<const ExpectedSyllable> expected,
                                                     double beat_ms, RecordingReport& report) {
  // Cleared before anything can fail, so a reused report keeps no earlier results.
  report.recording = nullptr;
  report.sung_from_ms.reset();
  report.last_vowel_end_ms.reset();
  recording_ = {};
  const std::u16string path = RecordingPath(folder_, name);
  if (path.empty()) {
    report.audio = RecordingReport::Audio::Unreadable;
    report.problem = std::u16string(kRecordingOutsideBank);
    return {};
  }
  if (!platform::IsFile(path)) {
    report.audio = RecordingReport::Audio::Missing;
    report.problem = std::u16string(kRecordingNotFound);
    return {};
  }
  try {
    recording_ = ReadWaveFile(path);
  } catch (const Failure& failure) {
    report.audio = RecordingReport::Audio::Unreadable;
    report.problem = failure.message();
    return {};
  } catch (const std::bad_alloc&) {
    report.audio = RecordingReport::Audio::Unreadable;
    report.problem = OutOfMemoryFailure().message();
    return {};
  }
  report.audio = RecordingReport::Audio::Heard;
  report.recording = &recording_;
  // Heard without its rumble; the review page still draws the recording as it is. The
  // copy keeps its buffer from one recording to the next.
  steadied_ = recording_;
  CutRumble(steadied_);
  HeardRecording heard = HearRecording(steadied_, expected, beat_ms);
  report.sung_from_ms = heard.sung_from_ms;
  report.last_vowel_end_ms = heard.last_vowel_end_ms;
  // A member of a local is copied on return unless moved.
  return std::move(heard.syllables);
}

}  // namespace renzoku
