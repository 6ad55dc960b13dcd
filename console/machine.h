// The machine's state: one small record per block of the VGA and the PC,
// gathered in one global. Presenters read it; only the console's operations
// change it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/keyboard_buffer.h"
#include "console/vga_registers.h"

namespace console {

class Presenter;

// The register blocks' state; their registers are named in vga_registers.h.
struct CrtcState {
  uint8_t index = 0;
  std::array<uint8_t, Crtc::RegisterCount> regs{};
};

struct AttributeControllerState {
  uint8_t index = 0;
  bool expectData = false;  // the index/data toggle; reading the input status clears it
  std::array<uint8_t, AttributeController::RegisterCount> regs{};
};

struct SequencerState {
  uint8_t index = 0;
  std::array<uint8_t, Sequencer::RegisterCount> regs{};
};

struct Dac {
  std::array<DacColor, 256> colors{};
  uint8_t readIndex = 0, writeIndex = 0;
  uint8_t readComponent = 0, writeComponent = 0;
  std::array<uint8_t, 3> pending{};
};

// Two character maps of 256 glyphs, map 1 after map 0: enough for the
// 512-glyph fonts programs load. A VGA has eight; the select register's map
// numbers address these two by their lowest bit.
struct FontRam {
  static constexpr int MapCount = 2, GlyphsPerMap = 256;
  std::array<std::array<uint8_t, 16>, MapCount * GlyphsPerMap> glyphs{};
  std::array<char32_t, MapCount * GlyphsPerMap> standIns{};  // 0: none given
  uint32_t generation = 0;                // bumps on every change
};

// The character map (0 or 1) that draws a cell with `attribute` under the
// character map select register's value `select`.
inline int CharacterMapOf(uint8_t select, uint8_t attribute) {
  const int number = (attribute & 0x08) ? ((select >> 2) & 3) | ((select >> 3) & 4)
                                        : (select & 3) | ((select >> 2) & 4);
  return number % FontRam::MapCount;
}

// The index in FontRam::glyphs of the glyph that draws a cell.
inline int GlyphIndexOf(uint8_t select, uint8_t character, uint8_t attribute) {
  return CharacterMapOf(select, attribute) * FontRam::GlyphsPerMap + character;
}

constexpr uint8_t Mode3CursorTop = 13, Mode3CursorBottom = 14;

// The BIOS cursor record: position and the shape as the program set it
// (SyncCursorRegisters scales it into the CRTC).
struct Cursor {
  int column = 1, row = 1;  // 1-based
  uint8_t top = Mode3CursorTop, bottom = Mode3CursorBottom;
  // The program chose a visible shape, even the mode's own: it shows the
  // shapes it sets, not the terminal's own style.
  bool shapeChosen = false;
  bool Hidden() const { return (top & Crtc::CursorOff) != 0; }
  bool Styled() const {
    return shapeChosen || top != Mode3CursorTop || bottom != Mode3CursorBottom;
  }
};

struct Mouse {
  bool reset = false;  // the program has reset the service
  bool visible = false;
  int x = 0, y = 0;  // pixels, 8 per cell
  uint8_t buttons = 0;
  std::array<MouseCount, 3> presses{}, releases{};
};

// The display registers as the last retrace latched them (display_latch.h).
struct DisplayLatch {
  uint8_t startHigh = 0, startLow = 0, presetRowScan = 0, panning = 0;
  uint64_t retraces = 0;  // retrace starts counted at the last look
};

struct Speaker {
  unsigned hertz = 0;
};

struct Machine {
  std::array<uint8_t, VideoMemorySize> video{};
  CrtcState crtc;
  AttributeControllerState attr;
  SequencerState seq;
  Dac dac;
  FontRam font;
  Cursor cursor;
  DisplayLatch latch;
  KeyboardBuffer keyboard;
  Mouse mouse;
  Speaker speaker;

  bool hasVga = true;
  bool mouseAvailable = true;

  // The status change the last display wait slept until. A program reads
  // the status again within microseconds on a VGA; a presenter that wakes a
  // little late must not make it miss a retrace that lasts 64 us.
  uint64_t lastStatusEdgeNs = 0;
  uint32_t largestFreeBlock = 16u << 20;

  // The display counts as touched once a program writes to it other than
  // through console output after the last mode set: a register, the glyphs,
  // the palette, or video memory (found by comparing page 0 with what
  // console output alone made of it).
  bool registersTouched = false;
  std::array<uint8_t, PageBytes> consoleShadow{};
  // Console output written after the last mode set while the display was
  // untouched, for the normal screen when the program ends.
  std::string pendingNormalText;

  bool DisplayTouched() const;
};

extern Machine TheMachine;

// The presenter in charge of the current run.
Presenter& CurrentPresenter();

// Resets the machine to its power-on state (mode 3 set, user's screen blank).
void ResetMachine();

// Register values of mode 3.
void SetMode3Registers(Machine& m);

// The attribute colour (0-15) as a DAC entry through the palette registers.
inline int DacIndexOfColor(const Machine& m, int color) {
  return m.attr.regs[color & 15] & AttributeController::PaletteMask;
}

}  // namespace console
