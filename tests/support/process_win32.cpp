#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <stdexcept>
#include <utility>

#include "child_process.h"
#include "platform/platform.h"
#include "test_files.h"

namespace renzoku::test {
namespace {

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {
    if (handle_ == INVALID_HANDLE_VALUE || handle_ == nullptr) {
      throw std::runtime_error("cannot open a handle for a child process");
    }
  }
  ~Handle() { CloseHandle(handle_); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// A file the child inherits as its standard output or error.
HANDLE InheritableFile(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Quotes one argument so that the C runtime's command-line parsing gives it back unchanged.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t unit : argument) {
    if (unit == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes double only where a quote follows them.
    line.append(unit == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    line += unit;
    backslashes = 0;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

// A Windows program's standard output and error are text streams that end lines with
// CR LF; they are read back as text, so that tests compare the same lines everywhere.
std::string ReadText(const std::filesystem::path& path) {
  const std::string bytes = ReadBytes(path);
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' || i + 1 == bytes.size() || bytes[i + 1] != '\n') text += bytes[i];
  }
  return text;
}

std::wstring Wide(const std::string& utf8) {
  const std::u16string units = platform::FromUtf8(utf8);
  return {units.begin(), units.end()};
}

}  // namespace

ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& working_dir, const ProcessOptions& options) {
  if (options.file_size_limit) throw std::logic_error("file size limits are POSIX only");
  // Output goes to files rather than pipes, so a large output cannot block the child.
  TempDir capture;
  const Handle in(InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING));
  const Handle out(InheritableFile(capture / "out", GENERIC_WRITE, CREATE_ALWAYS));
  const Handle err(InheritableFile(capture / "err", GENERIC_WRITE, CREATE_ALWAYS));

  std::wstring command_line;
  AppendQuoted(command_line, program.wstring());
  for (const auto& arg : args) {
    command_line += L' ';
    AppendQuoted(command_line, Wide(arg));
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.get();
  startup.hStdOutput = out.get();
  startup.hStdError = err.get();
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      working_dir.c_str(), &startup, &info)) {
    throw std::runtime_error("CreateProcessW failed with " + std::to_string(GetLastError()));
  }
  const Handle process(info.hProcess);
  const Handle thread(info.hThread);
  WaitForSingleObject(process.get(), INFINITE);
  DWORD exit_code = 0;
  ProcessResult result;
  if (GetExitCodeProcess(process.get(), &exit_code)) result.exit_code = static_cast<int>(exit_code);
  result.out = ReadText(capture / "out");
  result.err = ReadText(capture / "err");
  return result;
}

}  // namespace renzoku::test
