/*
 * Shows a loaded art canvas full-screen and puts back what it changed. ViewFile, reached from the
 * file list, saves the visible page and the sequencer, attribute and DAC settings, sets the
 * display up for the art and runs the key loop. It then restores the settings, both glyph maps,
 * the scroll bar and the page. ViewArtMain runs the same loop on a freshly set text mode and ends
 * the program. RunArtViewer redraws the art and status line after every key, moving a top row and
 * left column that stay clamped to the canvas.
 */
#include "prism/screen/art_viewer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "console/console.h"
#include "console/default_font.h"
#include "console/vga_registers.h"
#include "prism/screen/editor_keys.h"
#include "prism/screen/editor_screen.h"
#include "prism/screen/file_list.h"
#include "prism/screen/messages.h"
#include "sauce/regular_file.h"
#include "sauce/sauce_record.h"

namespace {

using console::AttributeController;
using console::Sequencer;

constexpr uint8_t StatusAttr = 0x2F, BlankAttr = 0x07;
constexpr int ScreenWidth = 80;

// The display settings the viewer changes, to put back afterwards.
struct DisplaySettings {
  uint8_t clocking, mapSelect, modeControl, panning;
  std::array<uint8_t, 16> paletteRegisters;
  std::array<DacColor, 16> colors;

  // Each palette register is read first and the DAC entry it points at after it, so each colour is
  // saved under the register that selected it.
  static DisplaySettings Now() {
    DisplaySettings s;
    s.clocking = ReadSequencer(Sequencer::ClockingMode);
    s.mapSelect = ReadSequencer(Sequencer::CharacterMapSelect);
    s.modeControl = ReadAttributeRegister(AttributeController::ModeControl);
    s.panning = ReadAttributeRegister(AttributeController::PixelPanning);
    for (int c = 0; c < 16; ++c) {
      s.paletteRegisters[size_t(c)] = ReadAttributeRegister(uint8_t(c));
      s.colors[size_t(c)] = GetDacColor(s.paletteRegisters[size_t(c)]);
    }
    return s;
  }

  // The palette registers are written before the DAC loop, which reads them back, so each saved
  // colour goes to the entry its restored register selects.
  void Restore() const {
    WriteSequencer(Sequencer::ClockingMode, clocking);
    WriteSequencer(Sequencer::CharacterMapSelect, mapSelect);
    WriteAttributeRegister(AttributeController::ModeControl, modeControl);
    WriteAttributeRegister(AttributeController::PixelPanning, panning);
    for (int c = 0; c < 16; ++c) WriteAttributeRegister(uint8_t(c), paletteRegisters[size_t(c)]);
    for (int c = 0; c < 16; ++c) {
      const DacColor& d = colors[size_t(c)];
      SetDacColor(ReadAttributeRegister(uint8_t(c)), d.red, d.green, d.blue);
    }
  }
};

void DrawArt(const art::Canvas& canvas, int top, int left) {
  for (int row = 0; row < ArtRows; ++row) {
    // Art row 0 lands on screen row 1. Cells are a character byte then an attribute byte, hence
    // the step of 2.
    uint8_t* cell = CellAddress(row + 1, 1);
    for (int column = 0; column < ScreenWidth; ++column, cell += 2) {
      const int x = left + column, y = top + row;
      // Cells past the canvas's right or bottom edge show spaces in 0x07. Because top and left are
      // clamped at 0, x and y are never negative.
      const bool inside = x < canvas.width && y < canvas.height;
      cell[0] = inside ? canvas.Character(x, y) : ' ';
      cell[1] = inside ? canvas.Attribute(x, y) : BlankAttr;
    }
  }
}

void DrawStatus(std::string_view shownName, const art::Canvas& canvas, int top, int left) {
  std::string text = " " + ArtStatusText(shownName, canvas, top, left);
  const std::string_view keys = "[Esc] back ";
  // The text is padded or cut to 69 columns, so the 11-character "[Esc] back " always fills
  // columns 70-80.
  text.resize(ScreenWidth - keys.size(), ' ');
  text += keys;
  PutString(text, ArtStatusRow, 1, StatusAttr);
}

}  // namespace

