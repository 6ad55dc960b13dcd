// The editor's glyphs and 8-dot cells.
#include "prism/editor_glyphs.h"

#include <gtest/gtest.h>

#include <cstring>

#include "console/terminal/glyph_standins.h"
#include "console/headless_presenter.h"
#include "console/scan_out.h"
#include "tests/support/headless.h"

using namespace console;
using testing_support::RunHeadless;

namespace {

TEST(EditorGlyphs, TheTableByteForByte) {
  // Spot checks against the Part's table: first and last bytes of each.
  EXPECT_EQ(EditorGlyphs[0][6], 0x99);
  EXPECT_EQ(EditorGlyphs[1][7], 0xBC);
  EXPECT_EQ(EditorGlyphs[2][13], 0xE1);
  EXPECT_EQ(EditorGlyphs[3][2], 0x87);
  EXPECT_EQ(EditorGlyphs[4][8], 0x3D);
  EXPECT_EQ(EditorGlyphs[5][3], 0xFF);
  EXPECT_EQ(EditorGlyphs[5][4], 0x00);
  EXPECT_EQ(EditorGlyphs[6][11], 0x00);
  EXPECT_EQ(EditorGlyphs[6][12], 0xFF);
  EXPECT_EQ(EditorGlyphs[7][4], 0x7E);
  EXPECT_EQ(EditorGlyphs[8][9], 0x7E);
  EXPECT_EQ(EditorGlyphs[9][5], 0x7F);
  EXPECT_EQ(EditorGlyphs[10][10], 0xFF);
  EXPECT_EQ(EditorGlyphs[11][4], 0x66);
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
