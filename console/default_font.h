// The standard 8x16 glyphs of code page 437, made from the system's console
// font at build time.
#pragma once

#include <cstdint>

namespace console {
extern const uint8_t DefaultFont[256][16];
}
