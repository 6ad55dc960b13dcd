#include "enlist/video_effects.h"

#include "console/console.h"

namespace {

constexpr int ScreenColumns = 80, ScreenRows = 25;

int CellOffset(int column, int row) { return (row - 1) * 160 + (column - 1) * 2; }

}  // namespace

void PutTextOnPage(int column, int row, std::string_view text, int byteOffset) {
  if (column > ScreenColumns || row > ScreenRows) return;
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
  for (int k = 0; k < count; ++k) attr[2 * k] = attribute;
}

void WaitForRetrace() { WaitInputStatus(StatusRetrace, StatusRetrace); }

void WaitForDisplay() { WaitInputStatus(StatusBlanking, 0); }

void WaitForNextRetrace() {
  WaitInputStatus(StatusRetrace, 0);
  WaitInputStatus(StatusRetrace, StatusRetrace);
}

void ScrollToScanLine(int line) {
  WaitForDisplay();
  WriteCrtc(0x08, uint8_t(line % 16));
  unsigned start = unsigned(line / 16) * 80;
  WriteCrtc(0x0D, uint8_t(start));
  WriteCrtc(0x0C, uint8_t(start >> 8));
  WaitForRetrace();
}

void SetSplitLine(int line) {
  WaitForRetrace();
  WriteCrtc(0x18, uint8_t(line));
  uint8_t overflow = ReadCrtc(0x07) & ~0x10;
  WriteCrtc(0x07, uint8_t(overflow | ((line >> 8 & 1) << 4)));
  uint8_t maxScan = ReadCrtc(0x09) & ~0x40;
  WriteCrtc(0x09, uint8_t(maxScan | ((line >> 9 & 1) << 6)));
  WaitForRetrace();
}

void SetVirtualWidth(int columns) {
  WriteCrtc(0x13, uint8_t(columns / 2));
  WaitForRetrace();
}

void PanVirtualScreen(int x, int y) {
  unsigned start = unsigned(x / 9 + (y / 16) * 160);
  WriteCrtc(0x0C, uint8_t(start >> 8));
  WriteCrtc(0x0D, uint8_t(start));
  // The new start address is latched when blanking begins.
  WaitInputStatus(StatusBlanking, 0);
  WaitInputStatus(StatusBlanking, StatusBlanking);
  WriteCrtc(0x08, uint8_t((ReadCrtc(0x08) & 0xE0) | (y % 16)));
  InPort(0x3DA);  // the attribute controller now expects an index
  OutPort(0x3C0, 0x33);
  OutPort(0x3C0, uint8_t((x + 8) % 9));
  WaitForNextRetrace();
}
