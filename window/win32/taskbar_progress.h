#pragma once

#include <windows.h>

#include <cstddef>

struct ITaskbarList3;

namespace renzoku::win32 {

// How far a run is, on the window's taskbar button (ITaskbarList3). It asks the system for
// the taskbar at the first progress it shows, by then the button exists; where there is no
// such taskbar (an older system, Wine) it shows nothing and says nothing.
class TaskbarProgress {
 public:
  TaskbarProgress() = default;
  ~TaskbarProgress();
  TaskbarProgress(const TaskbarProgress&) = delete;
  TaskbarProgress& operator=(const TaskbarProgress&) = delete;

  void Show(HWND window, std::size_t done, std::size_t total) noexcept;
  // The button as it was before the run.
  void End(HWND window) noexcept;

 private:
  bool Ready() noexcept;

  bool tried_ = false;
  // This thread's COM, when it was started here.
  bool com_started_ = false;
  ITaskbarList3* taskbar_ = nullptr;
};

}  // namespace renzoku::win32
