/*
 * Reads characters and attributes out of a text page by 1-based column and row, and copies page 0.
 */
#include "tests/support/screen.h"

#include <cstring>

namespace testing_support {

namespace {
// Each row is 160 bytes, two per cell; column 3, row 2 gives 160 + 4 = 164.
size_t CellOffset(int column, int row) { return size_t((row - 1) * 160 + (column - 1) * 2); }
}  // namespace

uint8_t CharAt(int column, int row, const uint8_t* page) { return page[CellOffset(column, row)]; }

uint8_t AttrAt(int column, int row, const uint8_t* page) {
  return page[CellOffset(column, row) + 1];
}

std::string TextAt(int column, int row, int length, const uint8_t* page) {
  std::string text;
  // Column 81 of row 1 maps to offset 160, the first cell of row 2.
  for (int k = 0; k < length; ++k) text += char(CharAt(column + k, row, page));
  return text;
}

std::string RowText(int row, const uint8_t* page) { return TextAt(1, row, 80, page); }

PageCopy PageNow() {
  PageCopy copy;
  std::memcpy(copy.data(), VideoPages(), copy.size());
  return copy;
}

}  // namespace testing_support
