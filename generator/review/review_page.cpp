/*
 * Gathers the judged recordings of one configuration file and writes them as a single HTML page.
 * The constructor reads the typed values as numbers once, Observe judges and stores each report,
 * and FileDone adds the doubts that depend on the whole file. Html then sorts pointers to the
 * recordings and joins head, style, header, sections and script. FileDone belongs after the last
 * Observe and before Html or Write, or some recordings would lack those marks. Names, paths and
 * typed texts reach the page through AppendEscaped, or through AppendRelativeUrl for a player's
 * address.
 */
#include "review/review_page.h"

#include <algorithm>
#include <string_view>

#include "aliases/option_words.h"
#include "listening/recording_listener.h"
#include "messages.h"
#include "platform/platform.h"
#include "platform/replacement_file.h"
#include "review/html_text.h"
#include "review/recording_picture.h"

namespace renzoku {
namespace {

// The page's one script: a click on an alias plays its recording from the alias's offset to
// its cutoff, and a line in the picture follows what is heard. Without it the page reads
// the same and each recording still plays from its own player.
constexpr std::string_view kScript = R"js((function(){
var playing=null;
function mark(a){
var s=a.closest("section"),v=s&&s.querySelector("svg[data-ms]"),m=v&&v.querySelector(".cur");
if(!m)return;
m.setAttribute("transform","translate("+(a.currentTime*1000/v.dataset.ms)+" 0)");
m.classList.add("go");
}
function follow(){
var a=playing;
if(!a)return;
if(a.dataset.end&&a.currentTime>=+a.dataset.end)a.pause();
mark(a);
if(!a.paused)requestAnimationFrame(follow);
}
document.addEventListener("click",function(e){
var g=e.target.closest&&e.target.closest("g[data-b]"),s=g&&g.closest("section"),a=s&&s.querySelector("audio");
if(!a)return;
var b=+g.dataset.b,end=+g.dataset.e;
a.currentTime=Math.max(0,b)/1000;
if(end>b)a.dataset.end=end/1000;else delete a.dataset.end;
mark(a);
a.play().catch(function(){});
});
document.addEventListener("play",function(e){
document.querySelectorAll("audio").forEach(function(o){if(o!==e.target)o.pause();});
playing=e.target;
requestAnimationFrame(follow);
},true);
document.addEventListener("pause",function(e){delete e.target.dataset.end;mark(e.target);},true);
document.addEventListener("seeked",function(e){mark(e.target);},true);
})();
)js";

// The page runs only its own script, allowed by its hash (the SHA-256 of kScript, in
// base64: change both together), and fetches nothing but the recordings beside it.
constexpr std::string_view kHead = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'; media-src 'self'; script-src 'sha256-8GBEgkowUwguyu2AioEpxkCnkhAOybMTyfm2CX3LJF8='">
<meta name="viewport" content="width=device-width, initial-scale=1">
)";

