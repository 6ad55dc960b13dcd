// Writing straight into text video memory, and moving the visible window
// over it with the display registers: the pieces every screen change of
// enlist is made of.
#pragma once

#include <cstdint>
#include <string_view>

// Page 1 starts here: the hidden page the transitions prepare screens in.
constexpr int PageOneOffset = 4000;

// Text at (column, row) of page 0 in CurrentAttr; no cursor, no wrap, no
// scroll: a text running past column 80 is cut there.
void PutText(int column, int row, std::string_view text);
// The same into the page that starts `byteOffset` bytes into video memory.
void PutTextOnPage(int column, int row, std::string_view text, int byteOffset);
// Sets the attribute of `count` cells of page 0 from (column, row) on; the
// run is not cut at the end of the row.
void PaintAttr(int column, int row, int count, uint8_t attribute);

// Until the input status says vertical retrace (returns at once inside one).
void WaitForRetrace();
// Until the input status says the display is drawing (not blanking).
void WaitForDisplay();
// Until the next vertical retrace begins: never inside the current one.
void WaitForNextRetrace();

// Shows video memory from scan line `line` (16 a text row) at the top.
void ScrollToScanLine(int line);
// Below display line `line` the display shows memory from offset 0; 400 or
// more shows no split.
void SetSplitLine(int line);
// Each displayed row becomes `columns` cells wide in video memory.
void SetVirtualWidth(int columns);
// On the 160-column virtual screen, shows the window `x` pixels (9 a
// column) and `y` scan lines into it.
void PanVirtualScreen(int x, int y);
