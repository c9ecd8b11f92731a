#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace renzoku::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Makes a folder the current directory for as long as it lives.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::filesystem::path& path);
  ~CurrentDirectory();
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
std::string ReadBytes(const std::filesystem::path& path);

// Code page 932 bytes of UTF-8 text, for readable fixtures: the kana of the tests are
// all two-byte characters.
std::string Cp932(const std::string& utf8);

// Lines of UTF-8 text joined with CR LF after each one, in code page 932.
std::string Cp932Lines(std::initializer_list<std::string> lines);

// The names in a folder, in UTF-8, for checking that nothing was left behind.
std::vector<std::string> FileNames(const std::filesystem::path& folder);

}  // namespace renzoku::test
