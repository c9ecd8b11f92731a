#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <utility>

#include "application_title.h"
#include "control_ids.h"
#include "gui_driver.h"
#include "program_path.h"
#include "win32_main_window.h"

namespace renzoku::test {

// The program's window, shown, active and with the focus on the path box, as it starts.
class ShownWindow : public testing::Test {
 protected:
  void SetUp() override { Open(); }

  void Open() {
    window_ = std::make_unique<win32::Win32MainWindow>(GetModuleHandleW(nullptr),
                                                       ApplicationTitle(win32::ProgramPath()));
    window_->Show(SW_SHOWNORMAL);
    SetForegroundWindow(main());
    ASSERT_TRUE(PumpUntil([&] {
      return GetForegroundWindow() == main() && GetFocus() == Item(win32::Edit_filename);
    })) << "the window did not come up with the focus on its path box";
  }

  HWND main() const { return window_->hwnd(); }
  HWND Item(win32::ControlId id) const { return GetDlgItem(main(), id); }
  std::u16string TextOf(win32::ControlId id) const { return WindowText(Item(id)); }

  // The time is a ceiling for a loaded machine (a run on its own thread under Wine, beside
  // other tests); a test that passes waits only until `done` holds.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 30s) {
    return test::PumpUntil(window_->hwnd(), done, timeout);
  }
  // Real clicks: the pointer is moved first, and the click sent once it has arrived.
  void Click(HWND target) {
    RECT bounds;
    GetWindowRect(target, &bounds);
    ClickAt({(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2});
  }
  void ClickAt(POINT screen_point) {
    MovePointer(screen_point);
    ASSERT_TRUE(PumpUntil([&] {
      POINT now;
      return GetCursorPos(&now) && now.x == screen_point.x && now.y == screen_point.y;
    }));
    ClickLeftButton();
  }
  // Tab or Shift+Tab, and the focus arriving on `expected`.
  void TabTo(win32::ControlId expected, bool backwards = false) {
    backwards ? PressShiftTab() : PressKey(VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Item(expected); }));
  }
  void TypeInto(win32::ControlId id, std::u16string_view text) {
    Type(text);
    ASSERT_TRUE(PumpUntil([&] { return TextOf(id).ends_with(text); }));
  }
  // From the path box, tabs through the form and types the worked example's six values,
  // each box in its tab order.
  void TabThroughAndTypeTheExampleValues() {
    using enum win32::ControlId;
    for (const win32::ControlId id : {Button_Browse, Button2, Memo1}) TabTo(id);
    const std::pair<win32::ControlId, std::u16string> values[] = {
        {Start_Offset, u"100"},     {Cutoff, u"-300"}, {Consonant, u"80"},
        {Offset_increment, u"250"}, {Overlap, u"40"},  {Preutterance, u"120"}};
    for (const auto& [id, value] : values) {
      TabTo(id);
      TypeInto(id, value);
    }
  }

  std::unique_ptr<win32::Win32MainWindow> window_;
};

}  // namespace renzoku::test
