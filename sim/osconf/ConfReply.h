// Reply texts written into the caller's value buffer, never past its length,
// and the library's number formatting, which ignores the process locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "osconf/OsConfLib.h"

namespace osconf {

// "%.2f" in the C locale ("-46.50", "0.55"); never "-0.00".
std::string FormatFixed2(double value);

// Writes text (single-byte when narrow, else UTF-16 units) and its terminator
// into buffer. When both do not fit, the longest prefix that leaves room for
// a terminator is written and kConfOutOfRange returned. Unterminated: the text
// then spaces up to the buffer's last byte, no terminator (a faulty device).
ConfResult WriteReply(std::string_view text, bool narrow, void* buffer, uint32_t size,
                      bool unterminated);

// Copies text into a single-byte reply buffer, always terminated when size > 0;
// kConfOutOfRange when it had to be cut.
ConfResult WriteText(std::string_view text, char* buffer, uint32_t size);

}  // namespace osconf
