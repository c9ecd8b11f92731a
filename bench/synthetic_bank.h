#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace renzoku::bench {

// A synthetic VCV bank in code page 932 with CR LF: half of the lines are samples not yet
// set up, named by 5 to 8 kana from the table's keys (small-kana syllables included),
// half are configured lines that are copied. The same count gives the same bytes.
std::string SyntheticBank(std::size_t lines, const std::vector<std::u16string>& syllables);

// The keys of a table file (code page 932), in table order.
std::vector<std::u16string> TableKeys(const std::string& table_path);

}  // namespace renzoku::bench
