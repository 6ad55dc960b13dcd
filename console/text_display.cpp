// Video memory, text mode, teletype output and the cursor.
#include "console/text_display.h"

#include <cstring>

#include "console/keyboard.h"
#include "console/scan_out.h"
#include "console/presenter.h"

using namespace console;

namespace console {

// Example of the thin case: 5-7 is neither hidden nor tall (5 + 2 < 7 fails), so it keeps its
// three lines at the foot and becomes 12-14.
CursorLines ScaledCursorLines(uint8_t top, uint8_t bottom) {
  constexpr int Last = CellHeight - 1;
  // Only shapes within an 8-line cell are scaled; a hidden cursor, one that
  // wraps (end before start) and one at the top of the cell stay as set.
  if ((top & Crtc::CursorOff) || top > 7 || bottom > 7 || bottom < top || bottom <= 3)
    return {top, bottom};
  // Examples: 4-7 has top above 2 and becomes 8-15; 2-7 keeps its top and becomes 2-15.
  if (top + 2 < bottom)  // tall: the lower half, or down to the last line
    return {uint8_t(top > 2 ? CellHeight / 2 : top), uint8_t(Last)};
  // Thin: as thick, at the foot of the cell.
  return {uint8_t(Last - 1 - (bottom - top)), uint8_t(Last - 1)};
}

void SyncCursorRegisters(Machine& m) {
  // Row and column are 1-based, so the address is a cell offset into the 80-column page: row 25,
  // column 80 gives 24 * 80 + 79 = 1999.
  unsigned address = (m.cursor.row - 1) * 80 + (m.cursor.column - 1);
  m.crtc.regs[Crtc::CursorHigh] = uint8_t(address >> 8);
  m.crtc.regs[Crtc::CursorLow] = uint8_t(address);
  CursorLines lines = ScaledCursorLines(m.cursor.top, m.cursor.bottom);
  m.crtc.regs[Crtc::CursorStart] = lines.top;
  m.crtc.regs[Crtc::CursorEnd] = lines.bottom;
}

namespace {

void ScrollUp(Machine& m) {
  // Each row is 160 bytes (80 character and attribute pairs); rows 2-25 move up one and the last
  // row is then blanked in CurrentAttr.
  std::memmove(m.video.data(), m.video.data() + 160, PageBytes - 160);
  for (int i = PageBytes - 160; i < PageBytes; i += 2) {
    m.video[i] = ' ';
    m.video[i + 1] = CurrentAttr;
  }
}

void LineFeed(Machine& m) {
  // On row 25 the cursor stays put and the page scrolls instead.
  if (m.cursor.row < 25)
    ++m.cursor.row;
  else
    ScrollUp(m);
}

// One character through the teletype: bell, backspace, line feed and
// carriage return act; every other code is shown as its glyph.
void Teletype(Machine& m, uint8_t c) {
  switch (c) {
    case 7:
      CurrentPresenter().Bell();
      return;
    case 8:
      // Backspace only moves left, never erases, and stops at column 1.
      if (m.cursor.column > 1) --m.cursor.column;
      return;
    case 10:
      LineFeed(m);
      return;
    case 13:
      m.cursor.column = 1;
      return;
  }
  // Example: row 2, column 3 is byte 160 + 4 = 164.
  int at = (m.cursor.row - 1) * 160 + (m.cursor.column - 1) * 2;
  m.video[at] = c;
  m.video[at + 1] = CurrentAttr;
  // Writing column 80 wraps to column 1 of the next row, scrolling from row 25.
  if (++m.cursor.column > 80) {
    m.cursor.column = 1;
    LineFeed(m);
  }
}

}  // namespace
}  // namespace console

uint8_t* VideoPages() { return TheMachine.video.data(); }

void SetTextMode() {
  Machine& m = TheMachine;
  SetMode3Registers(m);
  for (int i = 0; i < PageBytes; i += 2) {
    m.video[i] = ' ';
    m.video[i + 1] = 7;
  }
  SyncCursorRegisters(m);
  CurrentAttr = 7;
  // The shadow copy is taken after the page is cleared, so it starts equal to video memory.
  m.registersTouched = false;
  std::memcpy(m.consoleShadow.data(), m.video.data(), PageBytes);
  m.pendingNormalText.clear();
  CurrentPresenter().ModeSet();
}

void ConsoleWrite(std::string_view text) {
  CheckBreak();
  Machine& m = TheMachine;
  // Decided before the write; only then does the shadow follow video memory and the text go to the
  // presenter, queued while it is full screen.
  bool untouched = !m.DisplayTouched();
  for (char c : text) Teletype(m, uint8_t(c));
  SyncCursorRegisters(m);
  if (!untouched) return;
  std::memcpy(m.consoleShadow.data(), m.video.data(), PageBytes);
  Presenter& p = CurrentPresenter();
  if (p.FullScreen())
    m.pendingNormalText += text;
  else
    p.NormalScreenText(text);
}

void ConsoleWriteLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  ConsoleWrite(line);
}

void MoveCursor(int column, int row) {
  Machine& m = TheMachine;
  // Positions are 1-based; anything off the 80x25 page is ignored and the cursor does not move.
  if (column < 1 || column > 80 || row < 1 || row > 25) return;
  m.cursor.column = column;
  m.cursor.row = row;
  SyncCursorRegisters(m);
}

int ReadCursorColumn() { return TheMachine.cursor.column; }
int ReadCursorRow() { return TheMachine.cursor.row; }

void SetCursorLines(uint8_t top, uint8_t bottom) {
  Machine& m = TheMachine;
  m.cursor.top = top;
  m.cursor.bottom = bottom;
  // Hiding the cursor does not count as choosing a shape.
  if (!m.cursor.Hidden()) m.cursor.shapeChosen = true;
  SyncCursorRegisters(m);
}

uint16_t ReadCursorLines() {
  // Start line in the high byte, end line in the low byte.
  return uint16_t(TheMachine.cursor.top << 8 | TheMachine.cursor.bottom);
}

bool HasVga() { return TheMachine.hasVga; }
uint8_t ReadVideoMode() { return 3; }
uint8_t ReadCharacterHeight() { return 16; }

void LoadGlyphs(int firstCode, int count, const uint8_t* bitmaps, int map) {
  Machine& m = TheMachine;
  // Bad map numbers are ignored; codes outside the map are skipped, but bitmap i stays at offset i
  // * 16.
  if (map < 0 || map >= FontRam::MapCount) return;
  const int base = map * FontRam::GlyphsPerMap;
  for (int i = 0; i < count && firstCode + i < FontRam::GlyphsPerMap; ++i) {
    if (firstCode + i < 0) continue;
    std::memcpy(m.font.glyphs[base + firstCode + i].data(), bitmaps + i * 16, 16);
  }
  ++m.font.generation;
  m.registersTouched = true;
}

void SetGlyphStandIns(int firstCode, int count, const char32_t* standIns, int map) {
  Machine& m = TheMachine;
  if (map < 0 || map >= FontRam::MapCount) return;
  const int base = map * FontRam::GlyphsPerMap;
  for (int i = 0; i < count && firstCode + i < FontRam::GlyphsPerMap; ++i)
    if (firstCode + i >= 0) m.font.standIns[base + firstCode + i] = standIns[i];
  ++m.font.generation;
}
