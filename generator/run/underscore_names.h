#pragma once

#include <string>
#include <unordered_set>

#include "text/line_reader.h"

namespace renzoku {

// The names of a configuration file's lines (before ".wav", or before the first "=") that
// join their tokens by "_", as JoinedTokens gives them: the smooth takes a take joined by
// "-" may be the glottal twin of. A kana bank's names join nothing, so the set stays small.
std::unordered_set<std::u16string> UnderscoreJoinedNames(LineReader& configuration);

}  // namespace renzoku
