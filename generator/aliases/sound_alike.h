#pragma once

#include <string>

#include "aliases/syllable_table.h"

namespace renzoku {

// The syllable that sings like `syllable` but is written with the other kana of a pair
// that sounds alike, ぢ and じ, づ and ず, を and お, alone or with a small ゃ ゅ ょ ぇ (ぢゃ for
// じゃ, を for お), when the table has a line for it; nullptr otherwise. Makers add aliases under
// both spellings so that lyrics written either way find the sample.
const SyllableTable::Entry* SoundAlike(const SyllableTable& table,
                                       const SyllableTable::Entry& syllable);

}  // namespace renzoku
