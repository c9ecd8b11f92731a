// Checks the tableroma.txt that renzoku ships, read the way a run reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "aliases/romaji_syllables.h"
#include "aliases/syllable_table.h"
#include "platform/platform.h"
#include "text/line_reader.h"

namespace renzoku {
namespace {

const SyllableTable& ShippedTable() {
  static const SyllableTable table = [] {
    platform::CodePage code_page;
    platform::InputFile file(platform::FromUtf8(RENZOKU_SHIPPED_TABLE));
    LineReader lines(file, code_page);
    return SyllableTable::Read(lines);
  }();
  return table;
}

std::string Utf8(std::u16string_view text) {
  return platform::ToUtf8(text);
}

TEST(ShippedTable, NoKeyIsHiddenByAKeyAboveIt) {
  const auto& entries = ShippedTable().entries();
  ASSERT_GT(entries.size(), 100u);
  for (std::size_t later = 0; later < entries.size(); ++later) {
    for (std::size_t earlier = 0; earlier < later; ++earlier) {
      EXPECT_FALSE(entries[later].key.starts_with(entries[earlier].key))
          << Utf8(entries[later].key) << " (line " << later + 1
          << ") can never match: " << Utf8(entries[earlier].key) << " (line " << earlier + 1
          << ") wins first";
    }
  }
}

TEST(ShippedTable, EveryLineIsKanaEqualsLowerCaseRomaji) {
  for (const auto& entry : ShippedTable().entries()) {
    const bool romaji =
        !entry.value.empty() &&
        entry.value.find_first_not_of(u"abcdefghijklmnopqrstuvwxyz") == std::u16string::npos;
    EXPECT_TRUE(romaji) << Utf8(entry.key) << "=" << Utf8(entry.value);
    const bool kana = std::ranges::all_of(entry.key, [](char16_t unit) {
      return (unit >= u'\u3041' && unit <= u'\u3096') || (unit >= u'\u30A1' && unit <= u'\u30FA');
    });
    EXPECT_TRUE(kana) << Utf8(entry.key) << "=" << Utf8(entry.value);
  }
}

TEST(ShippedTable, IsStoredWithCrLfLineEnds) {
  std::ifstream file(RENZOKU_SHIPPED_TABLE, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_TRUE(bytes.ends_with("\r\n"));
  for (std::size_t lf = bytes.find('\n'); lf != std::string::npos; lf = bytes.find('\n', lf + 1)) {
    ASSERT_EQ(bytes[lf - 1], '\r') << "bare LF at byte " << lf;
  }
}

// Banks give katakana ン different meanings, so the table leaves it to the bank's own line.
TEST(ShippedTable, HasNoLineForKatakanaN) {
  EXPECT_EQ(ShippedTable().Match(u"ン.wav=,,,,,", 0), nullptr);
}

struct Syllable {
  std::u16string kana;
  std::u16string romaji;
};

void PrintTo(const Syllable& syllable, std::ostream* out) {
  *out << Utf8(syllable.kana) << " " << Utf8(syllable.romaji);
}

class VcvListSyllable : public testing::TestWithParam<Syllable> {};

// Inside a sample name, as a run meets it: after another syllable and before ".wav".
TEST_P(VcvListSyllable, IsRecognisedWholeWithItsRomaji) {
  const auto& [kana, romaji] = GetParam();
  const std::u16string name = u"_あ" + kana + u".wav=,,,,,";
  const auto* entry = ShippedTable().Match(name, 2);
  ASSERT_NE(entry, nullptr) << "no key matches " << Utf8(kana);
  EXPECT_EQ(Utf8(entry->key), Utf8(kana));
  EXPECT_EQ(Utf8(entry->value), Utf8(romaji));
}

// The syllables of the usual 8-, 7- and 5-mora VCV recording lists and their extended rows.
// clang-format off
const Syllable kVcvList[] = {
    // Plain.
    {u"あ", u"a"},   {u"い", u"i"},   {u"う", u"u"},   {u"え", u"e"},   {u"お", u"o"},
    {u"か", u"ka"},  {u"き", u"ki"},  {u"く", u"ku"},  {u"け", u"ke"},  {u"こ", u"ko"},
    {u"さ", u"sa"},  {u"し", u"shi"}, {u"す", u"su"},  {u"せ", u"se"},  {u"そ", u"so"},
    {u"た", u"ta"},  {u"ち", u"chi"}, {u"つ", u"tsu"}, {u"て", u"te"},  {u"と", u"to"},
    {u"な", u"na"},  {u"に", u"ni"},  {u"ぬ", u"nu"},  {u"ね", u"ne"},  {u"の", u"no"},
    {u"は", u"ha"},  {u"ひ", u"hi"},  {u"ふ", u"fu"},  {u"へ", u"he"},  {u"ほ", u"ho"},
    {u"ま", u"ma"},  {u"み", u"mi"},  {u"む", u"mu"},  {u"め", u"me"},  {u"も", u"mo"},
    {u"や", u"ya"},  {u"ゆ", u"yu"},  {u"よ", u"yo"},
    {u"ら", u"ra"},  {u"り", u"ri"},  {u"る", u"ru"},  {u"れ", u"re"},  {u"ろ", u"ro"},
    {u"わ", u"wa"},  {u"を", u"wo"},  {u"ん", u"n"},
    // Voiced and semi-voiced.
    {u"が", u"ga"},  {u"ぎ", u"gi"},  {u"ぐ", u"gu"},  {u"げ", u"ge"},  {u"ご", u"go"},
    {u"ざ", u"za"},  {u"じ", u"ji"},  {u"ず", u"zu"},  {u"ぜ", u"ze"},  {u"ぞ", u"zo"},
    {u"だ", u"da"},  {u"で", u"de"},  {u"ど", u"do"},
    {u"ば", u"ba"},  {u"び", u"bi"},  {u"ぶ", u"bu"},  {u"べ", u"be"},  {u"ぼ", u"bo"},
    {u"ぱ", u"pa"},  {u"ぴ", u"pi"},  {u"ぷ", u"pu"},  {u"ぺ", u"pe"},  {u"ぽ", u"po"},
    {u"ヴ", u"vu"},
    // With small ya, yu, yo.
    {u"きゃ", u"kya"}, {u"きゅ", u"kyu"}, {u"きょ", u"kyo"},
    {u"ぎゃ", u"gya"}, {u"ぎゅ", u"gyu"}, {u"ぎょ", u"gyo"},
    {u"しゃ", u"sha"}, {u"しゅ", u"shu"}, {u"しょ", u"sho"},
    {u"じゃ", u"ja"},  {u"じゅ", u"ju"},  {u"じょ", u"jo"},
    {u"ちゃ", u"cha"}, {u"ちゅ", u"chu"}, {u"ちょ", u"cho"},
    {u"にゃ", u"nya"}, {u"にゅ", u"nyu"}, {u"にょ", u"nyo"},
    {u"ひゃ", u"hya"}, {u"ひゅ", u"hyu"}, {u"ひょ", u"hyo"},
    {u"びゃ", u"bya"}, {u"びゅ", u"byu"}, {u"びょ", u"byo"},
    {u"ぴゃ", u"pya"}, {u"ぴゅ", u"pyu"}, {u"ぴょ", u"pyo"},
    {u"みゃ", u"mya"}, {u"みゅ", u"myu"}, {u"みょ", u"myo"},
    {u"りゃ", u"rya"}, {u"りゅ", u"ryu"}, {u"りょ", u"ryo"},
    {u"てゅ", u"tyu"}, {u"でゅ", u"dyu"}, {u"ふゅ", u"fyu"},
    // With a small vowel.
    {u"いぇ", u"ye"},  {u"うぃ", u"wi"},  {u"うぇ", u"we"},  {u"うぉ", u"wo"},
    {u"きぇ", u"kye"}, {u"ぎぇ", u"gye"}, {u"しぇ", u"she"}, {u"じぇ", u"je"},
    {u"ちぇ", u"che"}, {u"にぇ", u"nye"}, {u"ひぇ", u"hye"}, {u"びぇ", u"bye"},
    {u"ぴぇ", u"pye"}, {u"みぇ", u"mye"}, {u"りぇ", u"rye"},
    {u"すぃ", u"si"},  {u"ずぃ", u"zi"},
    {u"つぁ", u"tsa"}, {u"つぃ", u"tsi"}, {u"つぇ", u"tse"}, {u"つぉ", u"tso"},
    {u"てぃ", u"ti"},  {u"でぃ", u"di"},  {u"とぅ", u"tu"},  {u"どぅ", u"du"},
    {u"ふぁ", u"fa"},  {u"ふぃ", u"fi"},  {u"ふぇ", u"fe"},  {u"ふぉ", u"fo"},
    {u"ヴぁ", u"va"},  {u"ヴぃ", u"vi"},  {u"ヴぇ", u"ve"},  {u"ヴぉ", u"vo"},
    // Extended rows: one alias each, never kana by kana.
    {u"づぁ", u"dza"}, {u"づぃ", u"dzi"}, {u"づぇ", u"dze"}, {u"づぉ", u"dzo"},
    {u"でゃ", u"dya"}, {u"でょ", u"dyo"},
    {u"でぃぇ", u"dye"}, {u"ヴぃぇ", u"vye"},
    {u"ヴゃ", u"vya"}, {u"ヴょ", u"vyo"},
    // The nasal g, written in katakana inside hiragana lists.
    {u"ガ", u"nga"},   {u"ギ", u"ngi"},   {u"グ", u"ngu"},   {u"ゲ", u"nge"},   {u"ゴ", u"ngo"},
    {u"グァ", u"ngwa"}, {u"グィ", u"ngwi"}, {u"グゥ", u"ngwu"}, {u"グェ", u"ngwe"}, {u"グォ", u"ngwo"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(UsualLists, VcvListSyllable, testing::ValuesIn(kVcvList));

// A recording named in romaji means the kana of the list for each romaji, wherever the table
// gives a romaji to several kana (ぁ, ぢ, ゎ, ゐ, ヴィ, ...). Only "wo" is the w-sound うぉ: を
// sings as お.
TEST(ShippedTable, ReadTheOtherWayGivesTheKanaOfTheList) {
  const RomajiSyllables romaji(ShippedTable(), {});
  for (const auto& [kana, value] : kVcvList) {
    const SyllableTable::Entry* entry = romaji.Find(value);
    ASSERT_NE(entry, nullptr) << Utf8(value);
    EXPECT_EQ(Utf8(entry->key), Utf8(kana == u"を" ? u"うぉ" : kana)) << Utf8(value);
    EXPECT_EQ(entry->value, value);
  }
}

}  // namespace
}  // namespace renzoku
