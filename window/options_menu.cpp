/*
 * Keeps the Options menu as one constant table that front-ends walk in order. Rows of a group must
 * stay adjacent: the Qt window starts a new separator and a new exclusive radio set at each change
 * of group number.
 */
#include "options_menu.h"

#include "messages.h"

namespace renzoku {
namespace {

// renzoku-cli's --alias-style, --duplicates, --suffix and --ending, --sound-alike, --listen
// and --review.
constexpr MenuItem kItems[] = {
    {MenuItemId::KanaRomaji, kKanaRomajiItem, MenuItemKind::Radio, 0},
    {MenuItemId::VowelKana, kVowelKanaItem, MenuItemKind::Radio, 0},
    {MenuItemId::VowelRomaji, kVowelRomajiItem, MenuItemKind::Radio, 0},
    {MenuItemId::KeepRepeats, kKeepRepeatsItem, MenuItemKind::Radio, 1},
    {MenuItemId::DropRepeats, kDropRepeatsItem, MenuItemKind::Radio, 1},
    {MenuItemId::NumberRepeats, kNumberRepeatsItem, MenuItemKind::Radio, 1},
    {MenuItemId::Suffix, kSuffixItem, MenuItemKind::Dialog, 2},
    {MenuItemId::Ending, kEndingItem, MenuItemKind::Dialog, 2},
    {MenuItemId::SoundAlike, kSoundAlikeItem, MenuItemKind::Check, 2},
    {MenuItemId::Listen, kListenItem, MenuItemKind::Check, 3},
    {MenuItemId::Review, kReviewItem, MenuItemKind::Check, 3},
};

}  // namespace

std::span<const MenuItem> OptionsMenuItems() {
  // The view points into static storage, so callers may keep it.
  return kItems;
}

}  // namespace renzoku
