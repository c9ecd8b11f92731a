// Windows side of the platform layer: the process's ANSI code page and UTF-8 through
// MultiByteToWideChar / WideCharToMultiByte, files through Win32 handles.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "messages.h"
#include "platform/platform.h"

namespace renzoku::platform {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 text is UTF-16");

const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

std::u16string FromWide(std::wstring_view text) {
  return {text.begin(), text.end()};
}

// Win32 takes NUL-terminated names: a name holding a NUL would name another file.
bool HoldsNul(const std::u16string& path) {
  return path.find(u'\0') != std::u16string::npos;
}

// One Win32 file handle, closed with its owner.
class Handle {
 public:
  Handle() = default;
  ~Handle() { Reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  void Reset(HANDLE handle = INVALID_HANDLE_VALUE) {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = handle;
  }
  HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  HANDLE get() const { return handle_; }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

InputError InputErrorOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return InputError::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
      return InputError::PathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES:
      return InputError::TooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
      return InputError::AccessDenied;
    default:
      return InputError::Other;
  }
}

Failure InputFailureOf(DWORD error, const std::u16string& path) {
  return InputFailure(InputErrorOf(error), path, static_cast<int>(error));
}

// The conversion functions count in int, so longer text goes through in pieces, each
// ending on a character boundary.
constexpr std::size_t kPiece = std::size_t{1} << 24;

std::size_t BytePieceLength(UINT code_page, std::string_view bytes) {
  if (bytes.size() <= kPiece) return bytes.size();
  if (code_page == CP_UTF8) {
    // The next piece must not start with a continuation byte.
    std::size_t end = kPiece;
    while (end > kPiece - 4 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
    return end;
  }
  // A trail byte of a double-byte code page can look like a lead byte, so character
  // boundaries are only known when walking from the start.
  std::size_t end = 0;
  while (end < kPiece) end += IsDBCSLeadByteEx(code_page, static_cast<BYTE>(bytes[end])) ? 2 : 1;
  return end > kPiece ? kPiece - 1 : end;
}

std::size_t UnitPieceLength(std::u16string_view text) {
  if (text.size() <= kPiece) return text.size();
  // A surrogate pair stays whole.
  return IS_HIGH_SURROGATE(text[kPiece - 1]) ? kPiece - 1 : kPiece;
}

[[noreturn]] void ConversionFailed() {
  throw ConversionFailure(static_cast<int>(GetLastError()));
}

// Undecodable bytes become the code page's substitute character (flags 0).
void DecodeWith(UINT code_page, std::string_view bytes, std::u16string& text) {
  text.clear();
  while (!bytes.empty()) {
    const std::size_t piece = BytePieceLength(code_page, bytes);
    const int size = static_cast<int>(piece);
    const int length = MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
    if (length == 0) ConversionFailed();
    const std::size_t start = text.size();
    text.resize(start + static_cast<std::size_t>(length));
    auto* out = reinterpret_cast<wchar_t*>(text.data() + start);
    if (MultiByteToWideChar(code_page, 0, bytes.data(), size, out, length) != length) {
      ConversionFailed();
    }
    bytes.remove_prefix(piece);
  }
}

// Characters the code page cannot hold become its default character, or a best-fit
// look-alike where Windows has one (flags 0, no default character given).
void EncodeWith(UINT code_page, std::u16string_view text, std::string& bytes) {
  while (!text.empty()) {
    const std::size_t piece = UnitPieceLength(text);
    const int size = static_cast<int>(piece);
    const auto* in = reinterpret_cast<const wchar_t*>(text.data());
    const int length = WideCharToMultiByte(code_page, 0, in, size, nullptr, 0, nullptr, nullptr);
    if (length == 0) ConversionFailed();
    const std::size_t start = bytes.size();
    bytes.resize(start + static_cast<std::size_t>(length));
    if (WideCharToMultiByte(code_page, 0, in, size, bytes.data() + start, length, nullptr,
                            nullptr) != length) {
      ConversionFailed();
    }
    text.remove_prefix(piece);
  }
}

// ReadFile and WriteFile count in DWORD.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

}  // namespace

struct CodePage::State {
  UINT code_page;
};

CodePage::CodePage(Charset charset)
    : state_(std::make_unique<State>(State{charset == Charset::Utf8 ? CP_UTF8 : GetACP()})) {}
CodePage::~CodePage() = default;

void CodePage::Decode(std::string_view bytes, std::u16string& text) {
  DecodeWith(state_->code_page, bytes, text);
}

void CodePage::Encode(std::u16string_view text, std::string& bytes) {
  EncodeWith(state_->code_page, text, bytes);
}

std::string ToUtf8(std::u16string_view text) {
  std::string bytes;
  EncodeWith(CP_UTF8, text, bytes);
  return bytes;
}

std::u16string FromUtf8(std::string_view text) {
  std::u16string units;
  DecodeWith(CP_UTF8, text, units);
  return units;
}

std::vector<std::string> Utf8Arguments(int, char**) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) ConversionFailed();
  const std::unique_ptr<wchar_t*, decltype(&LocalFree)> owner(arguments, &LocalFree);
  std::vector<std::string> utf8;
  for (int i = 0; i < count; ++i) utf8.push_back(ToUtf8(FromWide(arguments[i])));
  return utf8;
}

