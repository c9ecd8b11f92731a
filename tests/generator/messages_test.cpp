/*
 * Checks the exact wording shown when something fails or when names are passed over, comparing
 * each built text with a literal. The failure objects are asked for their bare message, which here
 * ends without a full stop; FailureText turns whatever was thrown into the shown text and applies
 * the same ending rule as WithFullStop. The tests share no state, so they can run in any order.
 */
#include "messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace renzoku {
namespace {

// The last UTF-16 unit decides: one above U+002E gets a full stop added. A slash is U+002F, just
// above, so it gains one, while a hyphen (U+002D), a comma or a closing bracket does not. Empty
// text has no last unit and stays empty.
TEST(WithFullStop, AddsAFullStopOnlyAfterCharactersAboveTheFullStop) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"File not found", u"File not found."},
      {u"I/O error 32", u"I/O error 32."},
      {u"''x'' is not a valid integer value", u"''x'' is not a valid integer value."},
      {u"Ends with a stop.", u"Ends with a stop."},
      {u"trailing space ", u"trailing space "},
      {u"bang!", u"bang!"},
      {u"paren)", u"paren)"},
      {u"comma,", u"comma,"},
      {u"dash-", u"dash-"},
      {u"quote\"", u"quote\""},
      {u"slash/", u"slash/."},
      {u"kana あ", u"kana あ."},
      {u"", u""},
  };
  for (const auto& [message, shown] : cases) {
    SCOPED_TRACE(testing::PrintToString(message));
    EXPECT_EQ(WithFullStop(message), shown);
  }
}

// What the window, renzoku-cli and the Windows start-up show for whatever was thrown.
TEST(FailureText, GivesEveryFailureItsTextWithTheFullStopRule) {
  const struct {
    const char* name;
    // Has to throw, because the comparison below sits in the handler and runs only then.
    std::function<void()> fail;
    std::u16string shown;
  } cases[] = {
      {"failure", [] { throw Failure(u"Disk gone"); }, u"Disk gone."},
      {"failure in kana", [] { throw Failure(u"読めない"); }, u"読めない."},
      {"failure ending in a bracket", [] { throw Failure(u"Gone (disk)"); }, u"Gone (disk)"},
      {"failure without a message", [] { throw Failure(u""); }, u""},
      {"out of memory", [] { throw std::bad_alloc(); }, u"Out of memory."},
      {"standard exception in UTF-8", [] { throw std::runtime_error("読めない"); }, u"読めない."},
      {"anything else", [] { throw 42; }, u"Unexpected failure."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.fail();
    } catch (...) {
      // The text depends on the type of the stored exception: a Failure gives its own message, a
      // runtime_error its UTF-8 text, and bad_alloc and an int get fixed words.
      EXPECT_EQ(FailureText(std::current_exception()), c.shown);
    }
  }
}

// In these cases the file name appears only for PathNotFound, and the error number only for Other.
TEST(Messages, InputFailuresReadAsTheSystemsMessages) {
  EXPECT_EQ(InputFailure(InputError::FileNotFound, u"a.ini", 2).message(), u"File not found");
  EXPECT_EQ(InputFailure(InputError::PathNotFound, u"x/a.ini", 3).message(),
            u"Invalid file name - x/a.ini");
  EXPECT_EQ(InputFailure(InputError::TooManyOpenFiles, u"a", 4).message(), u"Too many open files");
  EXPECT_EQ(InputFailure(InputError::AccessDenied, u"a", 5).message(), u"File access denied");
  EXPECT_EQ(InputFailure(InputError::Other, u"a", 32).message(), u"I/O error 32");
}

// The line break goes first and then the final stop, ASCII or Japanese; a text without either is
// kept whole.
TEST(Messages, CannotCreateTrimsTheSystemTextsTail) {
  EXPECT_EQ(CannotCreateFailure(u"/b/oto.iniedit", u"Access is denied.\r\n").message(),
            u"Cannot create file \"/b/oto.iniedit\". Access is denied");
  EXPECT_EQ(CannotCreateFailure(u"C:\\b\\x", u"アクセスが拒否されました。\r\n").message(),
            u"Cannot create file \"C:\\b\\x\". アクセスが拒否されました");
  EXPECT_EQ(CannotCreateFailure(u"/b/x", u"No such file or directory").message(),
            u"Cannot create file \"/b/x\". No such file or directory");
}

// Short codes are padded with zeros to four digits, and the hex letters are capitals.
TEST(Messages, AnUnsupportedWaveFormatCodeIsShownInFourHexDigits) {
  EXPECT_EQ(UnsupportedWaveCodeFailure(0x0055).message(),
            u"Unsupported WAVE format (format code 0x0055)");
  EXPECT_EQ(UnsupportedWaveCodeFailure(0xA3CF).message(),
            u"Unsupported WAVE format (format code 0xA3CF)");
}

// A file of odd names could hold thousands: a summary line names the first ten.
TEST(Messages, ASummaryListsTheFirstTenNamesOrTokens) {
  EXPECT_EQ(NamesWithoutSyllablesText({u"_h.wav"}),
            u"1 name spells no syllable the table knows; its line is left out: _h.wav");
  std::vector<std::u16string> names;
  // The letters a to l make twelve names, two past the limit, so the list ends in an ellipsis.
  for (char16_t c = u'a'; c <= u'l'; ++c) names.push_back(std::u16string(1, c) + u".wav");
  EXPECT_EQ(NamesWithoutSyllablesText(names),
            u"12 names spell no syllable the table knows; their lines are left out: a.wav, b.wav, "
            u"c.wav, d.wav, e.wav, f.wav, g.wav, h.wav, i.wav, j.wav, ...");
  // The total is passed apart from the names: with exactly ten names given no ellipsis follows,
  // even though the total says 40.
  names.resize(10);
  EXPECT_EQ(UnknownTokensText(40, names),
            u"40 names hold tokens the table does not know: a.wav, b.wav, c.wav, d.wav, e.wav, "
            u"f.wav, g.wav, h.wav, i.wav, j.wav");
}

}  // namespace
}  // namespace renzoku
