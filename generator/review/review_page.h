#pragma once

#include <string>
#include <vector>

#include "aliases/run_settings.h"
#include "listening/recording_report.h"
#include "review/recording_review.h"

namespace renzoku {

// The review page of one run: a self-contained HTML file (UTF-8, one script of its own,
// nothing fetched but the recordings beside it, which it plays) with a picture of every
// recording the run set up and its aliases, the doubtful recordings first. It keeps a small
// picture of each recording as the run observes it, so its memory does not hold any
// recording's samples.
class ReviewPage final : public RecordingObserver {
 public:
  ReviewPage(std::u16string configuration_path, AliasParameters parameters, RunOptions options);
  ~ReviewPage() override;
  ReviewPage(const ReviewPage&) = delete;
  ReviewPage& operator=(const ReviewPage&) = delete;

  void Observe(const RecordingReport& report) override;
  // The file's least sure places are marked doubtful from here.
  void FileDone(double least_sure_floor) override;

  // The whole page.
  std::string Html() const;
  // Writes the page to `path` whole or not at all (a hidden file renamed over it).
  void Write(const std::u16string& path) const;

 private:
  void AppendHeader(std::string& page, const std::vector<const RecordingReview*>& order) const;
  void AppendSection(std::string& page, const RecordingReview& recording) const;

  std::u16string configuration_path_;
  AliasParameters parameters_;
  RunOptions options_;
  TypedTimes times_;
  std::vector<RecordingReview> recordings_;
};

}  // namespace renzoku
