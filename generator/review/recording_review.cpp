/*
 * Turns a listening report into what the review page shows of one recording. ReviewOf copies the
 * report, has Judge compare each alias with the place its syllable was heard, and reduces the
 * samples to an envelope. MarkLeastSure may then add doubts, so it has to run before DoubtText and
 * ComesBefore, which read the finished doubts and their count. Whoever sets a doubt outside Judge
 * must also raise doubtful_aliases, since Doubtful() relies on it.
 */
#include "review/recording_review.h"

#include <cmath>
#include <tuple>

#include "aliases/integer_text.h"
#include "messages.h"
#include "review/picture_geometry.h"

namespace renzoku {

TypedTimes TypedTimes::Of(const AliasParameters& parameters) {
  return {
      .start_offset = LeadingNumber(parameters.start_offset),
      .increment = LeadingNumber(parameters.offset_increment),
      .consonant = LeadingNumber(parameters.consonant),
      .cutoff = LeadingNumber(parameters.cutoff),
      .preutterance = LeadingNumber(parameters.preutterance),
      .overlap = LeadingNumber(parameters.overlap),
  };
}

namespace {

// Leaves miss_ms at 0 unless the syllable was heard clearly. With offset 1000 and preutterance 60
// the note starts at 1060: a syllable heard at 1100 misses by 40 and is Missed, while one at 1030
// misses by exactly -30 and is not.
void Judge(ReviewedAlias& alias, const TypedTimes& times) {
  // An ending is where the recording stops, not a syllable listening looks for.
  if (alias.ending) return;
  if (!alias.heard) {
    alias.doubt = AliasDoubt::Unheard;
  } else if (!alias.heard->clear) {
    alias.doubt = AliasDoubt::Unclear;
  } else {
    alias.miss_ms = alias.heard->note_start_ms - alias.NoteStartMs(times);
    // Distance is tested first, so an alias that is both far off and unsure counts as Missed and
    // DoubtText gives its distance.
    if (std::fabs(alias.miss_ms) > kDoubtfulDistanceMs) {
      alias.doubt = AliasDoubt::Missed;
    } else if (alias.heard->doubtful) {
      alias.doubt = AliasDoubt::Placed;
    }
  }
}

}  // namespace

RecordingReview ReviewOf(const RecordingReport& report, const TypedTimes& times,
                         std::size_t index) {
  RecordingReview review;
  review.index = index;
  review.name = report.name;
  review.audio = report.audio;
  review.problem = report.problem;
  review.syllables = report.syllables;
  if (report.recording != nullptr) {
    review.duration_ms = report.recording->DurationMs();
    // The scale must be the one the picture uses, because the picture draws column i at pixel i. A
    // recording of 90,000 ms gets 8 ms a column.
    review.envelope =
        EnvelopeOf(*report.recording, MsPerPixel(review.duration_ms), kWaveformHalfHeight);
  }
  review.aliases.reserve(report.aliases.size());
  for (const RecordingReport::Alias& alias : report.aliases) {
    ReviewedAlias reviewed{
        .alias = alias.alias,
        .offset = alias.offset,
        .kind = alias.kind,
        .grid_note_start_ms = alias.grid_note_start_ms,
        .heard = alias.heard,
        .ending = alias.ending,
    };
    Judge(reviewed, times);
    if (reviewed.doubt != AliasDoubt::None) ++review.doubtful_aliases;
    if (reviewed.heard && reviewed.heard->clear && !reviewed.ending) {
      review.largest_miss_ms = std::max(review.largest_miss_ms, std::fabs(reviewed.miss_ms));
    }
    review.aliases.push_back(std::move(reviewed));
  }
  return review;
}

// Only an alias without a doubt is marked, so none is counted twice and a Missed one keeps its
// reason.
void MarkLeastSure(RecordingReview& recording, double floor) {
  for (ReviewedAlias& alias : recording.aliases) {
    if (alias.ending || alias.doubt != AliasDoubt::None || !alias.heard) continue;
    if (alias.heard->confidence > floor) continue;
    alias.doubt = AliasDoubt::Placed;
    ++recording.doubtful_aliases;
  }
}

std::u16string DoubtText(const RecordingReview& recording) {
  if (recording.audio == RecordingReport::Audio::Missing) {
    return recording.problem.empty() ? std::u16string(kRecordingNotFound) : recording.problem;
  }
  if (recording.audio == RecordingReport::Audio::Unreadable) {
    return ReviewUnreadableText(recording.problem);
  }
  if (recording.NoSyllable()) return std::u16string(kReviewNoSyllable);
  if (recording.doubtful_aliases == 0) return {};
  std::size_t judged = 0;
  // Endings are never judged, so they are left out of the total too.
  for (const ReviewedAlias& alias : recording.aliases) judged += alias.ending ? 0 : 1;
  std::u16string text = ReviewDoubtfulAliasesText(recording.doubtful_aliases, judged);
  // Each miss with its distance, then the aliases not heard clearly in one group.
  const char16_t* separator = u". ";
  std::u16string unclear, placed;
  for (const ReviewedAlias& alias : recording.aliases) {
    if (alias.doubt == AliasDoubt::Placed) {
      placed += placed.empty() ? u"" : u", ";
      placed += alias.alias;
    } else if (alias.doubt == AliasDoubt::Missed) {
      text += separator;
      separator = u"; ";
      text += alias.alias;
      text += u' ';
      text += ReviewMissText(alias.miss_ms);
    } else if (alias.doubt != AliasDoubt::None) {
      // Unclear and Unheard aliases share this group.
      unclear += unclear.empty() ? u"" : u", ";
      unclear += alias.alias;
    }
  }
  if (!unclear.empty()) {
    // After the count it opens a sentence of its own.
    const bool first = std::u16string_view(separator) == u". ";
    text += separator;
    text += first ? kReviewUnclearFirst : kReviewUnclear;
    text += u": ";
    text += unclear;
    separator = u"; ";
  }
  if (!placed.empty()) {
    const bool first = std::u16string_view(separator) == u". ";
    text += separator;
    text += first ? kReviewPlaceDoubtfulFirst : kReviewPlaceDoubtful;
    text += u": ";
    text += placed;
  }
  return text;
}

bool ComesBefore(const RecordingReview& a, const RecordingReview& b) {
  if (a.Doubtful() != b.Doubtful()) return a.Doubtful();
  if (!a.Doubtful()) return a.index < b.index;
  // Each key is "smaller is worse".
  const auto rank = [](const RecordingReview& r) {
    // The count is made a double before it is negated: unsigned, it would wrap round and 0 would
    // sort ahead of 3. As doubles, -3 comes before -1 and -1 before 0.
    return std::make_tuple(!r.AudioProblem(), r.NoSyllable(),
                           -static_cast<double>(r.doubtful_aliases), -r.largest_miss_ms, r.index);
  };
  return rank(a) < rank(b);
}

}  // namespace renzoku
