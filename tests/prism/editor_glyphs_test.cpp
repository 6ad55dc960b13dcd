// The editor's glyphs and 8-dot cells.
#include "prism/screen/editor_glyphs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/terminal/glyph_standins.h"
#include "console/headless_presenter.h"
#include "console/scan_out.h"
#include "tests/support/headless.h"

using namespace console;
using testing_support::RunHeadless;

namespace {

TEST(EditorGlyphs, TheTableByteForByte) {
  // Every byte, as the glyphs are documented: one row of hex bytes each.
  const char* const table[EditorGlyphCount] = {
      "00 00 00 00 3C 42 99 A1 A1 99 42 3C 00 00 00 00",  // letter in a ring
      "FF 80 81 82 84 88 90 BC 84 84 84 84 84 87 80 FF",  // scroll bar corners
      "FF 01 81 41 21 11 09 3D 21 21 21 21 21 E1 01 FF",
      "FF 80 87 84 84 84 84 84 BC 90 88 84 82 81 80 FF",
      "FF 01 E1 21 21 21 21 21 3D 09 11 21 41 81 01 FF",
      "FF FF FF FF 00 00 00 00 00 00 00 00 00 00 00 00",  // upper thick line
      "00 00 00 00 00 00 00 00 00 00 00 00 FF FF FF FF",  // lower thick line
      "00 00 18 3C 7E 18 18 18 18 18 18 18 00 00 00 00",  // up arrow
      "00 00 18 18 18 18 18 18 18 7E 3C 18 00 00 00 00",  // down arrow
      "00 00 00 00 00 7F 7F 00 00 00 00 00 00 00 00 00",  // short bar
      "00 00 00 00 00 F0 F8 18 18 18 FF 7E 3C 18 00 00",  // bent arrow
      "00 00 FF FF 66 66 66 66 66 66 FF FF 00 00 00 00",  // "]["
  };
  for (int code = 0; code < EditorGlyphCount; ++code)
    for (int line = 0; line < 16; ++line)
      EXPECT_EQ(EditorGlyphs[code][line], std::stoi(std::string(table[code] + 3 * line, 2), nullptr, 16))
          << "code " << code << " line " << line;
  // Corners 1/2 and 3/4 are mirror images, 1/3 and 2/4 upside down.
  auto mirror = [](uint8_t b) {
    uint8_t m = 0;
    for (int i = 0; i < 8; ++i)
      if (b & (1 << i)) m |= uint8_t(0x80 >> i);
    return m;
  };
  for (int line = 0; line < 16; ++line) {
    EXPECT_EQ(mirror(EditorGlyphs[1][line]), EditorGlyphs[2][line]) << line;
    EXPECT_EQ(mirror(EditorGlyphs[3][line]), EditorGlyphs[4][line]) << line;
    EXPECT_EQ(EditorGlyphs[1][line], EditorGlyphs[3][15 - line]) << line;
    EXPECT_EQ(EditorGlyphs[7][line] != 0, EditorGlyphs[8][line] != 0) << line;
  }
}

TEST(EditorGlyphs, SetUpLoadsCodes0To11AndSwitchesToEightDotCells) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        SetTextMode();
        EXPECT_EQ(TheMachine.seq.regs[1] & 1, 0);  // 9-dot cells in mode 3
        std::array<uint8_t, 16> glyph12 = TheMachine.font.glyphs[12];
        SetUpEditorGlyphs();
        for (int code = 0; code < EditorGlyphCount; ++code)
          EXPECT_EQ(std::memcmp(TheMachine.font.glyphs[code].data(), EditorGlyphs[code], 16), 0)
              << code;
        EXPECT_EQ(TheMachine.font.glyphs[12], glyph12);  // nothing beyond
        EXPECT_EQ(TheMachine.seq.regs[1] & 1, 1);         // 8-dot cells
        EXPECT_EQ(TheMachine.seq.regs[1] & ~1, 0x00);      // the other bits kept
        EXPECT_EQ(TheMachine.attr.regs[0x13], 0);          // no panning
        EXPECT_EQ(GeometryOf(TheMachine).cellWidth, 8);
        EXPECT_EQ(GeometryOf(TheMachine).panPixels, 0);
        for (int code = 0; code < EditorGlyphCount; ++code)
          EXPECT_EQ(TheMachine.font.standIns[code], EditorGlyphStandIns[code]) << code;
        // SetTextMode brings back the standard set and 9-dot cells.
        SetTextMode();
        EXPECT_EQ(TheMachine.seq.regs[1] & 1, 0);
        EXPECT_NE(std::memcmp(TheMachine.font.glyphs[0].data(), EditorGlyphs[0], 16), 0);
        EXPECT_EQ(TheMachine.font.standIns[0], 0u);
      },
      p);
  // The register writes: sequencer index 1 with bit 0 set, then the
  // attribute controller's panning register (0x13 with bit 5) set to 0.
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  for (const auto& w : p.portLog)
    if (w.port != 0) writes.push_back({w.port, w.value});
  std::vector<std::pair<uint16_t, uint8_t>> expected = {
      {0x3C4, 0x01}, {0x3C5, 0x01}, {0x3C0, 0x33}, {0x3C0, 0x00}};
  EXPECT_EQ(writes, expected);
}

TEST(EditorGlyphs, StandInsAreSingleCharactersForATerminal) {
  // Every code gets a hand-chosen stand-in instead of the closest shape.
  HeadlessPresenter p;
  RunHeadless(
      [] {
        SetUpEditorGlyphs();
        GlyphStandIns table;
        const auto& shown = table.For(TheMachine.font);
        EXPECT_EQ(shown[0].character, U'©');
        EXPECT_EQ(shown[5].character, U'▀');
        EXPECT_EQ(shown[6].character, U'▄');
        EXPECT_EQ(shown[7].character, U'↑');
        EXPECT_EQ(shown[8].character, U'↓');
        EXPECT_EQ(shown[11].character, U'‖');
        for (int code = 0; code < EditorGlyphCount; ++code) EXPECT_FALSE(shown[code].inverse);
      },
      p);
}

}  // namespace
