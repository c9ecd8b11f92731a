#include "application_title.h"

#include "lower_case.h"

namespace renzoku {

std::u16string ApplicationTitle(std::u16string_view program_path) {
  // Windows parts folders with "\" as well as "/"; no program file's own name holds either.
  std::u16string_view name = program_path.substr(program_path.find_last_of(u"/\\") + 1);
  name = name.substr(0, name.find(u'.'));
  if (name.empty()) return {};
  return name.front() + LowerCase(name.substr(1));
}

}  // namespace renzoku
