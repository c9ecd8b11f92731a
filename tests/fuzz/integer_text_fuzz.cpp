// Reads arbitrary UTF-8 text as a typed number. A text that is refused must be refused
// with the integer message naming it exactly; a text that is accepted must be plain ASCII
// and, when decimal, agree with the C library's reading of it.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "aliases/integer_text.h"
#include "failure.h"
#include "messages.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text =
      renzoku::platform::FromUtf8({reinterpret_cast<const char*>(data), size});
  std::int32_t value = 0;
  try {
    value = renzoku::ParseInteger(text);
  } catch (const renzoku::Failure& failure) {
    if (failure.message() != renzoku::IntegerFailure(text).message()) std::abort();
    return 0;
  }

  std::string ascii;
  for (const char16_t unit : text) {
    if (unit > 0x7F) std::abort();
    ascii += static_cast<char>(unit);
  }
  if (ascii.find_first_of("$xX") == std::string::npos) {
    if (std::strtoll(ascii.c_str(), nullptr, 10) != value) std::abort();
  }
  // The decimal form of any accepted value is accepted again, with the same value.
  if (renzoku::ParseInteger(renzoku::platform::FromUtf8(std::to_string(value))) != value) {
    std::abort();
  }
  return 0;
}
