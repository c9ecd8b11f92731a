/*
 * Builds the English texts the program shows, as UTF-16: Failure objects for callers to throw, and
 * plain strings for progress, summaries and review lines. The wave reader's failures go through
 * two small helpers that put a common opening before the detail. Failure messages are written
 * without a closing full stop; FailureText catches whatever was thrown, picks its message and adds
 * the stop at the end. Nothing here keeps state, so the functions can be called in any order.
 */
#include "messages.h"

#include <cmath>
#include <new>
#include <string>

#include "platform/platform.h"

namespace renzoku {
namespace {

// Widens char by char with no decoding, so it is right only for 7-bit text such as digits and the
// literals here. Text that may hold UTF-8 has to go through platform::FromUtf8, as in FailureText.
std::u16string Ascii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

Failure Unsupported(std::u16string_view detail) {
  return Failure(u"Unsupported WAVE format (" + std::u16string(detail) + u")");
}

Failure Damaged(std::u16string_view detail) {
  return Failure(u"Damaged WAVE file: " + std::u16string(detail));
}

}  // namespace

// The path is shown only for PathNotFound, and the code only when no named case fits. Other breaks
// out of the switch, so it shares the last return with any value outside the enumerators.
Failure InputFailure(InputError error, std::u16string_view path, int code) {
  switch (error) {
    case InputError::FileNotFound:
      return Failure(u"File not found");
    case InputError::PathNotFound:
      return Failure(u"Invalid file name - " + std::u16string(path));
    case InputError::TooManyOpenFiles:
      return Failure(u"Too many open files");
    case InputError::AccessDenied:
      return Failure(u"File access denied");
    case InputError::Other:
      break;
  }
  return Failure(u"I/O error " + Ascii(std::to_string(code)));
}

Failure CannotCreateFailure(std::u16string_view absolute_path, std::u16string_view system_text) {
  // The system's text is cut back to its last real character, as "Access is denied.\r\n" would
  // otherwise carry its line break into the message. An ideographic full stop has to go too:
  // WithFullStop does not take it for a stop and would put a second one after it.
  std::u16string reason(system_text);
  // Systems in Japanese end their texts with an ideographic full stop.
  const auto trimmed = [](char16_t c) { return c <= u' ' || c == u'.' || c == u'\u3002'; };
  while (!reason.empty() && trimmed(reason.back())) reason.pop_back();
  return Failure(u"Cannot create file \"" + std::u16string(absolute_path) + u"\". " + reason);
}

Failure NotWaveFailure() {
  return Failure(u"Not a WAVE file");
}

Failure UnsupportedWaveFailure(WaveUnsupported what) {
  switch (what) {
    case WaveUnsupported::BigEndian:
      return Unsupported(u"big-endian RIFX");
    case WaveUnsupported::Rf64:
      return Unsupported(u"RF64");
    case WaveUnsupported::ExtensibleSubFormat:
      // Shares the return after the switch, which also gives the function a result for a value
      // that is no enumerator.
      break;
  }
  return Unsupported(u"extensible, with a sub-format other than PCM or float");
}

Failure UnsupportedWaveCodeFailure(unsigned format_code) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::u16string hex = u"0x";
  // Takes four bits at a time from the top, leading zeros kept: 0x0055 gives 0, 0, 5, 5 and so
  // "0x0055". Four digits are enough, since the wave reader takes the code from a 16-bit field.
  for (int shift = 12; shift >= 0; shift -= 4)
    hex += static_cast<char16_t>(kDigits[(format_code >> shift) & 0xF]);
  return Unsupported(u"format code " + hex);
}

Failure UnsupportedWaveBitsFailure(unsigned bits, bool is_float) {
  return Unsupported(Ascii(std::to_string(bits)) + (is_float ? u"-bit float" : u"-bit integer"));
}

Failure DamagedWaveFailure(WaveDamage what) {
  switch (what) {
    case WaveDamage::HeaderCutShort:
      return Damaged(u"the header is cut short");
    case WaveDamage::FormatTooShort:
      return Damaged(u"the format chunk is too short");
    case WaveDamage::FormatCutShort:
      return Damaged(u"the file ends inside the format chunk");
    case WaveDamage::NoFormat:
      return Damaged(u"there is no format chunk");
    case WaveDamage::DataBeforeFormat:
      return Damaged(u"the data chunk comes before the format chunk");
    case WaveDamage::NoData:
      return Damaged(u"there is no data chunk");
    case WaveDamage::NoChannels:
      return Damaged(u"it has no channels");
    case WaveDamage::NoSampleRate:
      return Damaged(u"its sample rate is zero");
    case WaveDamage::SampleRateOutOfRange:
      break;
  }
  return Damaged(u"its sample rate is out of range");
}

