/*
 * Gives tests throwaway folders, a scoped current folder, and whole-file reading and writing as
 * raw bytes. The two classes undo their work in their destructors, so a CurrentDirectory that
 * points into a TempDir must be declared after it and thus end first. The rest are free functions
 * that share no state.
 */
#include "test_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "platform/platform.h"

namespace renzoku::test {

TempDir::TempDir() {
  std::random_device random;
  for (;;) {
    path_ = std::filesystem::temp_directory_path() / ("renzoku-test-" + std::to_string(random()));
    // False means that the folder exists already, so another number is drawn; any other failure
    // throws and ends the loop.
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  // Without an error code remove_all could throw, and a throw from a destructor ends the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

CurrentDirectory::CurrentDirectory(const std::filesystem::path& path)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(path);
}

CurrentDirectory::~CurrentDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  // Stream-buffer iterators skip no white space, so line ends and zero bytes are kept.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Cp932(const std::string& utf8) {
  platform::CodePage code_page;
  std::string bytes;
  code_page.Encode(platform::FromUtf8(utf8), bytes);
  return bytes;
}

std::string Cp932Lines(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += Cp932(line) + "\r\n";
  return bytes;
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // UTF-8 on every system: string() would give the ANSI code page's bytes on Windows.
    const std::u8string name = entry.path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  // Directory iteration has no specified order; sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace renzoku::test
