// prism's screen writer: characters and attributes written
// straight into the visible text page. Positions are (row, column), both
// from 1; texts are code page 437 bytes. Nothing here moves the cursor.
#pragma once

#include <cstdint>
#include <string_view>

// Taken once at start-up from the display's current mode
// (SetUpScreenWriter); under the VGA in its 80x25 colour mode these are the
// values below.
struct ScreenWriterSettings {
  int columnsPerRow = 80;
  uint16_t normalCursor = 0x0607;  // start line 6, end line 7
  uint16_t insertCursor = 0x0307;  // lines 3-7
};
extern ScreenWriterSettings ScreenWriter;

// The hidden cursor (start line bit 5 set).
constexpr uint16_t HiddenCursor = 0x2000;

// Identifies the display and takes the settings from its current mode.
void SetUpScreenWriter();

// The visible page of video memory (ScreenBuffer, page 0).
uint8_t* VisiblePage();
// The address of cell (row, column) in the visible page.
uint8_t* CellAddress(int row, int column);

// The status line: row 24, inside the green band of rows 23-25. Prompts
// and messages start at column 2.
constexpr int StatusLine = 24;

// Cursor shapes as one 16-bit value, start line in the high byte.
void SetCursorShape(uint16_t shape);
uint16_t ReadCursorShape();
void ShowNormalCursor();
void ShowInsertCursor();
void HideCursor();

// Writes the characters of `text` from (row, column) on, each with
// `attribute`; a text running past the last column continues at the start
// of the next row. Cells outside video memory are not written.
void PutString(std::string_view text, int row, int column, uint8_t attribute);

// PutString at column (columns per row - length) / 2 + 1.
void PutCentered(std::string_view text, int row, uint8_t attribute);

// Sets the attribute of `count` cells from (row, column) on, characters
// unchanged.
void PaintAttribute(int count, int row, int column, uint8_t attribute);

// Copies `count` cells (character and attribute, 2 bytes each) from
// `source` to `destination`: between the screen (CellAddress) and memory.
void CopyCells(const uint8_t* source, uint8_t* destination, int count);

// Frame sets: top-left, top, top-right, left side, right side, bottom-left,
// bottom, bottom-right, as code page 437 bytes.
constexpr std::string_view DoubleFrame = "\xC9\xCD\xBB\xBA\xBA\xC8\xCD\xBC";  // ╔═╗║║╚═╝
constexpr std::string_view SingleFrame = "\xDA\xC4\xBF\xB3\xB3\xC0\xC4\xD9";  // ┌─┐││└─┘

// Draws the frame from (top, left) to (bottom, right) with `attribute`;
// when `filled`, the inside becomes spaces. Corners are swapped first so
// that left <= right and top <= bottom. A frame set shorter than 8
// characters draws nothing.
void FrameRect(int left, int top, int right, int bottom, uint8_t attribute, bool filled,
               std::string_view frameSet);