// For a block align of 3 with 2 channels of 16 bits, where 4 bytes are needed, this reads "frames
// of 3 bytes cannot hold 2 channels of 16 bits".
Failure WaveBlockAlignFailure(unsigned block_align, unsigned channels, unsigned bits) {
  return Damaged(u"frames of " + Ascii(std::to_string(block_align)) + u" bytes cannot hold " +
                 Ascii(std::to_string(channels)) + (channels == 1 ? u" channel" : u" channels") +
                 u" of " + Ascii(std::to_string(bits)) + u" bits");
}

// The heard, unclear and doubtful counts are shown even at zero; the two about recordings appear
// only when there is something to tell. One alias, heard well, gives "1 alias, 1 heard, 0 unclear,
// 0 doubtful".
std::u16string ListeningSummaryText(std::size_t aliases, std::size_t heard, std::size_t unclear,
                                    std::size_t doubtful, std::size_t recordings_missing,
                                    std::size_t recordings_unreadable) {
  // Only exactly 1 takes the singular, so zero reads "0 aliases".
  const auto count = [](std::size_t n, std::string_view one, std::string_view many) {
    return Ascii(std::to_string(n)) + u" " + Ascii(n == 1 ? one : many);
  };
  std::u16string text = count(aliases, "alias", "aliases") + u", " + Ascii(std::to_string(heard)) +
                        u" heard, " + Ascii(std::to_string(unclear)) + u" unclear, " +
                        Ascii(std::to_string(doubtful)) + u" doubtful";
  if (recordings_missing > 0) {
    text += u", " + count(recordings_missing, "recording", "recordings") + u" not found";
  }
  if (recordings_unreadable > 0) {
    text += u", " + count(recordings_unreadable, "recording", "recordings") + u" unreadable";
  }
  return text;
}

// The noun agrees with the total, not with the number done: "1 of 12 recordings".
std::u16string RunProgressText(bool listening, std::size_t done, std::size_t total) {
  return (listening ? u"Listening: " : u"Setting up: ") + Ascii(std::to_string(done)) + u" of " +
         Ascii(std::to_string(total)) + (total == 1 ? u" recording" : u" recordings");
}

// The promise that nothing was written is fixed text, not checked here: call this only where a
// stopped run has left the earlier result alone.
std::u16string RunStoppedText(std::size_t done, std::size_t total) {
  return u"Stopped after " + Ascii(std::to_string(done)) + u" of " + Ascii(std::to_string(total)) +
         (total == 1 ? u" recording" : u" recordings") +
         u". Nothing was written: an earlier result is as it was.";
}

namespace {

// A file of odd names could hold thousands: a line shows the first few.
void AppendFirstFew(std::u16string& text, const std::vector<std::u16string>& items) {
  constexpr std::size_t kShown = 10;
  for (std::size_t i = 0; i < items.size() && i < kShown; ++i) {
    // The callers' texts end in a colon, so the first item needs a space where the later ones need
    // a comma.
    text += i == 0 ? u" " : u", ";
    text += items[i];
  }
  // Ten items are shown whole; an eleventh is replaced by the dots.
  if (items.size() > kShown) text += u", ...";
}

}  // namespace

// The count is of names, not of tokens, so it can differ from the length of the list. An empty
// list would leave the line ending at its colon.
std::u16string UnknownTokensText(std::size_t names, const std::vector<std::u16string>& tokens) {
  std::u16string text = Ascii(std::to_string(names)) +
                        (names == 1 ? u" name holds" : u" names hold") +
                        u" tokens the table does not know:";
  AppendFirstFew(text, tokens);
  return text;
}

std::u16string NamesWithoutSyllablesText(const std::vector<std::u16string>& names) {
  std::u16string text =
      Ascii(std::to_string(names.size())) +
      (names.size() == 1 ? u" name spells no syllable the table knows; its line is left out:"
                         : u" names spell no syllable the table knows; their lines are left out:");
  AppendFirstFew(text, names);
  return text;
}

Failure ConversionFailure(int code) {
  return Failure(u"Text conversion error " + Ascii(std::to_string(code)));
}

Failure StreamWriteFailure() {
  return Failure(u"Stream write error");
}

Failure OutOfMemoryFailure() {
  return Failure(u"Out of memory");
}

Failure SelectFileFirstFailure() {
  return Failure(u"Select a file first");
}

