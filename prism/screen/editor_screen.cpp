/*
 * Writes characters and attributes straight into video memory at byte offsets computed from (row,
 * column) and the column count that SetUpScreenWriter sets; before it runs, the default of 80
 * holds. Each cell write passes the bounds check of PutCell or PaintAttribute, so a cell outside
 * video memory is dropped. Cursor shapes go to the console as a start line and an end line.
 */
#include "prism/screen/editor_screen.h"

#include <cstring>
#include <utility>

#include "console/console.h"

ScreenWriterSettings ScreenWriter;

namespace {

// Byte offset of (row, column) in video memory.
long CellOffset(int row, int column) {
  // Row 2, column 3 on 80 columns gives (80 + 2) * 2 = 164, the character byte; its attribute
  // follows at 165.
  return (long(row) - 1) * ScreenWriter.columnsPerRow * 2 + (long(column) - 1) * 2;
}

void PutCell(long offset, uint8_t character, uint8_t attribute) {
  // Both bytes of the cell must lie inside video memory; a negative offset comes from a position
  // before row 1, column 1.
  if (offset < 0 || offset + 1 >= VideoMemorySize) return;
  uint8_t* cell = VideoPages() + offset;
  cell[0] = character;
  cell[1] = attribute;
}

void PutRun(uint8_t character, int count, int row, int column, uint8_t attribute) {
  long offset = CellOffset(row, column);
  for (int i = 0; i < count; ++i, offset += 2) PutCell(offset, character, attribute);
}

}  // namespace

void SetUpScreenWriter() {
  // The display combination service identifies the VGA that prism needs;
  // its colour text modes 2 and 3 have 80 columns, modes 0 and 1 have 40.
  // The BIOS keeps the CGA-style cursor values for its 16-line cells.
  ScreenWriter.columnsPerRow = ReadVideoMode() <= 1 ? 40 : 80;
  ScreenWriter.normalCursor = 0x0607;
  ScreenWriter.insertCursor = 0x0307;
}

uint8_t* VisiblePage() { return VideoPages(); }

uint8_t* CellAddress(int row, int column) { return VisiblePage() + CellOffset(row, column); }

void SetCursorShape(uint16_t shape) { SetCursorLines(uint8_t(shape >> 8), uint8_t(shape)); }
uint16_t ReadCursorShape() { return ReadCursorLines(); }
void ShowNormalCursor() { SetCursorShape(ScreenWriter.normalCursor); }
void ShowInsertCursor() { SetCursorShape(ScreenWriter.insertCursor); }
void HideCursor() { SetCursorShape(HiddenCursor); }

void PutString(std::string_view text, int row, int column, uint8_t attribute) {
  long offset = CellOffset(row, column);
  for (char c : text) {
    PutCell(offset, uint8_t(c), attribute);
    offset += 2;
  }
}

void PutCentered(std::string_view text, int row, uint8_t attribute) {
  // An 11-character text on 80 columns starts at column (80 - 11) / 2 + 1 = 35.
  PutString(text, row, (ScreenWriter.columnsPerRow - int(text.size())) / 2 + 1, attribute);
}

void PaintAttribute(int count, int row, int column, uint8_t attribute) {
  long offset = CellOffset(row, column);
  for (int i = 0; i < count; ++i, offset += 2)
    if (offset >= 0 && offset + 1 < VideoMemorySize) VideoPages()[offset + 1] = attribute;
}

void CopyCells(const uint8_t* source, uint8_t* destination, int count) {
  // memmove because source and destination can overlap when both are screen cells; a count of 0 or
  // less copies nothing.
  if (count > 0) std::memmove(destination, source, size_t(count) * 2);
}

void FrameRect(int left, int top, int right, int bottom, uint8_t attribute, bool filled,
               std::string_view frameSet) {
  if (frameSet.size() < 8) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  auto at = [&](int i) { return uint8_t(frameSet[size_t(i)]); };
  // With left == right this is -1, and with left + 1 == right it is 0; either way the edge and
  // fill runs write nothing.
  int inner = right - left - 1;  // cells between the corners
  PutRun(at(1), inner, top, left + 1, attribute);
  for (int row = top + 1; row < bottom; ++row) {
    PutRun(at(3), 1, row, left, attribute);
    if (filled) PutRun(' ', inner, row, left + 1, attribute);
    PutRun(at(4), 1, row, right, attribute);
  }
  PutRun(at(6), inner, bottom, left + 1, attribute);
  // Corners go last; when top equals bottom, the bottom corners replace the top ones on the same
  // row.
  PutRun(at(0), 1, top, left, attribute);
  PutRun(at(2), 1, top, right, attribute);
  PutRun(at(5), 1, bottom, left, attribute);
  PutRun(at(7), 1, bottom, right, attribute);
}
