#include "review/recording_picture.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "messages.h"
#include "review/html_text.h"
#include "review/picture_geometry.h"

namespace renzoku {
namespace {

// Beyond this a picture without a recording would only be empty space.
constexpr double kLongestPictureMs = 600000.0;
constexpr std::size_t kMostLanes = 6;

// The time axis of one picture: milliseconds to pixels, clamped to the picture, so that an
// alias far outside it (an offset of two billion) is drawn at its edge.
class TimeAxis {
 public:
  TimeAxis(double ms_per_pixel, double extent_ms)
      : ms_per_pixel_(ms_per_pixel),
        width_(kPictureLeft + std::ceil(extent_ms / ms_per_pixel) + kPictureRight) {}

  double X(double ms) const { return std::clamp(kPictureLeft + ms / ms_per_pixel_, 0.0, width_); }
  double ms_per_pixel() const { return ms_per_pixel_; }
  double width() const { return width_; }

 private:
  double ms_per_pixel_;
  double width_;
};

// Where an alias ends: a negative cutoff is a length from the offset, a positive one is
// measured back from the end of the file, and 0 is the end of the file. Without a
// recording the end of the file is the end of the picture.
double AliasEndMs(const ReviewedAlias& alias, const TypedTimes& times, double file_end_ms) {
  if (times.cutoff < 0) return alias.offset - times.cutoff;
  return file_end_ms - times.cutoff;
}

// How far the picture reaches: the whole recording, and whatever an alias or what was
// heard puts beyond it (up to a minute more), so that an alias past the end still shows.
double ExtentMs(const RecordingReview& recording, const TypedTimes& times) {
  double latest = 0;
  for (const ReviewedAlias& alias : recording.aliases) {
    latest = std::max({latest, static_cast<double>(alias.offset),
                       alias.offset + std::max({times.consonant, times.preutterance, times.overlap,
                                                times.cutoff < 0 ? -times.cutoff : 0.0})});
    if (alias.heard) latest = std::max(latest, alias.heard->note_start_ms);
  }
  if (recording.duration_ms > 0) {
    return std::max(recording.duration_ms, std::min(latest + 200, recording.duration_ms + 60000));
  }
  return std::clamp(latest + 500, 1000.0, kLongestPictureMs);
}

class Drawing {
 public:
  Drawing(std::string& page, const RecordingReview& recording, const TypedTimes& times)
      : page_(page),
        recording_(recording),
        times_(times),
        extent_ms_(ExtentMs(recording, times)),
        axis_(
            recording.duration_ms > 0 ? MsPerPixel(recording.duration_ms) : MsPerPixel(extent_ms_),
            extent_ms_),
        file_end_ms_(recording.duration_ms > 0 ? recording.duration_ms : extent_ms_) {
    PlaceInLanes();
  }

  void Draw() {
    const int lanes_top = kWaveformBottom + 4;
    lanes_bottom_ = lanes_top + std::max<int>(1, lane_count_) * kLaneHeight;
    axis_y_ = lanes_bottom_ + 3;
    const int height = axis_y_ + 18;
    page_ += "<svg width=\"";
    Number(axis_.width());
    page_ += "\" height=\"";
    Number(height);
    // The page's script places the line of what is heard by the scale.
    page_ += "\" data-ms=\"";
    Number(axis_.ms_per_pixel());
    page_ += "\">";
    Background();
    Lanes(lanes_top);
    Grid();
    Waveform();
    for (std::size_t i = 0; i < recording_.aliases.size(); ++i) {
      Alias(recording_.aliases[i], lanes_top + lanes_[i] * kLaneHeight);
    }
    Ticks();
    if (recording_.duration_ms > 0) Line("cur", axis_.X(0), kWaveformTop, lanes_bottom_);
    page_ += "</svg>";
  }

 private:
  void Number(double value) { AppendNumber(page_, value); }
  void Text(std::u16string_view text) { AppendEscaped(page_, text); }
  void Rect(std::string_view css_class, double x, double y, double width, double height) {
    page_ += "<rect class=\"";
    page_ += css_class;
    page_ += "\" x=\"";
    Number(x);
    page_ += "\" y=\"";
    Number(y);
    page_ += "\" width=\"";
    Number(std::max(0.0, width));
    page_ += "\" height=\"";
    Number(height);
    page_ += "\"/>";
  }

  // Each alias in the first row of boxes where it overlaps nothing, its label included.
  void PlaceInLanes() {
    std::vector<double> lane_ends;
    for (const ReviewedAlias& alias : recording_.aliases) {
      const double start = axis_.X(alias.offset);
      double label = 6;
      for (const char16_t c : alias.alias) label += c < 0x80 ? 6.5 : 11.5;
      const double end = std::max(axis_.X(AliasEndMs(alias, times_, file_end_ms_)), start + label);
      std::size_t lane = 0;
      while (lane < lane_ends.size() && lane_ends[lane] > start) ++lane;
      // Aliases piled on one spot (an increment of 0) share the last row rather than make
      // one row each.
      if (lane == kMostLanes) lane = kMostLanes - 1;
      if (lane == lane_ends.size()) lane_ends.push_back(0);
      lane_ends[lane] = std::max(lane_ends[lane], end);
      lanes_.push_back(lane);
    }
    lane_count_ = lane_ends.size();
  }

