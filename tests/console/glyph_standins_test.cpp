// Which character a terminal shows for each code under the current font.
#include "console/terminal/glyph_standins.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "console/cp437.h"
#include "console/default_font.h"
#include "tests/support/headless.h"

namespace console {
void PrintTo(const StandIn& s, std::ostream* os) {
  std::string text;
  AppendUtf8(text, s.character);
  *os << text << (s.inverse ? " inverted" : "");
}
}  // namespace console

using namespace console;
using testing_support::RunHeadless;

namespace {

using Glyph = std::array<uint8_t, 16>;

// Every glyph is copied from DefaultFont, so no code counts as redefined until a test changes one.
FontRam StandardFont() {
  FontRam font;
  for (int c = 0; c < 256; ++c) std::memcpy(font.glyphs[c].data(), DefaultFont[c], 16);
  font.generation = 1;
  return font;
}

Glyph StandardGlyph(int code) {
  Glyph g;
  std::memcpy(g.data(), DefaultFont[code], 16);
  return g;
}

// Lines [from, to) set to `pattern`, the rest blank.
Glyph Lines(int from, int to, uint8_t pattern = 0xFF) {
  Glyph g{};
  for (int line = from; line < to; ++line) g[line] = pattern;
  return g;
}

TEST(GlyphStandIns, StandardFontShowsEveryCodeAsItsOwnCharacter) {
  FontRam font = StandardFont();
  font.standIns[65] = U'Z';  // a stand-in for an unchanged glyph is not used
  GlyphStandIns standIns;
  const auto& table = standIns.For(font);
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(table[c], (StandIn{Cp437ToUnicode[c], false})) << "code " << c;
}

TEST(GlyphStandIns, ProgramStandInWinsOverTheClosestShape) {
  FontRam font = StandardFont();
  font.glyphs[200] = Lines(0, 6);
  font.glyphs[201] = Lines(0, 6);
  font.standIns[200] = U'◘';
  GlyphStandIns standIns;
  const auto& table = standIns.For(font);
  EXPECT_EQ(table[200], (StandIn{U'◘', false}));
  EXPECT_EQ(table[201], (StandIn{U'▅', true}));
}

TEST(GlyphStandIns, RedefinedGlyphShowsTheClosestShape) {
  Glyph shadeOverThumb = StandardGlyph(176);
  for (int line = 6; line < 16; ++line) shadeOverThumb[line] = 0xFF;
  Glyph nearlyA = StandardGlyph('A');
  nearlyA[3] ^= 0x01;
  // A light shade whose dots start one line later than the standard one's.
  Glyph shiftedShade{};
  for (int line = 0; line < 16; ++line) shiftedShade[line] = line % 2 ? 0x11 : 0x44;
  // The left half is lit on the top eight lines and the right half on the bottom eight, which is
  // the quadrant character for upper left and lower right.
  Glyph diagonalQuadrants = Lines(0, 8, 0xF0);
  for (int line = 8; line < 16; ++line) diagonalQuadrants[line] = 0x0F;
  struct Case {
    const char* name;
    Glyph glyph;
    StandIn expected;
  } cases[] = {
      {"solid top 6 lines", Lines(0, 6), {U'▅', true}},
      {"solid top 8 lines", Lines(0, 8), {U'▀', false}},
      {"solid bottom 4 lines", Lines(12, 16), {U'▂', false}},
      {"solid bottom 14 lines", Lines(2, 16), {U'▇', false}},
      {"thumb ends at line 6 over the track", shadeOverThumb, {U'▅', false}},
      {"left-half bar", Lines(0, 16, 0xF0), {U'▌', false}},
      {"left quarter bar", Lines(0, 16, 0xC0), {U'▎', false}},
      {"right-half bar", Lines(0, 16, 0x0F), {U'▐', false}},
      {"right 7/8 bar", Lines(0, 16, 0x7F), {U'▏', true}},
      {"diagonal quadrants", diagonalQuadrants, {U'▚', false}},
      {"shaded track", StandardGlyph(176), {U'░', false}},
      {"shade in another phase", shiftedShade, {U'░', false}},
      {"dark shade", StandardGlyph(178), {U'▓', false}},
      {"blank", Glyph{}, {U' ', false}},
      {"all set", Lines(0, 16), {U'█', false}},
      {"standard A", StandardGlyph('A'), {U'A', false}},
      {"A with one pixel off", nearlyA, {U'A', false}},
      {"standard double corner", StandardGlyph(0xC9), {U'╔', false}},
  };
  // Each case redefines only code 1 and uses a fresh GlyphStandIns. Lines(12, 16) is 4 of 16
  // lines, 2/8, so it gives ▂. 0x7F lights the right 7 of 8 columns, the left one-eighth bar
  // inverted. nearlyA, one pixel off, still shows 'A'.
  for (const Case& c : cases) {
    FontRam font = StandardFont();
    font.glyphs[1] = c.glyph;
    GlyphStandIns standIns;
    EXPECT_EQ(standIns.For(font)[1], c.expected) << c.name;
  }
}

TEST(GlyphStandIns, ThumbEdgeMovesInEighthSteps) {
  // For k eighths, glyph 1 lights the bottom 2k lines, the lower k-eighths block U+2581 + k - 1.
  // Glyph 2 lights the top 16 - 2k lines, which is that same block inverted. For k = 3 the bottom
  // 6 lines give ▃, and the top 10 lines give ▃ inverted.
  for (int k = 1; k <= 7; ++k) {
    GlyphStandIns standIns;
    FontRam font = StandardFont();
    font.glyphs[1] = Lines(16 - 2 * k, 16);   // thumb arriving from below
    font.glyphs[2] = Lines(0, 16 - 2 * k);    // thumb leaving at the top
    const auto& table = standIns.For(font);
    EXPECT_EQ(table[1], (StandIn{char32_t(U'▁' + k - 1), false})) << k;
    // Half way the upper half block is an exact match that needs no inverting.
    StandIn leaving = k == 4 ? StandIn{U'▀', false} : StandIn{char32_t(U'▁' + k - 1), true};
    EXPECT_EQ(table[2], leaving) << k;
  }
}

TEST(GlyphStandIns, TableFollowsLoadGlyphsAndStandIns) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        GlyphStandIns standIns;
        const FontRam& font = TheMachine.font;
        EXPECT_EQ(standIns.For(font)[200], (StandIn{U'╚', false}));
        Glyph top = Lines(0, 6);
        LoadGlyphs(200, 1, top.data());
        EXPECT_EQ(standIns.For(font)[200], (StandIn{U'▅', true}));
        Glyph bottom = Lines(12, 16);
        LoadGlyphs(200, 1, bottom.data());
        EXPECT_EQ(standIns.For(font)[200], (StandIn{U'▂', false}));
        const char32_t arrow[] = {U'↓'};
        SetGlyphStandIns(200, 1, arrow);
        EXPECT_EQ(standIns.For(font)[200], (StandIn{U'↓', false}));
        LoadGlyphs(200, 1, DefaultFont[200]);
        EXPECT_EQ(standIns.For(font)[200], (StandIn{U'╚', false}));
      },
      p);
}

}  // namespace
