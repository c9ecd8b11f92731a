/*
 * Pins down which texts ParseInteger turns into a 32-bit signed number and which it refuses by
 * throwing a Failure, with one table of texts for each outcome run through a parameterized test.
 */
#include "aliases/integer_text.h"

#include <gtest/gtest.h>

#include "failure.h"

namespace renzoku {
namespace {

struct Valid {
  std::u16string text;
  std::int32_t value;
};

class ParseIntegerValid : public testing::TestWithParam<Valid> {};

TEST_P(ParseIntegerValid, GivesTheValue) {
  EXPECT_EQ(ParseInteger(GetParam().text), GetParam().value);
}

// Hex digits fill the 32 bits as they are and a minus then negates them: $FFFFFFFF is -1, so
// -$FFFFFFFF is 1, and 0x80000000 stays INT32_MIN with or without the minus. Leading zeros don't
// count towards the length.
INSTANTIATE_TEST_SUITE_P(Texts, ParseIntegerValid,
                         testing::Values(Valid{u"0", 0}, Valid{u"100", 100}, Valid{u"-300", -300},
                                         Valid{u"+7", 7}, Valid{u"   42", 42}, Valid{u"007", 7},
                                         Valid{u"-0", 0}, Valid{u"2147483647", 2147483647},
                                         Valid{u"-2147483648", INT32_MIN},
                                         Valid{u"0000000000002147483647", 2147483647},
                                         Valid{u"$10", 16}, Valid{u"x1F", 31}, Valid{u"X1f", 31},
                                         Valid{u"0x10", 16}, Valid{u"0XaB", 171},
                                         Valid{u"$FFFFFFFF", -1}, Valid{u"0x80000000", INT32_MIN},
                                         Valid{u"-$1", -1}, Valid{u"-0x80000000", INT32_MIN},
                                         Valid{u"-$FFFFFFFF", 1}, Valid{u"+$7FFFFFFF", 2147483647},
                                         Valid{u"$000000000001", 1}, Valid{u" -$a", -10}));

class ParseIntegerInvalid : public testing::TestWithParam<std::u16string> {};

TEST_P(ParseIntegerInvalid, FailsNamingTheTextAsTyped) {
  const std::u16string& text = GetParam();
  try {
    ParseInteger(text);
    // Reached only when nothing was thrown; FAIL records that and returns, without throwing into
    // the catch below.
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    // The quotes are two single quotes on each side, so an empty text gives four in a row.
    EXPECT_EQ(failure.message(), u"''" + text + u"'' is not a valid integer value");
  }
}

// Decimals stop at the signed range, so 2147483648 is refused though 0x80000000 is taken. A sign
// must precede the prefix ("$-1" fails), and only leading spaces are skipped, not a tab.
INSTANTIATE_TEST_SUITE_P(Texts, ParseIntegerInvalid,
                         testing::Values(u"", u" ", u"Start Offset", u"Offset increment", u"12 ",
                                         u"\t12", u"- 1", u"+-1", u"--1", u"1.5", u"1,000",
                                         u"2147483648", u"-2147483649", u"99999999999999999999",
                                         u"$", u"0x", u"x", u"$123456789", u"$G", u"0x1g", u"$-1",
                                         u"00x1", u"１２", u"1e3", u"+", u"-",
                                         // Named with its leading spaces, as typed.
                                         u"  1x"));

}  // namespace
}  // namespace renzoku