  void Background() {
    if (recording_.duration_ms <= 0) {
      // No waveform to show: say why where it would be.
      page_ += "<text class=\"none\" x=\"";
      Number(kPictureLeft + 8);
      page_ += "\" y=\"";
      Number(kWaveformTop + kWaveformHalfHeight + 4);
      page_ += "\">";
      if (recording_.audio == RecordingReport::Audio::Missing) {
        Text(kRecordingNotFound);
      } else if (recording_.AudioProblem()) {
        Text(ReviewUnreadableText(recording_.problem));
      }
      page_ += "</text>";
    } else if (extent_ms_ > recording_.duration_ms) {
      const double end = axis_.X(recording_.duration_ms);
      Rect("past", end, kWaveformTop, axis_.width() - end, 2 * kWaveformHalfHeight);
    }
  }

  void Lanes(int lanes_top) {
    const double left = axis_.X(0);
    const double right = axis_.X(extent_ms_);
    for (std::size_t lane = 0; lane < std::max<std::size_t>(1, lane_count_); ++lane) {
      Rect("lane", left, lanes_top + lane * kLaneHeight + 1, right - left, kLaneHeight - 2);
    }
  }

  // The beat grid: start offset + k × increment, for as long as the picture runs; none when
  // the beats would lie closer than 3 pixels (a mistyped increment).
  void Grid() {
    const double start = times_.start_offset;
    const double step = times_.increment;
    std::vector<double> beats;
    if (step / axis_.ms_per_pixel() >= 3) {
      double k = start < 0 ? std::ceil(-start / step) : 0;
      for (; start + k * step <= extent_ms_; ++k) beats.push_back(start + k * step);
    } else if (start >= 0 && start <= extent_ms_) {
      beats.push_back(start);
    }
    if (beats.empty()) return;
    page_ += "<path class=\"grid\" d=\"";
    for (const double beat : beats) {
      page_ += 'M';
      Number(std::round(axis_.X(beat)) + 0.5);
      page_ += ' ';
      Number(kWaveformTop);
      page_ += 'V';
      Number(lanes_bottom_);
    }
    page_ += "\"/>";
  }

  // One stroke per column of pixels from its highest to its lowest sample, written relative
  // to the one before; silent columns are left to the centre line.
  void Waveform() {
    if (recording_.duration_ms <= 0) return;
    const int middle = kWaveformTop + kWaveformHalfHeight;
    page_ += "<path class=\"mid\" d=\"M";
    Number(axis_.X(0));
    page_ += ' ';
    Number(middle + 0.5);
    page_ += 'H';
    Number(axis_.X(recording_.duration_ms));
    page_ += "\"/>";
    const auto& columns = recording_.envelope.columns;
    if (columns.empty()) return;
    page_ += "<path class=\"wave\" d=\"";
    bool first = true;
    double x = 0;
    int y = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const int top = middle - columns[i].high;
      const int bottom = middle - columns[i].low + 1;
      if (bottom - top <= 1) continue;
      const double column_x = kPictureLeft + i + 0.5;
      if (first) {
        page_ += 'M';
        Number(column_x);
        page_ += ' ';
        Number(top);
        first = false;
      } else {
        page_ += 'm';
        Number(column_x - x);
        if (top >= y) page_ += ' ';
        Number(top - y);
      }
      page_ += 'v';
      Number(bottom - top);
      x = column_x;
      y = bottom;
    }
    page_ += "\"/>";
  }

  void Alias(const ReviewedAlias& alias, int lane_top) {
    const bool doubtful = alias.doubt != AliasDoubt::None;
    page_ += doubtful       ? "<g class=\"a doubt\""
             : alias.ending ? "<g class=\"a end\""
                            : "<g class=\"a\"";
    // Where a click plays it from and to, in ms.
    const double end_ms = AliasEndMs(alias, times_, file_end_ms_);
    page_ += " data-b=\"";
    Number(alias.offset);
    page_ += "\" data-e=\"";
    Number(end_ms);
    page_ += "\">";
    Title(alias);
    const double start = axis_.X(alias.offset);
    const double end = std::max(start, axis_.X(end_ms));
    Rect("box", start, lane_top + 1, end - start, kLaneHeight - 2);
    if (times_.consonant > 0) {
      const double consonant_end = axis_.X(alias.offset + times_.consonant);
      Rect("con", start, lane_top + 1, consonant_end - start, kLaneHeight - 2);
    }
    const double note_start = axis_.X(alias.NoteStartMs(times_));
    if (alias.doubt == AliasDoubt::Missed) {
      const double heard = axis_.X(alias.heard->note_start_ms);
      Rect("miss", std::min(note_start, heard), kWaveformTop, std::fabs(heard - note_start),
           2 * kWaveformHalfHeight);
    }
    Line("ovl", axis_.X(alias.offset + times_.overlap), lane_top + 1, lane_top + kLaneHeight - 1);
    Line("pre", note_start, kWaveformTop, lane_top + kLaneHeight - 1);
    if (alias.heard && !alias.ending) Heard(*alias.heard);
    page_ += "<text class=\"l\" x=\"";
    Number(start + 3);
    page_ += "\" y=\"";
    Number(lane_top + kLaneHeight - 4);
    page_ += "\">";
    Text(alias.alias);
    page_ += "</text></g>";
  }

