#include "aliases/sound_alike.h"

#include <string_view>

namespace renzoku {
namespace {

// Each kana of kKana sings like the kana at the same place in kSoundsLike.
constexpr std::u16string_view kKana = u"ぢじづずをお";
constexpr std::u16string_view kSoundsLike = u"じぢずづおを";
// The small kana that make one syllable with them: じゃ and ぢゃ sing alike too, but the
// table gives づぁ to づぉ sounds of their own (dza to dzo), unlike ずぃ.
constexpr std::u16string_view kJoined = u"ゃゅょぇ";

}  // namespace

const SyllableTable::Entry* SoundAlike(const SyllableTable& table,
                                       const SyllableTable::Entry& syllable) {
  const std::u16string& key = syllable.key;
  if (key.empty() || key.size() > 2) return nullptr;
  if (key.size() == 2 && kJoined.find(key[1]) == std::u16string_view::npos) return nullptr;
  const std::size_t pair = kKana.find(key.front());
  if (pair == std::u16string_view::npos) return nullptr;
  std::u16string other = key;
  other.front() = kSoundsLike[pair];
  // Match gives the first line whose key begins the text: only a line of exactly this
  // spelling will do (ぢ is no answer for ぢゃ).
  const SyllableTable::Entry* entry = table.Match(other, 0);
  return entry != nullptr && entry->key == other ? entry : nullptr;
}

}  // namespace renzoku
