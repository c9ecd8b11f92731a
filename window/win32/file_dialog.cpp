#include "file_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <string>

#include "messages.h"

namespace renzoku::win32 {
namespace {

// Room for the longest path Windows takes (32,767 characters) and its terminator.
constexpr std::size_t kPathCapacity = 32768;

// Each entry is a description and a pattern; the list ends with an empty entry.
std::wstring Filter() {
  std::wstring filter;
  for (const std::u16string_view part : {kOtoFileFilterName, kOtoFilePattern}) {
    filter.append(part.begin(), part.end());
    filter += L'\0';
  }
  return filter;
}

}  // namespace

std::optional<std::u16string> ChooseOtoFile(HWND owner, const std::u16string& last_path) {
  std::wstring path(kPathCapacity, L'\0');
  // The dialog starts in the last file's folder, with its name filled in.
  const std::size_t kept = std::min(last_path.size(), kPathCapacity - 1);
  std::copy_n(last_path.begin(), kept, path.begin());

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  const std::wstring filter = Filter();
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  // A name that does not exist yet is taken: the run reports it. The current directory is
  // left to change, since the table is looked up beside the file picked.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  if (GetOpenFileNameW(&dialog)) {
    path.resize(path.find(L'\0'));
    return std::u16string(path.begin(), path.end());
  }
  if (const DWORD error = CommDlgExtendedError()) throw FileDialogFailure(error);
  return std::nullopt;
}

}  // namespace renzoku::win32
