#pragma once

#include <exception>
#include <string>

namespace renzoku {

// Every failure of a run is raised as a Failure carrying the text the user sees.
// The text is kept as UTF-16, like all text of the generator; what() gives it in UTF-8.
class Failure : public std::exception {
 public:
  explicit Failure(std::u16string message);

  const std::u16string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  std::u16string message_;
  std::string utf8_;
};

}  // namespace renzoku
