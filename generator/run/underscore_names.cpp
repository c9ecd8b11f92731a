#include "run/underscore_names.h"

#include <string_view>

#include "aliases/name_syllables.h"
#include "run/alias_run.h"

namespace renzoku {
namespace {

// The name a line gives its recording, without ".wav" in any case: a configured line's too,
// since the smooth take may be set up already.
std::u16string_view NameOf(std::u16string_view line) {
  std::size_t end = line.find(kUnconfiguredMarker);
  if (end == std::u16string_view::npos) {
    end = line.find(u'=');
    if (end == std::u16string_view::npos) return {};
    constexpr std::u16string_view kWav = u".wav";
    if (end >= kWav.size()) {
      const std::u16string_view extension = line.substr(end - kWav.size(), kWav.size());
      bool wav = true;
      for (std::size_t i = 0; i < kWav.size(); ++i) {
        const char16_t unit = extension[i];
        wav = wav && (unit >= u'A' && unit <= u'Z' ? unit - u'A' + u'a' : unit) == kWav[i];
      }
      if (wav) end -= kWav.size();
    }
  }
  return line.substr(0, end);
}

}  // namespace

std::unordered_set<std::u16string> UnderscoreJoinedNames(LineReader& configuration) {
  std::unordered_set<std::u16string> names;
  std::u16string line;
  while (configuration.Next(line)) {
    const std::u16string_view name = NameOf(line);
    if (name.find(u'_') == std::u16string_view::npos) continue;
    std::u16string tokens = JoinedTokens(name, u'_');
    if (!tokens.empty()) names.insert(std::move(tokens));
  }
  return names;
}

}  // namespace renzoku