  void Title(const ReviewedAlias& alias) {
    page_ += "<title>";
    std::u16string title = alias.alias;
    title += u" (";
    title += alias.ending ? kReviewEndingNotJudged : KindName(alias.kind);
    title += u"): ";
    title += ReviewNoteStartText(alias.NoteStartMs(times_));
    if (alias.heard && alias.heard->clear && !alias.ending) {
      title += u", ";
      title += ReviewHeardAtText(alias.heard->note_start_ms);
      title += u", ";
      title += ReviewMissText(alias.miss_ms);
      if (alias.doubt == AliasDoubt::Placed) {
        title += u", ";
        title += kReviewPlaceDoubtful;
      }
    } else if (alias.doubt == AliasDoubt::Unclear) {
      title += u", ";
      title += kReviewUnclear;
    } else if (alias.doubt == AliasDoubt::Unheard) {
      title += u", ";
      title += kReviewUnheard;
    }
    Text(title);
    page_ += "</title>";
  }

  void Line(std::string_view css_class, double x, double top, double bottom) {
    page_ += "<path class=\"";
    page_ += css_class;
    page_ += "\" d=\"M";
    Number(x);
    page_ += ' ';
    Number(top);
    page_ += 'V';
    Number(bottom);
    page_ += "\"/>";
  }

  // Triangles pointing down at the top of the waveform: the vowel onset filled, with a line
  // down through the waveform; the consonant start hollow. A syllable not heard clearly
  // gets one grey hollow triangle where the tempo puts it.
  void Heard(const HeardSyllable& heard) {
    const auto triangle = [this](std::string_view css_class, double x, int size,
                                 std::string_view after) {
      page_ += "<path class=\"";
      page_ += css_class;
      page_ += "\" d=\"M";
      Number(x);
      page_ += ' ';
      Number(kWaveformTop);
      page_ += 'l';
      Number(-size / 2.0);
      page_ += ' ';
      Number(-size);
      page_ += 'h';
      Number(size);
      page_ += 'z';
      page_ += after;
      page_ += "\"/>";
    };
    const double onset = axis_.X(heard.note_start_ms);
    if (!heard.clear) {
      triangle("guess", onset, 8, "");
      return;
    }
    if (heard.consonant_start_ms < heard.note_start_ms - axis_.ms_per_pixel()) {
      triangle("cs", axis_.X(heard.consonant_start_ms), 7, "");
    }
    triangle("on", onset, 8, "v" + std::to_string(2 * kWaveformHalfHeight));
  }

  // Ticks every fifth of a label step, labels at least 60 pixels apart.
  void Ticks() {
    double step = 100;
    for (const double candidate :
         {100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0, 60000.0}) {
      step = candidate;
      if (candidate / axis_.ms_per_pixel() >= 60) break;
    }
    const double minor = step / 5;
    page_ += "<path class=\"tick\" d=\"M";
    Number(axis_.X(0));
    page_ += ' ';
    Number(axis_y_ + 0.5);
    page_ += 'H';
    Number(axis_.X(extent_ms_));
    const auto count = static_cast<long long>(extent_ms_ / minor);
    for (long long k = 0; k <= count; ++k) {
      page_ += 'M';
      Number(std::round(axis_.X(k * minor)) + 0.5);
      page_ += ' ';
      Number(axis_y_);
      page_ += k % 5 == 0 ? "v5" : "v3";
    }
    page_ += "\"/>";
    for (long long k = 0; k <= count; k += 5) {
      page_ += "<text class=\"t\" x=\"";
      Number(std::round(axis_.X(k * minor)) + 0.5);
      page_ += "\" y=\"";
      Number(axis_y_ + 15);
      page_ += "\">";
      Number(k * minor);
      page_ += "</text>";
    }
  }

  std::string& page_;
  const RecordingReview& recording_;
  const TypedTimes& times_;
  double extent_ms_;
  TimeAxis axis_;
  double file_end_ms_;
  std::vector<std::size_t> lanes_;
  std::size_t lane_count_ = 0;
  int lanes_bottom_ = 0;
  int axis_y_ = 0;
};

}  // namespace

void AppendPicture(std::string& page, const RecordingReview& recording, const TypedTimes& times) {
  Drawing(page, recording, times).Draw();
}

}  // namespace renzoku
