/*
 * Connects to the taskbar through COM once, when progress is first shown, and keeps that outcome:
 * after a failed attempt, later calls do nothing.
 */
#include "taskbar_progress.h"

#include <objbase.h>
#include <shobjidl.h>

namespace renzoku::win32 {

TaskbarProgress::~TaskbarProgress() {
  // The interface goes before COM does, since it must not be used after CoUninitialize.
  if (taskbar_ != nullptr) taskbar_->Release();
  if (com_started_) CoUninitialize();
}

bool TaskbarProgress::Ready() noexcept {
  if (tried_) return taskbar_ != nullptr;
  tried_ = true;
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE: started already on this thread, which still wants one CoUninitialize.
  com_started_ = com == S_OK || com == S_FALSE;
  // RPC_E_CHANGED_MODE means COM already runs here in another mode: usable, but not counted, so no
  // CoUninitialize is owed.
  if (FAILED(com) && com != RPC_E_CHANGED_MODE) return false;
  void* taskbar = nullptr;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              &taskbar))) {
    return false;
  }
  taskbar_ = static_cast<ITaskbarList3*>(taskbar);
  if (FAILED(taskbar_->HrInit())) {
    taskbar_->Release();
    taskbar_ = nullptr;
  }
  return taskbar_ != nullptr;
}

void TaskbarProgress::Show(HWND window, std::size_t done, std::size_t total) noexcept {
  if (!Ready()) return;
  taskbar_->SetProgressState(window, TBPF_NORMAL);
  taskbar_->SetProgressValue(window, done, total);
}

void TaskbarProgress::End(HWND window) noexcept {
  if (taskbar_ != nullptr) taskbar_->SetProgressState(window, TBPF_NOPROGRESS);
}

}  // namespace renzoku::win32
