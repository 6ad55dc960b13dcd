#include "prism/core/art_display.h"

#include <array>

#include "console/console.h"
#include "console/default_font.h"

namespace {

// Register indexes and bits, as a VGA has them.
constexpr uint16_t SeqIndex = 0x3C4, SeqData = 0x3C5, AttrPort = 0x3C0, AttrRead = 0x3C1,
                   InputStatus = 0x3DA;
constexpr uint8_t ClockingMode = 0x01, EightDots = 0x01, CharacterMapSelect = 0x03;
// Attribute bit 3 set draws from map 1 (map A), clear from map 0 (map B).
constexpr uint8_t Bit3SelectsMap1 = 0x04;
constexpr uint8_t ModeControl = 0x10, PixelPanning = 0x13, KeepDisplayOn = 0x20;
constexpr uint8_t LineGraphics = 0x04, Blink = 0x08;

uint8_t ReadAttributeRegister(uint8_t index) {
  InPort(InputStatus);
  OutPort(AttrPort, index | KeepDisplayOn);
  const uint8_t value = InPort(AttrRead);
  InPort(InputStatus);
  return value;
}

void WriteAttributeRegister(uint8_t index, uint8_t value) {
  InPort(InputStatus);
  OutPort(AttrPort, index | KeepDisplayOn);
  OutPort(AttrPort, value);
}

uint8_t ReadSequencer(uint8_t index) {
  OutPort(SeqIndex, index);
  return InPort(SeqData);
}

void WriteSequencer(uint8_t index, uint8_t value) {
  OutPort(SeqIndex, index);
  OutPort(SeqData, value);
}


}  // namespace

void SetUpArtDisplay(const art::Canvas& canvas) {
  const uint8_t clocking = ReadSequencer(ClockingMode);
  WriteSequencer(ClockingMode, canvas.nineDotCells ? clocking & ~EightDots : clocking | EightDots);
  // In 9-dot cells panning 8 is no shift.
  WriteAttributeRegister(PixelPanning, canvas.nineDotCells ? 8 : 0);
  uint8_t mode = ReadAttributeRegister(ModeControl) | LineGraphics;
  mode = canvas.iceColors ? mode & ~Blink : mode | Blink;
  WriteAttributeRegister(ModeControl, mode);
  if (canvas.palette)
    for (int c = 0; c < 16; ++c) {
      const art::PaletteColor& p = (*canvas.palette)[size_t(c)];
      SetDacColor(ReadAttributeRegister(uint8_t(c)), p.red, p.green, p.blue);
    }
  LoadGlyphs(0, 256, canvas.font.empty() ? &console::DefaultFont[0][0] : canvas.font.data());
  static const std::array<char32_t, 256> noStandIns{};
  SetGlyphStandIns(0, 256, noStandIns.data());
  const bool twoMaps = canvas.fontGlyphs == 512;
  if (twoMaps) {
    // The second 256 glyphs into map 1, drawn where attribute bit 3 is set;
    // that bit no longer brightens the foreground, so colours 8-15 show as
    // 0-7, as the format has it: 8 foreground colours.
    LoadGlyphs(0, 256, canvas.font.data() + 256 * 16, 1);
    SetGlyphStandIns(0, 256, noStandIns.data(), 1);
    for (int c = 8; c < 16; ++c) WriteAttributeRegister(uint8_t(c), ReadAttributeRegister(uint8_t(c - 8)));
  }
  WriteSequencer(CharacterMapSelect, twoMaps ? Bit3SelectsMap1 : 0);
}
