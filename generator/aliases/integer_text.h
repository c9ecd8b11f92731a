#pragma once

#include <cstdint>
#include <string_view>

namespace renzoku {

// Reads a typed number as a 32-bit signed integer: leading spaces, at most one sign, then
// decimal digits or a hexadecimal prefix ("$", "x", "X", "0x", "0X") with 1 to 8
// significant hex digits, taken as a two's-complement pattern. Nothing may follow.
// Anything else, an out-of-range decimal included, throws the integer Failure.
std::int32_t ParseInteger(std::u16string_view text);

// A typed text read as far as it reads as a number, for drawing and judging where an alias
// lies (what is written is always the text as typed): an integer as ParseInteger reads it,
// else the decimal number it starts with ("-12.5", "80ms"), else 0. Never throws.
double LeadingNumber(std::u16string_view text);

}  // namespace renzoku
