/*
 * Makes the text of an oto file out of a syllable table's keys: one function reads the keys in
 * table order, the other strings random picks into sample names and encodes the lines. The keys
 * must not be empty, since picks run from 0 to size - 1, so an empty table throws on reading.
 */
#include "synthetic_bank.h"

#include <random>
#include <stdexcept>

#include "aliases/syllable_table.h"
#include "platform/platform.h"
#include "text/line_reader.h"

namespace renzoku::bench {

std::vector<std::u16string> TableKeys(const std::string& table_path) {
  platform::CodePage code_page;
  platform::InputFile file(platform::FromUtf8(table_path));
  LineReader lines(file, code_page);
  std::vector<std::u16string> keys;
  const SyllableTable table = SyllableTable::Read(lines);
  for (const auto& entry : table.entries()) keys.push_back(entry.key);
  if (keys.empty()) throw std::runtime_error("empty table " + table_path);
  return keys;
}

std::string SyntheticBank(std::size_t lines, const std::vector<std::u16string>& syllables) {
  std::mt19937 random(20261215);
  std::uniform_int_distribution<std::size_t> pick(0, syllables.size() - 1);
  std::uniform_int_distribution<std::size_t> kana_count(5, 8);
  std::u16string text;
  for (std::size_t i = 0; i < lines; ++i) {
    std::u16string name = u"_";
    const std::size_t wanted = kana_count(random);
    for (std::size_t kana = 0; kana < wanted;) {
      const auto& syllable = syllables[pick(random)];
      // A key too long for the room left is drawn again, so each name gets exactly the wanted
      // length. With 4 of 5 places filled, a two-character key is passed over until a
      // one-character key comes up; the keys must therefore include such short ones.
      if (kana + syllable.size() > wanted) continue;
      name += syllable;
      kana += syllable.size();
    }
    text += name;
    text += i % 2 == 0 ? u".wav=,,,,,\r\n" : u".wav=- a,1200,150,-600,250,80\r\n";
  }
  platform::CodePage code_page;
  std::string bytes;
  code_page.Encode(text, bytes);
  return bytes;
}

}  // namespace renzoku::bench
