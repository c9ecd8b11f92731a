/*
 * Keeps the form's controls in one constant table and hands it out as a read-only view. The order
 * of the rows is the tab order, so moving a row changes how Tab travels even though the bounds
 * stay put. InitialText searches the rows by box and takes the first match, so a box belongs in
 * one row only. The right column ends at 559 + 92 = 651, 8 short of the form's width of 659.
 */
#include "form_layout.h"

#include "messages.h"

namespace renzoku {
namespace {

using enum ControlKind;

// Top to bottom on screen the boxes run Start Offset, Offset increment, Consonant, Cutoff,
// Preutterance, Overlap, but not in tab order.
constexpr ControlLayout kControls[] = {
    {"Edit_filename", SingleLineEdit, {8, 8, 513, 21}, &kFormFont, kPathPrompt, Box::Path},
    {"Button_Browse", PushButton, {528, 8, 25, 25}, &kFormFont, kBrowseCaption, std::nullopt},
    {"Button2", PushButton, {559, 8, 92, 25}, &kFormFont, kAliasCaption, std::nullopt},
    {"Memo1", MultiLineEdit, {8, 40, 545, 154}, &kInstructionsFont, kInstructions, std::nullopt},
    {"Start_Offset",
     SingleLineEdit,
     {559, 39, 92, 21},
     &kFormFont,
     kStartOffsetLabel,
     Box::StartOffset},
    {"Cutoff", SingleLineEdit, {559, 120, 92, 21}, &kFormFont, kCutoffLabel, Box::Cutoff},
    {"Consonant", SingleLineEdit, {559, 93, 92, 21}, &kFormFont, kConsonantLabel, Box::Consonant},
    {"Offset_increment",
     SingleLineEdit,
     {559, 66, 92, 21},
     &kFormFont,
     kOffsetIncrementLabel,
     Box::OffsetIncrement},
    {"Overlap", SingleLineEdit, {559, 173, 92, 21}, &kFormFont, kOverlapLabel, Box::Overlap},
    {"Preutterance",
     SingleLineEdit,
     {559, 146, 92, 21},
     &kFormFont,
     kPreutteranceLabel,
     Box::Preutterance},
};

}  // namespace

// The span points into the static table, so it stays valid while the program runs.
std::span<const ControlLayout> FormControls() {
  return kControls;
}

}  // namespace renzoku
