// Scan-out: what each of the 400 display lines shows, as a pure function of
// the machine's registers. Every presenter builds its picture from this.
#pragma once

#include <array>
#include <cstdint>

#include "console/machine.h"

namespace console {

constexpr int DisplayLines = 400;
constexpr int ScreenColumns = 80, ScreenRows = 25;
constexpr int CellHeight = 16;

struct ScanLine {
  uint32_t offset;  // byte offset in video memory of the line's first cell
  uint8_t glyphLine;  // 0-15
  uint8_t panPixels;  // pixels the line is shifted left
};

struct DisplayGeometry {
  int cellWidth;          // 8 or 9
  int rowBytes;           // bytes per memory row (row width register x 4)
  uint32_t startOffset;   // start address in bytes
  int presetRowScan;
  int lineCompare;        // display lines from here on show offset 0
  int panPixels;
};

DisplayGeometry GeometryOf(const Machine& m);
std::array<ScanLine, DisplayLines> ScanOut(const Machine& m);

// Cell-precision view for terminals: each text row shows what the middle
// display line of that row shows; panning is rounded to the nearest cell.
struct TextCell {
  uint8_t character = ' ';
  uint8_t attribute = 7;
  bool operator==(const TextCell&) const = default;
};

struct TextFrame {
  std::array<std::array<TextCell, ScreenColumns>, ScreenRows> cells{};
  bool cursorVisible = false;
  int cursorColumn = 0, cursorRow = 0;  // 0-based, on screen
  uint8_t cursorTop = 0, cursorBottom = 0;  // lines of the 16-line cell
  bool cursorStyled = false;  // a shape other than the mode's own was set
  bool blinkEnabled = true;
  uint8_t characterMapSelect = 0;  // sequencer register 3: the map of each cell's glyph
  std::array<DacColor, 16> colors{};  // attribute colours through the DAC
};

TextFrame TextFrameOf(const Machine& m);

// Video memory wraps at its size.
inline uint8_t VideoByte(const Machine& m, uint32_t offset) {
  return m.video[offset % VideoMemorySize];
}

}  // namespace console