Failure UnexpectedFailure() {
  return Failure(u"Unexpected failure");
}

Failure FileDialogFailure(unsigned long code) {
  return Failure(u"Cannot open the file dialog (error " + Ascii(std::to_string(code)) + u")");
}

Failure CannotCreateWindowFailure(unsigned long code) {
  return Failure(u"Cannot create the window (error " + Ascii(std::to_string(code)) + u")");
}

Failure CannotOpenPageFailure(std::u16string_view path) {
  return Failure(u"Cannot open \"" + std::u16string(path) + u"\" in the browser");
}

Failure ReportOverInputFailure(std::u16string_view path) {
  return Failure(u"The report \"" + std::u16string(path) +
                 u"\" would be written over a file the run reads or writes");
}

// The doubled apostrophes are printed as they stand: "x" gives ''x'' is not a valid integer value.
Failure IntegerFailure(std::u16string_view text) {
  return Failure(u"''" + std::u16string(text) + u"'' is not a valid integer value");
}

// Rethrows the stored exception to find its type, so the pointer must not be null. The first
// handler that fits wins: std::bad_alloc is itself a std::exception, and placed after that handler
// it would show the library's own wording.
std::u16string FailureText(const std::exception_ptr& failure) {
  std::u16string message;
  try {
    std::rethrow_exception(failure);
  } catch (const Failure& known) {
    message = known.message();
  } catch (const std::bad_alloc&) {
    message = OutOfMemoryFailure().message();
  } catch (const std::exception& error) {
    message = platform::FromUtf8(error.what());
  } catch (...) {
    // Reached by thrown objects not derived from std::exception, which have no text to ask for.
    message = UnexpectedFailure().message();
  }
  return WithFullStop(std::move(message));
}

namespace {

// Tenths of a millisecond count only near the 30 ms that make an alias doubtful.
std::u16string Milliseconds(double ms) {
  // From 100 ms up the value is rounded to a whole number: 123.4 gives "123 ms".
  if (std::fabs(ms) >= 100) return Ascii(std::to_string(std::llround(ms))) + u" ms";
  const double tenths = std::round(ms * 10.0);
  // The cast cuts towards zero, leaving the last digit for the fraction: 35.4 is 354 tenths, so 35
  // and then 4. Working from rounded tenths lets 99.96 carry over properly to "100 ms".
  std::string text = std::to_string(static_cast<long long>(tenths / 10.0));
  const auto fraction = static_cast<long long>(std::fabs(std::fmod(tenths, 10.0)));
  // Between -1 and 0 the whole part is 0 and has lost its sign: -0.3 is -3 tenths and would read
  // "0.3 ms" without this.
  if (tenths < 0 && tenths > -10) text = "-" + text;
  if (fraction != 0) text += "." + std::to_string(fraction);
  return Ascii(text) + u" ms";
}

}  // namespace

std::u16string ReviewUnreadableText(std::u16string_view problem) {
  return u"Cannot read the recording: " + std::u16string(problem);
}

std::u16string ReviewDoubtfulAliasesText(std::size_t doubtful, std::size_t aliases) {
  return Ascii(std::to_string(doubtful)) + u" of " + Ascii(std::to_string(aliases)) +
         (aliases == 1 ? u" alias doubtful" : u" aliases doubtful");
}

std::u16string ReviewMissText(double miss_ms) {
  if (std::fabs(miss_ms) < 1.0) return u"heard on its note start";
  // Rounded up to a tenth, so that a miss just over 30 ms never reads as 30 (a hair of
  // floating-point noise aside: 35.4 stays 35.4).
  const double distance = std::ceil(std::fabs(miss_ms) * 10.0 - 1e-6) / 10.0;
  // The distance has no sign; the word after it tells the side. A miss of -30.04 becomes 30.1 and
  // reads "heard 30.1 ms early".
  return u"heard " + Milliseconds(distance) + (miss_ms > 0 ? u" late" : u" early");
}

std::u16string ReviewNoteStartText(double ms) {
  return u"note start " + Milliseconds(ms);
}

std::u16string ReviewHeardAtText(double ms) {
  return u"heard at " + Milliseconds(ms);
}

// Compares character codes: letters and digits come after the full stop and get one added, while a
// text ending in a stop, a quotation mark or a closing bracket is left as it is. A second call
// therefore adds nothing. The check for an empty message must come first, as back() needs a
// character.
std::u16string WithFullStop(std::u16string message) {
  if (!message.empty() && message.back() > u'.') message += u'.';
  return message;
}

}  // namespace renzoku
