// Checks on the text of a file before it is parsed: the program's files are
// UTF-8 text, and a file that is not cannot have been written by it.
#pragma once

#include <string_view>

namespace platform {

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing beyond U+10FFFF) without NUL characters. A leading byte order mark
// is UTF-8 too.
bool IsUtf8Text(std::string_view text);

}  // namespace platform
