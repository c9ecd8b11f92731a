// Where the window keeps its choices on Linux and other systems with XDG folders.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "settings_path.h"

namespace renzoku {
namespace {

// Sets or unsets an environment variable for as long as it lives.
class Environment {
 public:
  // `name` is kept as a bare pointer, so the string must outlive the object, as the literals below
  // do. The earlier value is copied before the change, since setenv may overwrite the storage
  // getenv points to.
  Environment(const char* name, const char* value) : name_(name) {
    if (const char* before = getenv(name)) before_ = before;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // An empty `before_` means the variable was unset, and it is unset again; a variable that held
  // an empty string gets that back.
  ~Environment() { before_ ? setenv(name_, before_->c_str(), 1) : unsetenv(name_); }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> before_;
};

TEST(SettingsPath, FollowsTheXdgRules) {
  const struct {
    const char* name;
    const char* config_home;
    const char* home;
    std::u16string expected;
  } cases[] = {
      {"XDG_CONFIG_HOME", "/x/conf", "/home/u", u"/x/conf/renzoku/renzoku.ini"},
      {"no XDG_CONFIG_HOME", nullptr, "/home/u", u"/home/u/.config/renzoku/renzoku.ini"},
      {"empty XDG_CONFIG_HOME", "", "/home/u", u"/home/u/.config/renzoku/renzoku.ini"},
      {"relative XDG_CONFIG_HOME", "conf", "/home/u", u"/home/u/.config/renzoku/renzoku.ini"},
      {"neither", nullptr, nullptr, u""},
      {"a kana folder", "/ボイス", nullptr, u"/ボイス/renzoku/renzoku.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both guards end with the loop's body, so each case starts from the process's own
    // environment. A null value unsets the variable, while "" sets it to nothing.
    Environment config_home("XDG_CONFIG_HOME", c.config_home);
    Environment home("HOME", c.home);
    EXPECT_EQ(SettingsPath(u"/usr/bin/renzoku"), c.expected);
  }
}

}  // namespace
}  // namespace renzoku
