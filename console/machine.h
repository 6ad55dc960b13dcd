// The machine's state: one small record per block of the VGA and the PC,
// gathered in one global. Presenters read it; only the console's operations
// change it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/keyboard_buffer.h"

namespace console {

class Presenter;

struct Crtc {
  uint8_t index = 0;
  std::array<uint8_t, 0x19> regs{};
};

struct AttributeController {
  uint8_t index = 0;
  bool expectData = false;  // the index/data toggle; reading 0x3DA clears it
  std::array<uint8_t, 0x15> regs{};
};

struct Sequencer {
  uint8_t index = 0;
  std::array<uint8_t, 5> regs{};
};

struct Dac {
  std::array<DacColor, 256> colors{};
  uint8_t readIndex = 0, writeIndex = 0;
  uint8_t readComponent = 0, writeComponent = 0;
  std::array<uint8_t, 3> pending{};
};

struct FontRam {
  std::array<std::array<uint8_t, 16>, 256> glyphs{};
  std::array<char32_t, 256> standIns{};  // 0: none given
  uint32_t generation = 0;                // bumps on every change
};

struct Cursor {
  int column = 1, row = 1;  // 1-based
  uint8_t top = 13, bottom = 14;
  bool Hidden() const { return (top & 0x20) != 0; }
};

struct Mouse {
  bool reset = false;  // the program has reset the service
  bool visible = false;
  int x = 0, y = 0;  // pixels, 8 per cell
  uint8_t buttons = 0;
  std::array<MouseCount, 3> presses{}, releases{};
};

struct Speaker {
  unsigned hertz = 0;
};

struct Machine {
  std::array<uint8_t, VideoMemorySize> video{};
  Crtc crtc;
  AttributeController attr;
  Sequencer seq;
  Dac dac;
  FontRam font;
  Cursor cursor;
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

// Ends the program when Ctrl+Break was pressed: "^C", a line end, and
// EndProgram(255).
void CheckBreak();

// Input from a presenter: a key (Ctrl+Break is a key with scan 0 and
// character 0 of its own, see DeliverBreak), a mouse report in pixels.
void DeliverKey(const KeyEvent& key);
void DeliverBreak();
void DeliverMouse(int x, int y, uint8_t buttons);

// Programs the hardware cursor from the BIOS cursor record.
void SyncCursorRegisters(Machine& m);

// The attribute colour (0-15) as a DAC entry through the palette registers.
inline int DacIndexOfColor(const Machine& m, int color) {
  return m.attr.regs[color & 15] & 0x3F;
}

}  // namespace console
