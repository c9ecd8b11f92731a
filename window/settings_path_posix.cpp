#include <cstdlib>

#include "platform/platform.h"
#include "settings_path.h"

namespace renzoku {
namespace {

// An environment variable that names an absolute path, or nothing.
std::u16string AbsolutePathIn(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || value[0] != '/') return {};
  return platform::FromUtf8(value);
}

}  // namespace

std::u16string SettingsPath(std::u16string_view) {
  // The XDG Base Directory rules: a relative XDG_CONFIG_HOME is to be ignored.
  std::u16string folder = AbsolutePathIn("XDG_CONFIG_HOME");
  if (folder.empty()) {
    const std::u16string home = AbsolutePathIn("HOME");
    if (home.empty()) return {};
    folder = home + u"/.config";
  }
  return folder + u"/renzoku/renzoku.ini";
}

}  // namespace renzoku
