// The VGA's registers by name: the port of each register block, and the
// indexes and bits of the registers the model keeps. Programs that program
// the display use these names with OutPort/InPort and the index/data
// operations of console.h (WriteCrtc, WriteSequencer, WriteAttributeRegister
// ...); the model's state (machine.h) is sized and read by them too.
#pragma once

#include <cstdint>

namespace console {

// Port addresses of the display's register blocks.
namespace port {
constexpr uint16_t AttrIndexData = 0x3C0;  // index and data by turns
constexpr uint16_t AttrRead = 0x3C1;
constexpr uint16_t SeqIndex = 0x3C4, SeqData = 0x3C5;
constexpr uint16_t DacReadIndex = 0x3C7, DacWriteIndex = 0x3C8, DacData = 0x3C9;
constexpr uint16_t CrtcIndex = 0x3D4, CrtcData = 0x3D5;
constexpr uint16_t InputStatus = 0x3DA;  // reading it resets the attribute toggle
}  // namespace port

// CRT controller (ports CrtcIndex/CrtcData).
struct Crtc {
  enum : uint8_t {
    Overflow = 0x07,       // bit 4: line compare bit 8
    PresetRowScan = 0x08,  // bits 0-4
    MaxScanLine = 0x09,    // bit 6: line compare bit 9
    CursorStart = 0x0A,    // bits 0-4, bit 5 cursor off
    CursorEnd = 0x0B,
    StartHigh = 0x0C,
    StartLow = 0x0D,
    CursorHigh = 0x0E,
    CursorLow = 0x0F,
    RowWidth = 0x13,  // the offset register: words a memory row, halved
    LineCompare = 0x18,
  };
  static constexpr int RegisterCount = 0x19;
  static constexpr uint8_t OverflowLineCompare8 = 0x10;
  static constexpr uint8_t MaxScanLineCompare9 = 0x40;
  static constexpr uint8_t RowScanMask = 0x1F;
  static constexpr uint8_t CursorOff = 0x20;
};

// Attribute controller (port AttrIndexData for index and data by turns,
// AttrRead to read). Registers 0-15 are the palette registers: the DAC
// entry each attribute colour shows.
struct AttributeController {
  enum : uint8_t {
    ModeControl = 0x10,  // bit 2 line graphics, bit 3 blink instead of bright backgrounds
    PixelPanning = 0x13,
  };
  static constexpr int RegisterCount = 0x15, PaletteRegisters = 16;
  static constexpr uint8_t IndexMask = 0x1F;
  // Index bit 5: the display goes on reading the palette registers while an
  // index is selected (clear, the screen blanks).
  static constexpr uint8_t KeepDisplayOn = 0x20;
  static constexpr uint8_t PaletteMask = 0x3F;  // palette registers hold DAC indexes
  static constexpr uint8_t ModeLineGraphics = 0x04;  // the ninth column repeats the eighth
  static constexpr uint8_t ModeBlink = 0x08;
  static constexpr uint8_t PanningMask = 0x0F;
};

// Sequencer (ports SeqIndex/SeqData).
struct Sequencer {
  enum : uint8_t {
    ClockingMode = 0x01,
    CharacterMapSelect = 0x03,  // map A (bits 5, 3-2) for attribute bit 3 set, map B (4, 1-0) else
  };
  static constexpr int RegisterCount = 5;
  static constexpr uint8_t EightDotCells = 0x01;  // clocking mode bit 0

  // The character map select value that draws cells whose attribute has
  // bit 3 set from map `mapA` and the others from map `mapB` (0-7 each).
  static constexpr uint8_t CharacterMaps(int mapA, int mapB) {
    return uint8_t((mapA & 3) << 2 | (mapA & 4) << 3 | (mapB & 3) | (mapB & 4) << 2);
  }
};

}  // namespace console
