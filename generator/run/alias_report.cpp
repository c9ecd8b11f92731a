#include "run/alias_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "listening/syllable_kind.h"
#include "messages.h"
#include "platform/platform.h"
#include "run/alias_run.h"
#include "text/utf8_append.h"

namespace renzoku {
namespace {

void AppendEscape(std::string& out, unsigned unit) {
  char escape[7];
  std::snprintf(escape, sizeof escape, "\\u%04x", unit);
  out += escape;
}

void AppendString(std::string& out, std::u16string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'"' || c == u'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      switch (c) {
        case u'\n':
          out += "\\n";
          break;
        case u'\r':
          out += "\\r";
          break;
        case u'\t':
          out += "\\t";
          break;
        default:
          AppendEscape(out, c);
      }
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) +
                          (static_cast<char32_t>(text[i + 1]) - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A lone half of a pair has no UTF-8; JSON can still name it.
      AppendEscape(out, c);
    } else {
      AppendUtf8(out, c);
    }
  }
  out += '"';
}

void AppendNumber(std::string& out, double value) {
  // Whole milliseconds as integers, anything else with the digits it needs.
  char number[32];
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(number, sizeof number, "%.0f", value);
  } else {
    std::snprintf(number, sizeof number, "%.3f", value);
    std::string trimmed = number;
    while (trimmed.back() == '0') trimmed.pop_back();
    out += trimmed;
    return;
  }
  out += number;
}

std::u16string_view HeardWord(RecordingReport::Audio audio, bool clear) {
  switch (audio) {
    case RecordingReport::Audio::Missing:
      return u"no recording";
    case RecordingReport::Audio::Unreadable:
      return u"unreadable";
    default:
      return clear ? u"clear" : u"unclear";
  }
}

bool SameFile(const std::u16string& a, const std::u16string& b) {
  // Compared whole and without case: where the system tells case apart, refusing a name
  // that differs from the input by case alone costs nothing.
  const std::u16string x = platform::AbsolutePath(a), y = platform::AbsolutePath(b);
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
    const auto slash = [](char16_t c) { return c == u'\\' ? u'/' : c; };
    if (lower(slash(x[i])) != lower(slash(y[i]))) return false;
  }
  return true;
}

}  // namespace

std::string AliasReportLine(const ReportedAlias& alias) {
  std::string line = "{\"recording\":";
  AppendString(line, alias.recording);
  line += ",\"alias\":";
  AppendString(line, alias.alias);
  line += ",\"offset\":";
  line += std::to_string(alias.offset);
  line += ",\"note_start_ms\":";
  AppendNumber(line, alias.note_start_ms);
  line += ",\"kind\":";
  AppendString(line, alias.kind);
  line += ",\"heard\":";
  AppendString(line, alias.heard);
  line += ",\"doubtful\":";
  line += alias.doubtful ? "true" : "false";
  if (!alias.unknown_tokens.empty()) {
    line += ",\"unknown_tokens\":[";
    for (std::size_t i = 0; i < alias.unknown_tokens.size(); ++i) {
      if (i > 0) line += ',';
      AppendString(line, alias.unknown_tokens[i]);
    }
    line += ']';
  }
  line += "}\n";
  return line;
}

AliasReport::AliasReport(const std::u16string& path, double preutterance)
    : file_(path), preutterance_(preutterance) {}

void AliasReport::Observe(const RecordingReport& report) {
  // Where the doubtful value stands: the last such key, since every text before or after
  // it is a JSON string, its quotes escaped.
  constexpr std::string_view kKey = "\"doubtful\":";
  for (const RecordingReport::Alias& alias : report.aliases) {
    // An ending is heard when the last vowel's fade was; a syllable when it had a clear
    // onset. What was not heard is doubtful: it stands on the tempo alone.
    // An ending before a rest is heard when its own vowel's fade was.
    const bool clear = alias.ending ? (alias.heard ? alias.heard->vowel_end_ms.has_value()
                                                   : report.last_vowel_end_ms.has_value())
                                    : alias.heard.has_value() && alias.heard->clear;
    const bool doubtful = alias.ending ? !clear : !alias.heard.has_value() || alias.heard->doubtful;
    std::string line = AliasReportLine({
        .recording = report.name,
        .alias = alias.alias,
        .offset = alias.offset,
        .note_start_ms = static_cast<double>(alias.offset) + preutterance_,
        .kind = alias.ending ? std::u16string_view(u"ending") : KindName(alias.kind),
        .heard = HeardWord(report.audio, clear),
        .doubtful = false,
        .unknown_tokens = report.unknown_tokens,
    });
    const std::size_t value = line.rfind(kKey) + kKey.size();
    std::optional<double> confidence;
    if (!alias.ending && alias.heard) confidence = alias.heard->confidence;
    lines_.push_back({line.substr(0, value), line.substr(value + std::string_view("false").size()),
                      doubtful, confidence});
  }
}

void AliasReport::FileDone(double least_sure_floor) {
  std::string text;
  for (const Line& line : lines_) {
    const bool doubtful =
        line.doubtful || (line.confidence && *line.confidence <= least_sure_floor);
    text.assign(line.before_doubtful);
    text += doubtful ? "true" : "false";
    text += line.after_doubtful;
    file_.Write(text);
  }
  lines_.clear();
}

void CheckReportPath(const std::u16string& report_path, const std::u16string& configuration_path,
                     const std::u16string& table_path) {
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
  const bool wave =
      report_path.size() >= 4 && std::equal(report_path.end() - 4, report_path.end(), u".wav",
                                            [&](char16_t a, char16_t b) { return lower(a) == b; });
  if (wave || SameFile(report_path, configuration_path) ||
      SameFile(report_path, ResultPath(configuration_path)) ||
      SameFile(report_path, ReviewPath(configuration_path)) || SameFile(report_path, table_path)) {
    throw ReportOverInputFailure(report_path);
  }
}

}  // namespace renzoku
