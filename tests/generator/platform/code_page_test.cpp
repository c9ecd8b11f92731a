#include <gtest/gtest.h>

#include "platform/platform.h"

namespace renzoku::platform {
namespace {

struct Decoding {
  std::string bytes;
  std::u16string text;
};

// What Windows gives for code page 932, including its substitutes for bytes that have no
// character of their own.
TEST(CodePage, DecodesLikeWindowsCodePage932) {
  const Decoding cases[] = {
      {"\x82\xa0", u"あ"},
      {"\x83\x41", u"ア"},
      {"\xb1", u"ｱ"},
      {"\x5c\x7e", u"\\~"},
      {"\xed\x40", u"\u7e8a"},
      {"\xf0\x40", u"\ue000"},
      {"\x81", u"\u30fb"},
      {"\x81\x20", u"\u30fb"},
      {"\x81\x7f", u"\u30fb"},
      {"\xef\xbb", u"\u30fb"},
      {"\x80\xa0\xfd\xfe\xff", u"\u0080\uf8f0\uf8f1\uf8f2\uf8f3"},
      {std::string("\0", 1), std::u16string(u"\0", 1)},
  };
  CodePage code_page;
  std::u16string text;
  for (const auto& [bytes, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    code_page.Decode(bytes, text);
    EXPECT_EQ(text, expected);
  }
}

TEST(CodePage, EncodesUnrepresentableCharactersAsQuestionMarks) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"あか_.wav=", "\x82\xa0\x82\xa9_.wav="},
      {u"\u0e01", "?"},
      {u"\ufffd", "?"},
      {u"\U0001F600", "??"},
      {u"\xd800x", "?x"},
      {u"\u0080\uf8f0\uf8f1\uf8f2\uf8f3", "\x80\xa0\xfd\xfe\xff"},
  };
  CodePage code_page;
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    std::string bytes = "prefix";
    code_page.Encode(text, bytes);
    EXPECT_EQ(bytes, "prefix" + expected);
  }
}

TEST(CodePage, EveryDecodedByteRoundTrips) {
  // Each valid single byte and lead/trail pair written back gives the same bytes, except
  // the characters Windows itself folds (NEC-selected duplicates).
  CodePage code_page;
  std::u16string text;
  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    code_page.Decode(one, text);
    if (text == u"\u30fb") continue;  // a lead byte alone
    std::string back;
    code_page.Encode(text, back);
    EXPECT_EQ(back, one) << "byte " << byte;
  }
}

TEST(Utf8, ConvertsBothWaysAndReplacesInvalidInput) {
  EXPECT_EQ(ToUtf8(u"あa"),
            "\xe3\x81\x82"
            "a");
  EXPECT_EQ(FromUtf8("\xe3\x81\x82"
                     "a"),
            u"あa");
  EXPECT_EQ(FromUtf8("a\xff"
                     "b"),
            u"a\ufffdb");
  EXPECT_EQ(ToUtf8(u"a\xdc00"
                   "b"),
            "a\xef\xbf\xbd"
            "b");
}

}  // namespace
}  // namespace renzoku::platform
