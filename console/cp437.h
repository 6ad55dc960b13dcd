// Code page 437 and Unicode.
#pragma once

#include <cstdint>
#include <string>

namespace console {

extern const char32_t Cp437ToUnicode[256];

// The code page 437 byte for a Unicode character, or -1 when it has none.
// Characters below 0x80 map to themselves.
int UnicodeToCp437(char32_t c);

void AppendUtf8(std::string& out, char32_t c);

}  // namespace console
