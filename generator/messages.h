#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "failure.h"

namespace renzoku {

// Why an input file could not be opened or read; each platform maps its own error codes here.
enum class InputError { FileNotFound, PathNotFound, TooManyOpenFiles, AccessDenied, Other };

// "File not found", "Invalid file name - PATH", "Too many open files", "File access denied"
// or "I/O error CODE".
Failure InputFailure(InputError error, std::u16string_view path, int code);

// "Cannot create file "ABSOLUTE_PATH". SYSTEM_TEXT", the system text trimmed of trailing
// blanks, control characters and full stops.
Failure CannotCreateFailure(std::u16string_view absolute_path, std::u16string_view system_text);

// "Text conversion error CODE": the system could not convert text between encodings.
Failure ConversionFailure(int code);

// "Stream write error": the result could not be written completely.
Failure StreamWriteFailure();

// "Out of memory": a file far beyond any bank did not fit in the memory the run may use.
Failure OutOfMemoryFailure();

// "Select a file first": the file dialog was cancelled before any file was picked.
Failure SelectFileFirstFailure();

// "Unexpected failure": a failure that carries no message of its own.
Failure UnexpectedFailure();

// "Cannot open the file dialog (error CODE)": the system's file dialog failed to open.
Failure FileDialogFailure(unsigned long code);

// "Cannot create the window (error CODE)": the system refused the window or a control.
Failure CannotCreateWindowFailure(unsigned long code);

// "''TEXT'' is not a valid integer value".
Failure IntegerFailure(std::u16string_view text);

// Why a recording could not be read as audio. "Not a WAVE file": it does not begin as a
// RIFF WAVE file does (a text file named .wav, an empty file).
Failure NotWaveFailure();

// "Unsupported WAVE format (DETAIL)": a sound file of a kind renzoku does not decode.
enum class WaveUnsupported { BigEndian, Rf64, ExtensibleSubFormat };
Failure UnsupportedWaveFailure(WaveUnsupported what);
// "Unsupported WAVE format (format code 0x0055)": compressed audio, mu-law and the like.
Failure UnsupportedWaveCodeFailure(unsigned format_code);
// "Unsupported WAVE format (12-bit integer)" or "(64-bit float)".
Failure UnsupportedWaveBitsFailure(unsigned bits, bool is_float);

// "Damaged WAVE file: DETAIL": a WAVE file whose own description of itself cannot be right.
enum class WaveDamage {
  HeaderCutShort,
  FormatTooShort,
  FormatCutShort,
  NoFormat,
  DataBeforeFormat,
  NoData,
  NoChannels,
  NoSampleRate,
  SampleRateOutOfRange,
};
Failure DamagedWaveFailure(WaveDamage what);
// "Damaged WAVE file: frames of 3 bytes cannot hold 2 channels of 16 bits".
Failure WaveBlockAlignFailure(unsigned block_align, unsigned channels, unsigned bits);

// Why a recording named by a line was not listened to.
inline constexpr std::u16string_view kRecordingNotFound = u"Recording not found";
inline constexpr std::u16string_view kRecordingOutsideBank =
    u"The name reaches outside the folder of the oto file";

// What listening found in one file, e.g. "1184 aliases, 1143 heard, 41 unclear, 149 doubtful,
// 2 recordings not found"; the last two parts only when there are such recordings.
std::u16string ListeningSummaryText(std::size_t aliases, std::size_t heard, std::size_t unclear,
                                    std::size_t doubtful, std::size_t recordings_missing,
                                    std::size_t recordings_unreadable);

// How many names of one file held tokens the table does not know, and which, e.g. "12 names
// hold tokens the table does not know: la, li, lu, h"; `tokens` each once, the first few
// shown.
std::u16string UnknownTokensText(std::size_t names, const std::vector<std::u16string>& tokens);

// How many names of one file spelled no syllable the table knows, so that their lines were
// left out, and which, e.g. "2 names spell no syllable the table knows; their lines are left
// out: _kakiku.wav, breath.wav"; the first few shown.
std::u16string NamesWithoutSyllablesText(const std::vector<std::u16string>& names);

// The review page's words (renzoku-cli --review).
inline constexpr std::u16string_view kReviewHeading = u"Review of the aliases";
inline constexpr std::u16string_view kReviewConfigurationLabel = u"Configuration file";
inline constexpr std::u16string_view kReviewAliasStyleLabel = u"Alias style";
inline constexpr std::u16string_view kReviewSuffixLabel = u"Suffix";
inline constexpr std::u16string_view kReviewRepeatsLabel = u"Repeats";
inline constexpr std::u16string_view kReviewEndingLabel = u"Ending";
inline constexpr std::u16string_view kReviewSoundAlikeLabel = u"Sound-alike kana";
inline constexpr std::u16string_view kReviewSoundAlikeOn = u"an alias under each: a お and a を";
inline constexpr std::u16string_view kReviewListeningLabel = u"Listening";
inline constexpr std::u16string_view kReviewNothing = u"(none)";
inline constexpr std::u16string_view kReviewListeningOn =
    u"on: each alias was moved onto its syllable as heard";
inline constexpr std::u16string_view kReviewListeningOff =
    u"off: the aliases stay on the typed tempo; the pictures mark where each syllable was heard";
inline constexpr std::u16string_view kReviewRecordingsLabel = u"Recordings";
inline constexpr std::u16string_view kReviewAliasesLabel = u"Aliases";
inline constexpr std::u16string_view kReviewMissingLabel = u"Recordings without a .wav";
inline constexpr std::u16string_view kReviewUnreadableLabel = u"Unreadable recordings";
inline constexpr std::u16string_view kReviewDoubtfulAliasesLabel = u"Doubtful aliases";
inline constexpr std::u16string_view kReviewDoubtfulRecordingsLabel = u"Doubtful recordings";
inline constexpr std::u16string_view kReviewLegendHeading = u"How to read a picture";
inline constexpr std::u16string_view kReviewLegendWaveform =
    u"waveform (the loudest moment of each recording at full height)";
inline constexpr std::u16string_view kReviewLegendGrid =
    u"beat grid of the typed values: start offset + k \u00d7 increment";
inline constexpr std::u16string_view kReviewLegendOutside =
    u"outside the alias: before its offset, after its cutoff";
inline constexpr std::u16string_view kReviewLegendConsonant = u"fixed consonant region";
inline constexpr std::u16string_view kReviewLegendPreutterance =
    u"preutterance: where the alias's note starts";
inline constexpr std::u16string_view kReviewLegendOverlap = u"overlap";
inline constexpr std::u16string_view kReviewLegendVowelOnset =
    u"vowel onset as heard: where the note should start";
inline constexpr std::u16string_view kReviewLegendConsonantStart = u"consonant start as heard";
inline constexpr std::u16string_view kReviewLegendGuess =
    u"not heard clearly: where the singer's tempo puts it";
inline constexpr std::u16string_view kReviewLegendDoubtful =
    u"doubtful alias: its syllable heard more than 30 ms from its note start (the gap is "
    u"shaded), or not heard clearly";
inline constexpr std::u16string_view kReviewLegendEnding = u"ending alias (not judged)";
inline constexpr std::u16string_view kReviewLegendTime =
    u"Time runs in ms from the start of each recording, 5 ms to a pixel in every picture of "
    u"a minute or less. Point at an alias for its values.";
inline constexpr std::u16string_view kReviewDoubtfulHeading = u"Doubtful recordings, worst first";
inline constexpr std::u16string_view kReviewOrder =
    u"First the recordings that are missing or cannot be read, then those with the most "
    u"doubtful aliases (of two alike, the one heard furthest from its note starts), then "
    u"names that spell no syllable. The other recordings follow in file order.";
inline constexpr std::u16string_view kReviewNothingDoubtful =
    u"Nothing doubtful: every syllable was heard within 30 ms of its alias's note start.";
inline constexpr std::u16string_view kReviewOthersHeading = u"The other recordings, in file order";
inline constexpr std::u16string_view kReviewNoSyllable =
    u"The name spells no syllable of the table: no alias was made";
inline constexpr std::u16string_view kReviewUnclear = u"not heard clearly";
inline constexpr std::u16string_view kReviewUnclearFirst = u"Not heard clearly";
inline constexpr std::u16string_view kReviewUnheard = u"not heard";
inline constexpr std::u16string_view kReviewPlaceDoubtful = u"place doubtful";
inline constexpr std::u16string_view kReviewPlaceDoubtfulFirst = u"Place doubtful";
inline constexpr std::u16string_view kReviewEndingNotJudged = u"ending, not judged";

// "Cannot read the recording: PROBLEM".
std::u16string ReviewUnreadableText(std::u16string_view problem);
// "3 of 8 aliases doubtful".
std::u16string ReviewDoubtfulAliasesText(std::size_t doubtful, std::size_t aliases);
// Where a syllable was heard against its alias's note start: "heard 48 ms late" (after
// it), "heard 35 ms early", or "heard on its note start" within a millisecond.
std::u16string ReviewMissText(double miss_ms);
// "note start 750 ms", "heard at 798 ms".
std::u16string ReviewNoteStartText(double ms);
std::u16string ReviewHeardAtText(double ms);

// The window's own texts. The six parameter boxes have no labels beside them: each shows its
// name until the user enters it.
inline constexpr std::u16string_view kWindowCaption = u"Form1";
inline constexpr std::u16string_view kPathPrompt = u"Click on the browse button to choose a file.";
inline constexpr std::u16string_view kBrowseCaption = u"...";
inline constexpr std::u16string_view kAliasCaption = u"Alias";
// Two lines: front-ends end them as their edit boxes do.
inline constexpr std::u16string_view kInstructions =
    u"Please choose your file and click on \"Alias\".\nThis only works with VCV in hiragana.";
inline constexpr std::u16string_view kStartOffsetLabel = u"Start Offset";
inline constexpr std::u16string_view kOffsetIncrementLabel = u"Offset increment";
inline constexpr std::u16string_view kConsonantLabel = u"Consonant";
inline constexpr std::u16string_view kCutoffLabel = u"Cutoff";
inline constexpr std::u16string_view kPreutteranceLabel = u"Preutterance";
inline constexpr std::u16string_view kOverlapLabel = u"Overlap";
// The file dialog's one filter: its description, and the pattern it matches in any case.
inline constexpr std::u16string_view kOtoFileFilterName = u"UTAU oto file (*.ini)";
inline constexpr std::u16string_view kOtoFilePattern = u"*.INI";

// The window's Options menu: its title and items, each with the mnemonic after "&", and
// the small dialogs of its texts.
inline constexpr std::u16string_view kOptionsMenuTitle = u"&Options";
inline constexpr std::u16string_view kKanaRomajiItem = u"Aliases as &renzoku's own: か sa";
inline constexpr std::u16string_view kVowelKanaItem = u"Aliases as vowel and &kana: a か";
inline constexpr std::u16string_view kVowelRomajiItem = u"Aliases as vowel and r&omaji: a ka";
inline constexpr std::u16string_view kKeepRepeatsItem = u"Repeats: kee&p";
inline constexpr std::u16string_view kDropRepeatsItem = u"Repeats: &leave out";
inline constexpr std::u16string_view kNumberRepeatsItem = u"Repeats: &number";
inline constexpr std::u16string_view kSuffixItem = u"Pitch &suffix...";
inline constexpr std::u16string_view kEndingItem = u"&Ending...";
inline constexpr std::u16string_view kListenItem = u"Lis&ten to the recordings";
inline constexpr std::u16string_view kReviewItem = u"&Write a review page";
inline constexpr std::u16string_view kSoundAlikeItem = u"Sound-&alike kana too: a を beside a お";
inline constexpr std::u16string_view kSuffixCaption = u"Pitch suffix";
inline constexpr std::u16string_view kSuffixPrompt =
    u"Appended to every alias, e.g. A3 for the folder of pitch A3 (empty: none):";
inline constexpr std::u16string_view kEndingCaption = u"Ending";
inline constexpr std::u16string_view kEndingPrompt =
    u"One more alias after each recording's last syllable, e.g. R (empty: none):";
inline constexpr std::u16string_view kOkCaption = u"OK";
inline constexpr std::u16string_view kCancelCaption = u"Cancel";

// The message area during a long run, after it and when it is stopped. "Listening: 120 of
// 221 recordings" while renzoku listens, "Setting up: 120 of 221 recordings" otherwise.
std::u16string RunProgressText(bool listening, std::size_t done, std::size_t total);
inline constexpr std::u16string_view kRunStopping =
    u"Stopping after this recording... (nothing will be written)";
// "Stopped after 120 of 221 recordings. Nothing was written: an earlier result is as it was."
std::u16string RunStoppedText(std::size_t done, std::size_t total);

// "Cannot open "PATH" in the browser": the system found no program to show the review page.
Failure CannotOpenPageFailure(std::u16string_view path);

// "The report "PATH" would be written over a file the run reads or writes".
Failure ReportOverInputFailure(std::u16string_view path);

// The one way a failure becomes the text the user reads, in the window's message box, on
// renzoku-cli's standard error and in the last-resort box of the Windows start-up: a
// Failure's message, "Out of memory" for a lack of memory, a standard exception's own text
// (UTF-8), "Unexpected failure" for anything else; then the full-stop rule.
std::u16string FailureText(const std::exception_ptr& failure);

// The message as shown to the user: a full stop is added unless the message is empty or
// already ends in a character at or below "." (".", " ", "!", ")", ",", "-" and the like).
std::u16string WithFullStop(std::u16string message);

}  // namespace renzoku
