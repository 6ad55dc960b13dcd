#include "prism/core/art_display.h"

#include <array>

#include "console/console.h"
#include "console/default_font.h"
#include "console/vga_registers.h"

using console::AttributeController;
using console::Sequencer;

void SetUpArtDisplay(const art::Canvas& canvas) {
  const uint8_t clocking = ReadSequencer(Sequencer::ClockingMode);
  WriteSequencer(Sequencer::ClockingMode, canvas.nineDotCells ? clocking & ~Sequencer::EightDotCells
                                                              : clocking | Sequencer::EightDotCells);
  // In 9-dot cells panning 8 is no shift.
  WriteAttributeRegister(AttributeController::PixelPanning, canvas.nineDotCells ? 8 : 0);
  uint8_t mode = ReadAttributeRegister(AttributeController::ModeControl) |
                 AttributeController::ModeLineGraphics;
  mode = canvas.iceColors ? mode & ~AttributeController::ModeBlink
                          : mode | AttributeController::ModeBlink;
  WriteAttributeRegister(AttributeController::ModeControl, mode);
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
  // Attribute bit 3 set draws from map 1, clear from map 0.
  WriteSequencer(Sequencer::CharacterMapSelect,
                 twoMaps ? Sequencer::CharacterMaps(1, 0) : Sequencer::CharacterMaps(0, 0));
}
