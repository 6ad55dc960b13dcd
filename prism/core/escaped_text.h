// Names and values as the command line's messages show them: a name in a
// downloaded pack may hold escape sequences, and a terminal must never act
// on them (set its title, clear the screen, write to the clipboard).
#pragma once

#include <string>
#include <string_view>

// `text` with every control character (0x00-0x1F, 0x7F, and the C1
// controls U+0080-U+009F, which some terminals obey) and every byte that is
// not valid UTF-8 written as \xNN, one escape a byte, and a backslash as
// \\; everything else as it is. Reversible: printf '%b' gives the bytes
// back.
std::string EscapedForMessage(std::string_view text);