struct InputFile::State {
  Handle file;
  std::u16string path;
};

InputFile::InputFile(const std::u16string& path) : state_(std::make_unique<State>()) {
  state_->path = path;
  // An empty name names no file at all (CreateFileW would report a missing folder).
  if (path.empty()) throw InputFailureOf(ERROR_FILE_NOT_FOUND, path);
  if (HoldsNul(path)) throw InputFailureOf(ERROR_INVALID_NAME, path);
  // Others may read the file while it is open, but not change it.
  state_->file.Reset(CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!state_->file.IsOpen()) throw InputFailureOf(GetLastError(), path);
}

InputFile::~InputFile() = default;

bool IsFile(const std::u16string& path) {
  if (path.empty() || HoldsNul(path)) return false;
  const DWORD attributes = GetFileAttributesW(Wide(path));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
  DWORD count = 0;
  const auto wanted = static_cast<DWORD>(std::min(size, kMaxTransfer));
  if (!ReadFile(state_->file.get(), buffer, wanted, &count, nullptr)) {
    throw InputFailureOf(GetLastError(), state_->path);
  }
  return count;
}

std::optional<std::uint64_t> InputFile::Size() const {
  LARGE_INTEGER size{};
  if (GetFileType(state_->file.get()) != FILE_TYPE_DISK ||
      !GetFileSizeEx(state_->file.get(), &size)) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(size.QuadPart);
}

void InputFile::Rewind() {
  const LARGE_INTEGER start{};
  if (!SetFilePointerEx(state_->file.get(), start, nullptr, FILE_BEGIN)) {
    throw InputFailureOf(GetLastError(), state_->path);
  }
}

struct NewFile::State {
  Handle file;
};

NewFile::NewFile() : state_(std::make_unique<State>()) {}
NewFile::~NewFile() = default;

int NewFile::Create(const std::u16string& path) {
  // No sharing: nobody opens the file while it is being written.
  state_->file.Reset(CreateFileW(Wide(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
  return state_->file.IsOpen() ? 0 : static_cast<int>(GetLastError());
}

bool NewFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD count = 0;
    const auto wanted = static_cast<DWORD>(std::min(bytes.size(), kMaxTransfer));
    if (!WriteFile(state_->file.get(), bytes.data(), wanted, &count, nullptr) || count == 0) {
      return false;
    }
    bytes.remove_prefix(count);
  }
  return true;
}

bool NewFile::FlushAndClose() {
  const bool flushed = FlushFileBuffers(state_->file.get());
  return CloseHandle(state_->file.Release()) && flushed;
}

void NewFile::Close() {
  state_->file.Reset();
}

extern const int kInvalidNameError = ERROR_INVALID_NAME;

bool IsNameTaken(int error) {
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

int RenameOver(const std::u16string& from, const std::u16string& to) {
  if (MoveFileExW(Wide(from), Wide(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return 0;
  }
  return static_cast<int>(GetLastError());
}

void RemoveFile(const std::u16string& path) {
  DeleteFileW(Wide(path));
}

std::size_t FileNameStart(const std::u16string& path) {
  return path.find_last_of(u"\\/:") + 1;
}

std::u16string SystemErrorText(int error) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  const std::unique_ptr<wchar_t, decltype(&LocalFree)> owner(buffer, &LocalFree);
  return length == 0 ? std::u16string() : FromWide({buffer, length});
}

bool ChangeToFolderOf(const std::u16string& file_path) {
  if (HoldsNul(file_path)) return false;
  const auto folder =
      std::filesystem::path(std::wstring(file_path.begin(), file_path.end())).parent_path();
  return folder.empty() || SetCurrentDirectoryW(folder.c_str());
}

std::u16string AbsolutePath(const std::u16string& path) {
  if (path.empty() || HoldsNul(path)) return path;
  std::wstring absolute(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFullPathNameW(Wide(path), static_cast<DWORD>(absolute.size()), absolute.data(), nullptr);
    if (length == 0) return path;
    if (length < absolute.size()) return FromWide({absolute.data(), length});
    // Too small: the length asked for counts the terminating NUL.
    absolute.resize(length);
  }
}

}  // namespace renzoku::platform
