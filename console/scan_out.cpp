/*
 * Turns the CRTC, sequencer, attribute and DAC registers and the retrace latch into a picture
 * description, reading the machine without changing it. GeometryOf decodes cell width, row pitch,
 * latched start, preset row scan, line compare and panning. ScanOut uses that to map each display
 * line to a video memory offset and glyph line. TextFrameOf samples one line per text row for its
 * cells and adds cursor, blink and colours.
 */
#include "console/scan_out.h"

namespace console {

DisplayGeometry GeometryOf(const Machine& m) {
  const auto& c = m.crtc.regs;
  DisplayGeometry g;
  g.cellWidth = (m.seq.regs[Sequencer::ClockingMode] & Sequencer::EightDotCells) ? 8 : 9;
  // Example: a row width of 40 gives 160 bytes, which is 80 two-byte cells.
  g.rowBytes = c[Crtc::RowWidth] * 4;
  // Start, row scan and panning as the last retrace latched them.
  g.startOffset = ((uint32_t(m.latch.startHigh) << 8) | m.latch.startLow) * 2;
  g.presetRowScan = m.latch.presetRowScan & Crtc::RowScanMask;
  // Line compare takes its low eight bits and its two high bits from three registers.
  g.lineCompare = c[Crtc::LineCompare] | ((c[Crtc::Overflow] & Crtc::OverflowLineCompare8) << 4) |
                  ((c[Crtc::MaxScanLine] & Crtc::MaxScanLineCompare9) << 3);
  // In 9-dot cells the register's 8 means no shift and 0-7 shift 1-8 pixels.
  int pan = m.latch.panning & AttributeController::PanningMask;
  if (g.cellWidth == 9)
    g.panPixels = pan >= 8 ? 0 : pan + 1;
  else
    g.panPixels = pan & 7;
  return g;
}

std::array<ScanLine, DisplayLines> ScanOut(const Machine& m) {
  DisplayGeometry g = GeometryOf(m);
  std::array<ScanLine, DisplayLines> lines{};
  for (int line = 0; line < DisplayLines; ++line) {
    ScanLine& s = lines[line];
    if (line >= g.lineCompare) {
      // The split part restarts at offset 0 and row scan 0.
      int l = line - g.lineCompare;
      s.offset = (l / CellHeight) * g.rowBytes;
      s.glyphLine = l % CellHeight;
    } else {
      int l = line + g.presetRowScan;
      s.offset = g.startOffset + (l / CellHeight) * g.rowBytes;
      s.glyphLine = l % CellHeight;
    }
    s.offset %= VideoMemorySize;
    s.panPixels = g.panPixels;
  }
  return lines;
}

TextFrame TextFrameOf(const Machine& m) {
  DisplayGeometry g = GeometryOf(m);
  auto lines = ScanOut(m);
  TextFrame f;
  // Rounds panning to the nearest cell. With 9-dot cells, pan 5 gives (10+9)/18 = 1 and pan 4
  // gives 17/18 = 0.
  int cellShift = (g.panPixels * 2 + g.cellWidth) / (2 * g.cellWidth);
  uint32_t cursorOffset =
      (((uint32_t(m.crtc.regs[Crtc::CursorHigh]) << 8) | m.crtc.regs[Crtc::CursorLow]) * 2) %
      VideoMemorySize;
  bool cursorShown = (m.crtc.regs[Crtc::CursorStart] & Crtc::CursorOff) == 0;
  for (int row = 0; row < ScreenRows; ++row) {
    // Samples display line row*16+8, the middle of the row.
    uint32_t start = lines[row * CellHeight + CellHeight / 2].offset +
                     cellShift * 2;
    for (int col = 0; col < ScreenColumns; ++col) {
      uint32_t at = (start + col * 2) % VideoMemorySize;
      f.cells[row][col] = {VideoByte(m, at), VideoByte(m, at + 1)};
      // Only the first on-screen cell at the cursor address shows the cursor, even if wrapping
      // repeats that address.
      if (cursorShown && !f.cursorVisible && at == cursorOffset) {
        f.cursorVisible = true;
        f.cursorColumn = col;
        f.cursorRow = row;
      }
    }
  }
  f.cursorTop = m.crtc.regs[Crtc::CursorStart] & Crtc::RowScanMask;
  f.cursorBottom = m.crtc.regs[Crtc::CursorEnd] & Crtc::RowScanMask;
  // The cursor counts as styled if the cursor state says so or its lines differ from mode 3's own.
  f.cursorStyled = m.cursor.Styled() || f.cursorTop != Mode3CursorTop ||
                   f.cursorBottom != Mode3CursorBottom;
  f.blinkEnabled = (m.attr.regs[AttributeController::ModeControl] & AttributeController::ModeBlink) != 0;
  for (int c = 0; c < 16; ++c) f.colors[c] = m.dac.colors[DacIndexOfColor(m, c)];
  f.characterMapSelect = m.seq.regs[Sequencer::CharacterMapSelect];
  return f;
}

}  // namespace console
