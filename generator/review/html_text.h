#pragma once

#include <string>
#include <string_view>

namespace renzoku {

// Appends text to an HTML page as UTF-8, escaped so that it can only ever be text, in
// element content and in quoted attribute values alike: & < > " ' become character
// references. Control characters, which a page cannot show, and unpaired surrogates, which
// UTF-8 cannot hold, become U+FFFD; nothing makes it fail.
void AppendEscaped(std::string& page, std::u16string_view text);

// Appends a recording's name (as a configuration line spells it, relative to the file's
// folder, "\\" or "/" between folders) as a relative URL: each part percent-encoded from its
// UTF-8 bytes, all but letters, digits and "-._~", so that the address can only ever name
// that file, and holds nothing that is markup. Gives false, and appends nothing, for a name
// that would not stay inside the folder (absolute, a drive, an empty, "." or ".." part) or
// that is not whole UTF-16.
bool AppendRelativeUrl(std::string& page, std::u16string_view name);

// Appends a number with at most one decimal ("12", "-3.5"), as the page's coordinates and
// times are written.
void AppendNumber(std::string& page, double value);

}  // namespace renzoku
