/*
 * Writes characters and attributes straight into text video memory, and programs the CRTC and
 * attribute controller registers to scroll, split and pan what the display shows. The status waits
 * order the register writes around vertical retrace and blanking, so each change lands between
 * frames.
 */
#include "enlist/video_effects.h"

#include "console/console.h"
#include "console/vga_registers.h"

namespace {

using console::AttributeController;
using console::Crtc;

constexpr int ScreenColumns = 80, ScreenRows = 25;
constexpr int ScanLinesPerRow = 16, PixelsPerColumn = 9, VirtualColumns = 160;

// The preset row scan register's bits above the row scan.
constexpr uint8_t AboveRowScan = uint8_t(~Crtc::RowScanMask);

// Two bytes a cell and 160 a row, with (1, 1) at offset 0: (3, 2) gives 160 + 4 = 164.
int CellOffset(int column, int row) { return (row - 1) * 160 + (column - 1) * 2; }

}  // namespace

void PutTextOnPage(int column, int row, std::string_view text, int byteOffset) {
  if (column > ScreenColumns || row > ScreenRows) return;
  // Cells left up to column 80: 80 from column 1, 1 from column 80.
  size_t room = size_t(ScreenColumns + 1 - column);
  if (text.size() > room) text = text.substr(0, room);
  uint8_t* cell = VideoPages() + byteOffset + CellOffset(column, row);
  for (char c : text) {
    *cell++ = uint8_t(c);
    *cell++ = CurrentAttr;
  }
}

void PutText(int column, int row, std::string_view text) { PutTextOnPage(column, row, text, 0); }

void PaintAttr(int column, int row, int count, uint8_t attribute) {
  if (column > ScreenColumns || row > ScreenRows) return;
  uint8_t* attr = VideoPages() + CellOffset(column, row) + 1;
  // Attribute bytes are every other byte, so the run goes on into the next row.
  for (int k = 0; k < count; ++k) attr[2 * k] = attribute;
}

void WaitForRetrace() { WaitInputStatus(StatusRetrace, StatusRetrace); }

void WaitForDisplay() { WaitInputStatus(StatusBlanking, 0); }

void WaitForNextRetrace() {
  // First until the current retrace ends, then until the next one begins.
  WaitInputStatus(StatusRetrace, 0);
  WaitInputStatus(StatusRetrace, StatusRetrace);
}

void ScrollToScanLine(int line) {
  WaitForDisplay();
  WriteCrtc(Crtc::PresetRowScan, uint8_t(line % ScanLinesPerRow));
  unsigned start = unsigned(line / ScanLinesPerRow) * ScreenColumns;
  WriteCrtc(Crtc::StartLow, uint8_t(start));
  WriteCrtc(Crtc::StartHigh, uint8_t(start >> 8));
  WaitForRetrace();
}

void SetSplitLine(int line) {
  WaitForRetrace();
  // Ten bits: 0-7 in the line compare register, 8 and 9 in the overflow
  // and maximum scan line registers, whose other bits stay.
  WriteCrtc(Crtc::LineCompare, uint8_t(line));
  uint8_t overflow = ReadCrtc(Crtc::Overflow) & uint8_t(~Crtc::OverflowLineCompare8);
  WriteCrtc(Crtc::Overflow, uint8_t(overflow | (line >> 8 & 1 ? Crtc::OverflowLineCompare8 : 0)));
  uint8_t maxScan = ReadCrtc(Crtc::MaxScanLine) & uint8_t(~Crtc::MaxScanLineCompare9);
  WriteCrtc(Crtc::MaxScanLine, uint8_t(maxScan | (line >> 9 & 1 ? Crtc::MaxScanLineCompare9 : 0)));
  WaitForRetrace();
}

void SetVirtualWidth(int columns) {
  // The register counts pairs of cells, so 160 columns write 80.
  WriteCrtc(Crtc::RowWidth, uint8_t(columns / 2));
  WaitForRetrace();
}

void PanVirtualScreen(int x, int y) {
  // x = 20, y = 37 gives start 2 + 2 * 160 = 322, row scan 5 and pixel panning (20 + 8) % 9 = 1.
  unsigned start = unsigned(x / PixelsPerColumn + (y / ScanLinesPerRow) * VirtualColumns);
  WriteCrtc(Crtc::StartHigh, uint8_t(start >> 8));
  WriteCrtc(Crtc::StartLow, uint8_t(start));
  // The new start address is latched when blanking begins.
  WaitInputStatus(StatusBlanking, 0);
  WaitInputStatus(StatusBlanking, StatusBlanking);
  WriteCrtc(Crtc::PresetRowScan,
            uint8_t((ReadCrtc(Crtc::PresetRowScan) & AboveRowScan) | (y % ScanLinesPerRow)));
  // A 9-pixel cell pans 8, 0, 1, ... 7 for shifts of 0-8 pixels.
  WriteAttributeRegister(AttributeController::PixelPanning,
                         uint8_t((x + PixelsPerColumn - 1) % PixelsPerColumn));
  WaitForNextRetrace();
}