std::string ArtStatusText(std::string_view shownName, const art::Canvas& canvas, int top, int left) {
  std::string text(shownName);
  text += "  " + std::to_string(canvas.width) + "x" + std::to_string(canvas.height);
  // The last row is capped by the canvas: 30 rows seen from top 10 give "rows 11-30", not 11-33.
  const int lastRow = std::min(canvas.height, top + ArtRows);
  text += "  rows " + std::to_string(top + 1) + "-" + std::to_string(lastRow);
  // The column range shows only for art wider than 80: width 160 at left 8 gives "columns 9-88".
  if (canvas.width > ScreenWidth)
    text += "  columns " + std::to_string(left + 1) + "-" +
            std::to_string(std::min(canvas.width, left + ScreenWidth));
  if (canvas.iceColors) text += "  iCE";
  return text;
}

void RunArtViewer(const art::Canvas& canvas, std::string_view shownName) {
  // A canvas of at most 23 rows or 80 columns gives 0 here, so that axis never scrolls.
  const int maxTop = std::max(0, canvas.height - ArtRows);
  const int maxLeft = std::max(0, canvas.width - ScreenWidth);
  int top = 0, left = 0;
  // Row 25 is blanked once; the loop redraws only rows 1-24.
  PutString(std::string(ScreenWidth, ' '), ArtStatusRow + 1, 1, BlankAttr);
  for (;;) {
    DrawArt(canvas, top, left);
    DrawStatus(shownName, canvas, top, left);
    const int key = ReadCommandKey();
    switch (key) {
      case CommandKeyUp: --top; break;
      case CommandKeyDown: ++top; break;
      case CommandKeyPgUp: top -= ArtRows; break;
      case CommandKeyPgDn: top += ArtRows; break;
      case CommandKeyHome: top = 0; break;
      case CommandKeyEnd: top = maxTop; break;
      case CommandKeyLeft: left -= PanStep; break;
      case CommandKeyRight: left += PanStep; break;
      case CommandKeyEsc:
      case CommandKeyF3: return;
      default: break;
    }
    // Clamping after each key lets PgDn or Right overshoot and still stop at the last screenful;
    // unlisted keys just redraw the same view.
    top = std::clamp(top, 0, maxTop);
    left = std::clamp(left, 0, maxLeft);
  }
}

void ViewFile(const std::string& fileName) {
  art::Canvas canvas;
  const std::string failure = LoadArtFile(fileName, canvas);
  if (!failure.empty()) {
    ShowError("Can't view " + ShownName(fileName) + ": " + failure);
    return;
  }
  // PageBytes holds two bytes per cell, so the cell count is half of it.
  std::vector<uint8_t> screen(PageBytes);
  CopyCells(VisiblePage(), screen.data(), PageBytes / 2);
  const DisplaySettings settings = DisplaySettings::Now();
  SetUpArtDisplay(canvas);
  RunArtViewer(canvas, ShownName(fileName));
  settings.Restore();
  LoadGlyphs(0, 256, &console::DefaultFont[0][0]);
  // Map 1 blank again: a terminal then has no stand-ins to work out for it.
  static const std::array<uint8_t, 256 * 16> blank{};
  LoadGlyphs(0, 256, blank.data(), 1);
  UpdateScrollBar(TopIndex, EntryCount, true);  // the editor glyphs and the bar
  CopyCells(screen.data(), VisiblePage(), PageBytes / 2);
}

void ViewArtMain(const art::Canvas& canvas, std::string_view shownName) {
  // The text mode, screen writer and hidden cursor are set up here because --view reaches this
  // point without the full-screen program having set them.
  SetTextMode();
  SetUpScreenWriter();
  HideCursor();
  SetUpArtDisplay(canvas);
  RunArtViewer(canvas, shownName);
  SetTextMode();
  EndProgram(0);
}
