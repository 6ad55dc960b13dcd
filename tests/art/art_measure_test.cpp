// What the art asks for beyond a VGA's text mode, as the reader meets it,
// and what MeasureArt makes of a file.
#include "art/art_measure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cases.h"

using namespace art;
using testing_support::ForEachCase;

namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

Canvas Read(std::string_view text) {
  Canvas canvas;
  EXPECT_EQ(ReadArt(Bytes(text), ArtDescription{}, canvas), ReadResult::Ok);
  return canvas;
}

std::string RowText(const Canvas& c, int row) {
  std::string text;
  for (int x = 0; x < c.width; ++x) text += char(c.Character(x, row));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace

// The sequences are read whole and draw nothing: a font selection is no
// cursor move, and a colour's components are no SGR of their own (a 0 is no
// reset, a 5 no blink, a 34 no blue).
TEST(ArtRequests, FontsAndTrueColoursAreNotedNotDrawn) {
  struct Case {
    std::string name, text;
    std::vector<FontRequest> fonts;
    std::vector<uint32_t> rgb;
    uint8_t lastAttribute;  // of the "B" drawn last
  };
  ForEachCase(std::vector<Case>{
      {"SyncTERM font", "A\x1B[0;5 DB", {{0, 5}}, {}, 0x07},
      {"fonts distinct, in order", "A\x1B[1;26 D\x1B[0;5 D\x1B[1;26 DB", {{1, 26}, {0, 5}}, {}, 0x07},
      {"38;2 foreground", "\x1B[1;31mA\x1B[38;2;0;5;34mB", {}, {0x000522}, 0x0C},
      {"48;2 background", "\x1B[38;2;255;1;7;48;2;9;9;9;35mAB", {}, {0x090909, 0xFF0107}, 0x05},
      {"38;5 skips its index", "\x1B[38;5;1;34mAB", {}, {}, 0x01},
      {"PabloDraw t", "\x1B[1;255;0;0tA\x1B[0;0;0;255tB", {}, {0x0000FF, 0xFF0000}, 0x07},
      {"distinct colours", "\x1B[38;2;1;2;3mA\x1B[38;2;1;2;3mB", {}, {0x010203}, 0x07},
  }, [](const Case& c) {
    const Canvas canvas = Read(c.text);
    EXPECT_EQ(RowText(canvas, 0), "AB");
    EXPECT_EQ(canvas.fontsAsked, c.fonts);
    EXPECT_EQ(canvas.rgbColorsAsked, c.rgb);
    EXPECT_EQ(canvas.Attribute(1, 0), c.lastAttribute);
  });
}

TEST(ArtRequests, AGradientKeepsOnlyItsDistinctColours) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "\x1B[48;2;" + std::to_string(i % 300 / 256) + ";" + std::to_string(i % 300 % 256) + ";0m ";
  const Canvas canvas = Read(text);
  EXPECT_EQ(canvas.rgbColorsAsked.size(), 300u);
  EXPECT_TRUE(std::is_sorted(canvas.rgbColorsAsked.begin(), canvas.rgbColorsAsked.end()));
}

TEST(ArtMeasure, SaysWhatTheReaderMade) {
  // Blink (bit 7) drawn: a bright background once iCE colours are on.
  ArtMeasure m = MeasureArt(Bytes("\x1B[5;41mX\r\nY"), nullptr, "a.ans");
  ASSERT_TRUE(m.drawn);
  EXPECT_EQ(m.format->name, "ANSI");
  EXPECT_EQ(m.columns, 80);
  EXPECT_EQ(m.rows, 2);
  EXPECT_TRUE(m.bit7);
  EXPECT_FALSE(MeasureArt(Bytes("\x1B[41mX"), nullptr, "a.ans").bit7);

  // Binary text without a record: 160 columns; the attribute byte is bit 7.
  m = MeasureArt(Bytes(std::string("A\x8F", 2)), nullptr, "x.bin");
  EXPECT_EQ(m.format->name, "Binary text");
  EXPECT_EQ(m.columns, 160);
  EXPECT_TRUE(m.bit7);

  // A picture without a record is that picture, not text drawn from it.
  m = MeasureArt(Bytes(std::string_view("GIF89a\x10\x00\x10\x00\x00", 11)), nullptr, "x.ans");
  ASSERT_NE(m.format, nullptr);
  EXPECT_EQ(m.format->name, "GIF");
  EXPECT_FALSE(m.drawn);

  // A record of a type with no viewer is believed; a damaged XBIN says so.
  ArtDescription sound;
  sound.dataType = 4;
  m = MeasureArt(Bytes("text"), &sound, "x.ans");
  EXPECT_EQ(m.format, nullptr);
  EXPECT_FALSE(m.drawn);
  m = MeasureArt(Bytes("XBIN\x1A\x01"), nullptr, "x.xb");
  EXPECT_EQ(m.format->name, "XBIN");
  EXPECT_TRUE(m.damaged);
  EXPECT_FALSE(m.drawn);
}
