// Reading a text screen in tests: 80 cells a row of (character, attribute)
// bytes, addressed by 1-based (column, row) — the order MoveCursor and the
// programs use. `page` is the screen's first cell: page 0 of video memory
// unless another is given (a later page, a screen image in memory).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/console.h"

namespace testing_support {

uint8_t CharAt(int column, int row, const uint8_t* page = VideoPages());
uint8_t AttrAt(int column, int row, const uint8_t* page = VideoPages());
// `length` characters from (column, row) on; past column 80 it reads on into
// the next row, as video memory runs.
std::string TextAt(int column, int row, int length, const uint8_t* page = VideoPages());
std::string RowText(int row, const uint8_t* page = VideoPages());  // all 80 characters

// A copy of page 0 as it stands, to compare screens before and after.
using PageCopy = std::array<uint8_t, PageBytes>;
PageCopy PageNow();

}  // namespace testing_support
