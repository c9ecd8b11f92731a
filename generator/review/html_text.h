#pragma once

#include <string>
#include <string_view>

namespace renzoku {

// Appends text to an HTML page as UTF-8, escaped so that it can only ever be text, in
// element content and in quoted attribute values alike: & < > " ' become character
// references. Control characters, which a page cannot show, and unpaired surrogates, which
// UTF-8 cannot hold, become U+FFFD; nothing makes it fail.
void AppendEscaped(std::string& page, std::u16string_view text);

// Appends a number with at most one decimal ("12", "-3.5"), as the page's coordinates and
// times are written.
void AppendNumber(std::string& page, double value);

}  // namespace renzoku