// Latin letters in the usual sans-serif, kana in a Japanese font of each system (Windows,
// macOS, then Linux): a browser without a default one would draw the aliases as boxes.
constexpr std::string_view kStyle = R"(<style>
body{font:14px/1.4 "Segoe UI",Arial,"Liberation Sans","Yu Gothic UI",Meiryo,"Hiragino Sans","Hiragino Kaku Gothic ProN","Noto Sans CJK JP","IPAexGothic","IPAPGothic",sans-serif;color:#222;margin:0;background:#f4f5f7}
header,main{padding:12px 20px}
header{background:#fff;border-bottom:1px solid #ccd}
h1{font-size:20px;margin:0 0 2px}
h2{font-size:16px;margin:18px 0 6px}
h3{font-size:15px;margin:0 0 4px;font-weight:normal}
.path,.typed td,pre{font-family:Consolas,Menlo,"DejaVu Sans Mono","Liberation Mono","MS Gothic","Osaka-Mono","Noto Sans Mono CJK JP","IPAGothic",monospace}
.path{margin:0 0 10px;word-break:break-all}
.facts{display:flex;flex-wrap:wrap;gap:10px 28px;align-items:flex-start}
table{border-collapse:collapse}
th,td{text-align:left;padding:1px 10px 1px 0;vertical-align:top}
th{font-weight:normal;color:#555}
.options td{max-width:430px}
.count td{font-weight:bold}
.warn td{color:#b35300}
.legend{display:flex;flex-wrap:wrap;gap:2px 22px;list-style:none;padding:0;margin:10px 0 0;font-size:13px}
.k{display:inline-block;width:18px;height:11px;margin-right:5px;vertical-align:-1px}
.k.w{background:#4a5568;height:9px}
.k.g{width:0;border-left:1px dashed #8890a0;height:13px}
.k.o{background:#d5dde9}
.k.c{background:#f7c6d5}
.k.p{width:2px;background:#d11}
.k.v{width:2px;background:#1a9a3a}
.k.b{border:2px solid #e67700;background:#fff;width:14px;height:7px}
.k.m{background:#ffcf99}
.k.e{border:1px dashed #7d8ca3;background:#fff;width:16px;height:9px}
.sym{width:auto;height:auto;font-size:12px}
.on-s{color:#1d5fd1}.gu-s{color:#999}
.order{color:#555;margin:0 0 6px;font-size:13px}
ol.doubt{margin:0;padding-left:28px}
ol.doubt li{margin:1px 0}
.why{color:#b35300}
.ok{color:#2a7a3a}
section{background:#fff;border:1px solid #d8dbe2;border-radius:4px;margin:0 0 12px;padding:8px 10px}
section.bad{border-left:5px solid #e67700}
.pic{overflow-x:auto}
svg{display:block}
pre{margin:6px 0 0;font-size:12px;background:#f7f7f9;padding:4px 6px;overflow-x:auto}
.none{fill:#b35300;font-size:13px}
.past{fill:#ebebeb}
.lane{fill:#d5dde9}
.box{fill:#fff;stroke:#7d8ca3}
.con{fill:#f7c6d5}
.grid{stroke:#8890a0;stroke-dasharray:3 3}
.mid{stroke:#c8ccd6}
.wave{stroke:#4a5568}
.pre{stroke:#d11;stroke-width:1.5}
.ovl{stroke:#1a9a3a;stroke-width:1.5}
.miss{fill:#ff8800;fill-opacity:.35}
.on{fill:#1d5fd1;stroke:#1d5fd1;stroke-opacity:.55}
.cs{fill:#fff;stroke:#1d5fd1}
.guess{fill:#fff;stroke:#999}
.doubt .box{stroke:#e67700;stroke-width:2}
.doubt .l{fill:#a04a00;font-weight:bold}
.end .box{stroke-dasharray:3 2}
.a:hover .box{stroke:#000;stroke-width:2}
.a{cursor:pointer}
.cur{stroke:#0a7d2c;stroke-width:2;visibility:hidden}
.cur.go{visibility:visible}
audio{display:block;height:32px;margin:4px 0 0}
.l{font-size:11px}
.tick{stroke:#666;fill:none}
.t{font-size:10px;fill:#555;text-anchor:middle}
</style>
)";

// An option's word as renzoku-cli and the settings file spell it (ASCII).
std::u16string Word(std::string_view word) {
  // Each byte becomes one UTF-16 unit, which is right for ASCII only; a word with other UTF-8
  // characters would come out garbled.
  return std::u16string(word.begin(), word.end());
}

void AppendCount(std::string& page, std::size_t count) {
  AppendNumber(page, static_cast<double>(count));
}

// Writes the id of a recording's section, counted from 1: index 0 gives "r1". The list in the
// header and the sections both build their ids here, so links and targets agree. The index is the
// place in the file, not on the page, so sorting does not change it.
void AppendAnchor(std::string& page, std::size_t index) {
  page += 'r';
  AppendCount(page, index + 1);
}

// A row of a two-column table: its label, then its value as text.
void AppendRow(std::string& page, std::u16string_view label, std::u16string_view value,
               std::string_view row_class = {}) {
  // With a class the tag is left open inside the attribute's quote and closed below. The class is
  // written unescaped, so callers must pass a plain class name, never text from the user.
  page += row_class.empty() ? "<tr>" : "<tr class=\"";
  if (!row_class.empty()) {
    page += row_class;
    page += "\">";
  }
  page += "<th>";
  AppendEscaped(page, label);
  page += "</th><td>";
  AppendEscaped(page, value);
  page += "</td></tr>";
}

// AppendRow takes UTF-16, and decimal digits are ASCII, so widening them unit by unit is exact.
std::u16string CountText(std::size_t count) {
  const std::string digits = std::to_string(count);
  return std::u16string(digits.begin(), digits.end());
}

// A player of the recording, for a recording that is there: its address is relative to the
// page, which lies beside the configuration file as the recordings do. A recording whose
// name spells no syllable was not looked at by the run, so it is looked for here.
void AppendPlayer(std::string& page, const RecordingReview& recording,
                  const std::u16string& configuration_path) {
  using Audio = RecordingReport::Audio;
  // Unreadable means the run could not make use of the file, yet a browser may still play it, so
  // it keeps its player unless the problem is that it lies outside the bank. A Missing recording
  // gets none.
  bool there = recording.audio == Audio::Heard ||
               (recording.audio == Audio::Unreadable && recording.problem != kRecordingOutsideBank);
  if (recording.audio == Audio::NotListened) {
    // The part of the path before the file name is the folder that the recording's name is
    // relative to. An empty result counts as not there.
    const std::u16string path = RecordingPath(
        configuration_path.substr(0, platform::FileNameStart(configuration_path)), recording.name);
    there = !path.empty() && platform::IsFile(path);
  }
  if (!there) return;
  // The address is built apart from the page because AppendRelativeUrl can refuse a name; by then
  // the page would already hold half an audio element. It goes in unescaped, as percent-encoding
  // leaves nothing that is markup.
  std::string address;
  if (!AppendRelativeUrl(address, recording.name)) return;
  // Asks the browser to fetch no audio until it is played, since a page may hold a player for each
  // of a great many recordings.
  page += "<audio controls preload=\"none\" src=\"";
  page += address;
  page += "\"></audio>\n";
}

// The swatch is markup and is written as it stands, so it must be a literal of this program; only
// the text is escaped.
void AppendLegendItem(std::string& page, std::string_view swatch, std::u16string_view text) {
  page += "<li>";
  page += swatch;
  AppendEscaped(page, text);
  page += "</li>";
}

}  // namespace

// The times are read from the member parameters_, not from the argument, which has been moved from
// by then. This needs parameters_ to be declared before times_ in the class, because members are
// initialised in the order of their declaration.
ReviewPage::ReviewPage(std::u16string configuration_path, AliasParameters parameters,
                       RunOptions options)
    : configuration_path_(std::move(configuration_path)),
      parameters_(std::move(parameters)),
      options_(std::move(options)),
      times_(TypedTimes::Of(parameters_)) {}

ReviewPage::~ReviewPage() = default;

// The size is taken before the new entry is added, so the first report gets index 0. Reports must
// therefore arrive in the order of the configuration file for the index to be the place in it.
void ReviewPage::Observe(const RecordingReport& report) {
  recordings_.push_back(ReviewOf(report, times_, recordings_.size()));
}

// The floor is a measure for the whole file, so it can only be applied once all recordings are
// stored. A second call with the same floor changes nothing, as the marked aliases already have a
// doubt.
void ReviewPage::FileDone(double least_sure_floor) {
  for (RecordingReview& recording : recordings_) MarkLeastSure(recording, least_sure_floor);
}

// Builds the whole page in memory and changes nothing in the object. Pointers are sorted rather
// than the recordings, so recordings_ stays in file order and no envelope is copied; they stay
// valid because nothing is added to the vector meanwhile.
std::string ReviewPage::Html() const {
  std::vector<const RecordingReview*> order;
  order.reserve(recordings_.size());
  for (const RecordingReview& recording : recordings_) order.push_back(&recording);
  std::stable_sort(
      order.begin(), order.end(),
      [](const RecordingReview* a, const RecordingReview* b) { return ComesBefore(*a, *b); });

  std::string page;
  // Only an estimate to save reallocations: 100 recordings reserve 1,642,496 bytes, and a longer
  // page still grows as needed.
  page.reserve(4096 + recordings_.size() * 16384);
  page += kHead;
  page += "<title>";
  AppendEscaped(page, kReviewHeading);
  page += ": ";
  AppendEscaped(page, configuration_path_);
  page += "</title>\n";
  page += kStyle;
  page += "</head><body>\n";
  AppendHeader(page, order);
  page += "<main>\n";
  bool others = false;
  for (const RecordingReview* recording : order) {
    // ComesBefore puts the doubtful recordings first, so the first one without doubt starts the
    // rest, and the flag keeps the heading to one. If all are doubtful, there is no heading.
    if (!recording->Doubtful() && !others) {
      page += "<h2>";
      AppendEscaped(page, kReviewOthersHeading);
      page += "</h2>\n";
      others = true;
    }
    AppendSection(page, *recording);
  }
  // Nothing may stand between the script tags but kScript itself, not even a line break: the
  // browser hashes the element's exact content and refuses to run it if the hash differs from the
  // one in kHead.
  page += "</main>\n<script>";
  page += kScript;
  page += "</script>\n</body></html>\n";
  return page;
}

// Writes the summary at the top: typed values, options, counts, legend and the list of doubtful
// recordings. The counts come from recordings_, while the list needs `order`, sorted by
// ComesBefore.
void ReviewPage::AppendHeader(std::string& page,
                              const std::vector<const RecordingReview*>& order) const {
  std::size_t aliases = 0, doubtful_aliases = 0, missing = 0, unreadable = 0, doubtful = 0;
  // The counts overlap and are not meant to add up: a missing recording is also a doubtful one,
  // and its aliases that went unheard are among the doubtful aliases.
  for (const RecordingReview& recording : recordings_) {
    aliases += recording.aliases.size();
    doubtful_aliases += recording.doubtful_aliases;
    missing += recording.audio == RecordingReport::Audio::Missing ? 1 : 0;
    unreadable += recording.audio == RecordingReport::Audio::Unreadable ? 1 : 0;
    doubtful += recording.Doubtful() ? 1 : 0;
  }
  page += "<header id=\"top\"><h1>";
  AppendEscaped(page, kReviewHeading);
  page += "</h1><p class=\"path\">";
  AppendEscaped(page, configuration_path_);
  page += "</p>\n<div class=\"facts\"><table class=\"typed\">";
  // These are the texts as typed, while the pictures use the numbers read from them, so the two
  // can differ where a text is not wholly a number.
  AppendRow(page, kStartOffsetLabel, parameters_.start_offset);
  AppendRow(page, kOffsetIncrementLabel, parameters_.offset_increment);
  AppendRow(page, kConsonantLabel, parameters_.consonant);
  AppendRow(page, kCutoffLabel, parameters_.cutoff);
  AppendRow(page, kPreutteranceLabel, parameters_.preutterance);
  AppendRow(page, kOverlapLabel, parameters_.overlap);
  page += "</table><table class=\"options\">";
  // Shows kReviewNothing in place of a blank cell. The result is a view of the option's own
  // string, so nothing is copied.
  const auto or_nothing = [](const std::u16string& text) {
    return text.empty() ? kReviewNothing : std::u16string_view(text);
  };
  AppendRow(page, kReviewAliasStyleLabel,
            Word(WordOfValue(AliasStyleWords(), options_.naming.style)));
  AppendRow(page, kReviewSuffixLabel, or_nothing(options_.naming.suffix));
  AppendRow(page, kReviewRepeatsLabel,
            Word(WordOfValue(DuplicatesWords(), options_.naming.duplicates)));
  AppendRow(page, kReviewEndingLabel, or_nothing(options_.naming.ending));
  AppendRow(page, kReviewSoundAlikeLabel,
            options_.naming.sound_alike ? kReviewSoundAlikeOn : kReviewNothing);
  AppendRow(page, kReviewListeningLabel,
            options_.listen ? kReviewListeningOn : kReviewListeningOff);
  page += "</table><table class=\"count\">";
  AppendRow(page, kReviewRecordingsLabel, CountText(recordings_.size()));
  AppendRow(page, kReviewAliasesLabel, CountText(aliases));
  // The warning colour is given only to a count above 0, here and in the rows below.
  AppendRow(page, kReviewMissingLabel, CountText(missing), missing > 0 ? "warn" : "");
  AppendRow(page, kReviewUnreadableLabel, CountText(unreadable), unreadable > 0 ? "warn" : "");
  AppendRow(page, kReviewDoubtfulAliasesLabel, CountText(doubtful_aliases),
            doubtful_aliases > 0 ? "warn" : "");
  AppendRow(page, kReviewDoubtfulRecordingsLabel, CountText(doubtful), doubtful > 0 ? "warn" : "");
  page += "</table></div>\n<ul class=\"legend\">";
  // The swatches have their own classes in kStyle, which repeat the colours of the picture's
  // classes: "k w" and "wave" are both #4a5568. A colour changed in one place must be changed in
  // the other, or the legend no longer matches the pictures.
  AppendLegendItem(page, "<span class=\"k w\"></span>", kReviewLegendWaveform);
  AppendLegendItem(page, "<span class=\"k g\"></span>", kReviewLegendGrid);
  AppendLegendItem(page, "<span class=\"k o\"></span>", kReviewLegendOutside);
  AppendLegendItem(page, "<span class=\"k c\"></span>", kReviewLegendConsonant);
  AppendLegendItem(page, "<span class=\"k p\"></span>", kReviewLegendPreutterance);
  AppendLegendItem(page, "<span class=\"k v\"></span>", kReviewLegendOverlap);
  // The page declares UTF-8, so the compiler must encode these escapes as UTF-8 in ordinary string
  // literals.
  AppendLegendItem(page, "<span class=\"k sym on-s\">\u25BC</span>", kReviewLegendVowelOnset);
  AppendLegendItem(page, "<span class=\"k sym on-s\">\u25BD</span>", kReviewLegendConsonantStart);
  AppendLegendItem(page, "<span class=\"k sym gu-s\">\u25BD</span>", kReviewLegendGuess);
  AppendLegendItem(page, "<span class=\"k b\"></span><span class=\"k m\"></span>",
                   kReviewLegendDoubtful);
  AppendLegendItem(page, "<span class=\"k e\"></span>", kReviewLegendEnding);
  page += "</ul><p class=\"order\">";
  AppendEscaped(page, kReviewLegendTime);
  page += "</p>\n<h2 id=\"doubtful\">";
  AppendEscaped(page, kReviewDoubtfulHeading);
  page += "</h2>\n";
  if (doubtful == 0) {
    page += "<p class=\"ok\">";
    AppendEscaped(page, kReviewNothingDoubtful);
    page += "</p>\n";
  } else {
    page += "<p class=\"order\">";
    AppendEscaped(page, kReviewOrder);
    page += "</p>\n<ol class=\"doubt\">\n";
    for (const RecordingReview* recording : order) {
      // Stopping here is right only because `order` has the doubtful recordings first; in another
      // order the list would be cut short.
      if (!recording->Doubtful()) break;
      page += "<li><a href=\"#";
      AppendAnchor(page, recording->index);
      page += "\">";
      AppendEscaped(page, recording->name);
      page += "</a> <span class=\"why\">";
      AppendEscaped(page, DoubtText(*recording));
      page += "</span></li>\n";
    }
    page += "</ol>\n";
  }
  page += "</header>\n";
}

// Writes one recording: its name and doubts, its picture, its player if it has one, and its lines.
// The script looks for the picture and the player through the section around them, so they have to
// stay inside the same section element.
void ReviewPage::AppendSection(std::string& page, const RecordingReview& recording) const {
  // Both texts end inside the quote of the id, which the anchor fills and the next literal closes.
  page += recording.Doubtful() ? "<section class=\"bad\" id=\"" : "<section id=\"";
  AppendAnchor(page, recording.index);
  page += "\"><h3>";
  AppendEscaped(page, recording.name);
  if (recording.Doubtful()) {
    page += " <span class=\"why\">";
    AppendEscaped(page, DoubtText(recording));
    page += "</span>";
  }
  // This element scrolls sideways, as a picture can be far wider than the window: a minute at 5 ms
  // a pixel takes 12,000 pixels and the margins 36 more.
  page += "</h3>\n<div class=\"pic\">";
  AppendPicture(page, recording, times_);
  page += "</div>\n";
  AppendPlayer(page, recording, configuration_path_);
  // Without aliases there are no lines, and an empty grey box would be left on the page.
  if (recording.aliases.empty()) {
    page += "</section>\n";
    return;
  }
  // The lines as the result holds them, to copy into an oto.ini.
  page += "<pre>";
  // Empty before the first line only, so that line breaks stand between the lines and none follows
  // the last.
  const char* separator = "";
  for (const ReviewedAlias& alias : recording.aliases) {
    page += separator;
    separator = "\n";
    // Name a.wav, alias ka, offset 500 and typed values 60, -120, 40 and 20 give
    // "a.wav=ka,500,60,-120,40,20". Only the alias and the offset differ between the lines of one
    // recording.
    AppendEscaped(page, recording.name);
    page += '=';
    AppendEscaped(page, alias.alias);
    page += ',';
    page += std::to_string(alias.offset);
    // The order is that of the fields in an oto.ini line and must not change. The texts are
    // written as typed, not as the numbers read from them. Pointers are listed because a list of
    // strings would copy each one.
    for (const std::u16string* text : {&parameters_.consonant, &parameters_.cutoff,
                                       &parameters_.preutterance, &parameters_.overlap}) {
      page += ',';
      AppendEscaped(page, *text);
    }
  }
  page += "</pre>\n</section>\n";
}

// Commit comes last, after the whole page has been handed over. An exception while the page is
// built or written leaves the function before Commit is reached.
void ReviewPage::Write(const std::u16string& path) const {
  ReplacementFile file(path);
  file.Write(Html());
  file.Commit();
}

}  // namespace renzoku
