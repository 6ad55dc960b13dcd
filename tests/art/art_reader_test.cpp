// The art reader, cell by cell: ANSI.SYS's rules, plain and binary text,
// XBIN, and hostile files read within the canvas's bounds.
#include "art/art_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cases.h"

using namespace art;
using testing_support::ForEachCase;

namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// EXPECT rather than ASSERT, so a failed read still returns the canvas and the caller's own checks
// report what was drawn.
Canvas Read(std::string_view text, ArtDescription d = {}) {
  Canvas canvas;
  EXPECT_EQ(ReadArt(Bytes(text), d, canvas), ReadResult::Ok);
  return canvas;
}

// A width of 0 leaves the width to the reader, which the record test below shows to be 80.
ArtDescription Ansi(uint16_t width = 0, uint8_t flags = 0) {
  ArtDescription d;
  d.tinfo1 = width;
  d.flags = flags;
  return d;
}

// Row `row` of the canvas as its characters.
std::string RowText(const Canvas& c, int row) {
  // Trailing blanks are kept, so each expected row spells out every column up to the canvas width.
  std::string text;
  for (int x = 0; x < c.width; ++x) text += char(c.Character(x, row));
  return text;
}

// An XBIN header followed by `rest`.
std::string Xbin(int width, int height, int fontLines, uint8_t flags, std::string_view rest) {
  // Width and height are written low byte first, two bytes each, then one byte each for font lines
  // and flags.
  std::string s = "XBIN\x1A";
  s += char(width & 255);
  s += char(width >> 8);
  s += char(height & 255);
  s += char(height >> 8);
  s += char(fontLines);
  s += char(flags);
  return s + std::string(rest);
}

}  // namespace

TEST(AnsiReader, PlacesTextAsAnsiSysDid) {
  struct Case {
    std::string name, text;
    uint16_t width;
    std::vector<std::string> rows;
  };
  // In the second case the fourth character wraps the cursor to row 1, and the CR LF then moves it
  // to row 2, leaving row 1 blank.
  ForEachCase(std::vector<Case>{
      {"wraps as soon as the column passes the width", "ABCDEF", 4, {"ABCD", "EF  "}},
      {"a full line then CR LF leaves a blank line", "ABCD\r\nE", 4, {"ABCD", "    ", "E   "}},
      {"CR returns, LF starts the next line", "AB\rC\nD", 4, {"CB  ", "D   "}},
      {"TAB to the next multiple of 8", "A\tB", 12, {"A       B   "}},
      {"TAB past the width wraps", "ABCDEFGHI\tJ", 12, {"ABCDEFGHI   ", "J           "}},
      {"text stops at SUB", "AB\x1A" "CD", 4, {"AB  "}},
      {"cursor right and down", "A\x1B[2CB\x1B[BC", 6, {"A  B  ", "    C "}},
      {"cursor up and left, clamped at the edges", "\n\nA\x1B[9A\x1B[9DB", 3, {"B  ", "   ", "A  "}},
      {"cursor right stops at the last column", "\x1B[99CAB", 3, {"  A", "B  "}},
      {"H and f are 1-based row;column, default home", "\x1B[2;3HX\x1B[fY\x1B[1;2fZ", 4,
       {"YZ  ", "  X "}},
      {"save and restore", "A\x1B[s\x1B[2;1HB\x1B[uC", 3, {"AC ", "B  "}},
      {"erase to the end of the line", "ABCD\x1B[1;2H\x1B[K", 4, {"A   "}},
      {"erase the start of the line", "ABCD\x1B[1;2H\x1B[1K", 4, {"  CD"}},
      {"2J starts afresh at home", "A\r\nB\x1B[2JX", 2, {"X "}},
      {"other J forms are ignored", "AB\r\nCD\x1B[1;2H\x1B[J\x1B[1J\x1B[0J", 3, {"AB ", "CD "}},
      {"24-bit colours and private modes draw nothing", "\x1B[1;255;0;0tA\x1B[?25lB\x1B[?7hC", 4,
       {"ABC "}},
      {"an ESC without [ is dropped", "\x1B]0;T", 4, {"]0;T"}},
      {"a sequence cut by a control byte ends there", "\x1B[1\nA", 2, {"  ", "A "}},
  },
              [](const Case& c) {
                // Width and height are asserted first, so RowText never reads a row the canvas
                // does not have.
                const Canvas canvas = Read(c.text, Ansi(c.width));
                ASSERT_EQ(canvas.width, c.width);
                ASSERT_EQ(canvas.height, int(c.rows.size()));
                for (size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(RowText(canvas, int(r)), c.rows[r]);
              });
}

TEST(AnsiReader, ColoursAsThePcShowsThem) {
  struct Case {
    std::string name, text;
    uint8_t attribute;  // of the last character drawn
  };
  // The attribute holds the background in the high four bits and the foreground in the low four.
  // 31;44 gives PC red 4 on PC blue 1, which is 0x14, and 7;33;41 swaps yellow 6 on red 4 into
  // 0x64.
  ForEachCase(std::vector<Case>{
      {"default light grey on black", "A", 0x07},
      {"red on blue: ANSI order to the PC's", "\x1B[31;44mA", 0x14},
      {"bold is the bright foreground", "\x1B[1;32mA", 0x0A},
      {"blink is attribute bit 7", "\x1B[5;47mA", 0xF7},
      {"0 resets, later parameters still apply", "\x1B[1;5;31m\x1B[0;36mA", 0x03},
      {"inverse swaps", "\x1B[7;33;41mA", 0x64},
      {"22 and 25 end bold and blink", "\x1B[1;5m\x1B[22;25mA", 0x07},
      {"39 and 49 are the defaults", "\x1B[33;41m\x1B[39;49mA", 0x07},
      {"colours go on across a 24-bit sequence", "\x1B[1;31m\x1B[0;1;2;3tA", 0x0C},
      {"erasing uses the current colours", "\x1B[44m\x1B[K", 0x17},
  },
              [](const Case& c) {
                const Canvas canvas = Read(c.text);
                EXPECT_EQ(canvas.Attribute(0, 0), c.attribute);
              });
}

TEST(AnsiReader, RecordSaysWidthIceSpacingAndEnd) {
  // A fileSize of 3 makes the reader stop after ABC even though six characters follow.
  ArtDescription d = Ansi(40, FlagIceColors | LetterSpacing9);
  d.fileSize = 3;
  const Canvas canvas = Read("ABCDEF", d);
  EXPECT_EQ(canvas.width, 40);
  EXPECT_EQ(RowText(canvas, 0).substr(0, 4), "ABC ");
  EXPECT_TRUE(canvas.iceColors);
  EXPECT_TRUE(canvas.nineDotCells);

  // A width of 0 falls back to 80, and these flags turn on neither iCE colours nor nine-dot cells.
  const Canvas plain = Read("A", Ansi(0, 0x02));  // 8-pixel spacing asked for
  EXPECT_EQ(plain.width, 80);
  EXPECT_FALSE(plain.iceColors);
  EXPECT_FALSE(plain.nineDotCells);
}

TEST(AnsiReader, PlainTextDrawsEscapesAsCharacters) {
  ArtDescription d;
  d.fileType = 0;
  // The escape takes five characters, so A lands in column 5 with the default attribute 0x07;
  // nothing in it was taken as SGR.
  const Canvas canvas = Read("\x1B[31mA\r\nB", d);
  EXPECT_EQ(RowText(canvas, 0).substr(0, 6), "\x1B[31mA");
  EXPECT_EQ(canvas.Attribute(5, 0), 0x07);
  EXPECT_EQ(canvas.Character(0, 1), 'B');
}

TEST(ArtReader, OtherTypesHaveNoViewer) {
  // Each data type and file type pair here must give NoViewer; the streamed pair labels which one
  // failed.
  for (auto [dataType, fileType] : {std::pair{0, 0}, {1, 3}, {1, 8}, {2, 0}, {3, 0}, {4, 0}, {7, 0}, {8, 0}}) {
    ArtDescription d;
    d.dataType = uint8_t(dataType);
    d.fileType = uint8_t(fileType);
    Canvas canvas;
    EXPECT_EQ(ReadArt(Bytes("ABC"), d, canvas), ReadResult::NoViewer) << dataType << "/" << fileType;
  }
}

TEST(BinaryText, PairsFillRowsOfTwiceTheFileType) {
  ArtDescription d;
  d.dataType = 5;
  d.fileType = 80;  // 160 columns
  d.flags = FlagIceColors;
  std::string bytes;
  // Each pair is a character and an attribute equal to its index, so cell 160 wraps to row 1,
  // column 0. The lone trailing byte is half a cell and leaves column 1 blank.
  for (int i = 0; i < 161; ++i) bytes += {char('A' + i % 26), char(i)};
  bytes += '\x1A';  // a half cell is dropped
  const Canvas canvas = Read(bytes, d);
  EXPECT_EQ(canvas.width, 160);
  EXPECT_EQ(canvas.height, 2);
  EXPECT_EQ(canvas.Character(159, 0), 'A' + 159 % 26);
  EXPECT_EQ(canvas.Attribute(159, 0), 159);
  EXPECT_EQ(canvas.Character(0, 1), 'A' + 160 % 26);
  EXPECT_EQ(canvas.Character(1, 1), ' ');
  EXPECT_TRUE(canvas.iceColors);
}

TEST(Xbin, PlainAndCompressedGiveTheSameCells) {
  // 3 x 2: "AAB" in 0x1F / "CDE" in 0x4E.
  const std::string plain = Xbin(3, 2, 16, 0, "A\x1F" "A\x1F" "B\x1F" "C\x4E" "D\x4E" "E\x4E");
  // Both repeated (A), attribute repeated across the line end (B C D E).
  const std::string compressed =
      Xbin(3, 2, 16, 0x04, std::string("\xC1" "A\x1F") + "\x40" "B\x1F" + "\x82\x4E" "CDE");
  // The compressed runs must cover exactly the six cells, so equal cells vectors show that the
  // runs are expanded and continue across the row end.
  ArtDescription d;
  d.dataType = 6;
  Canvas a, b;
  ASSERT_EQ(ReadArt(Bytes(plain), d, a), ReadResult::Ok);
  ASSERT_EQ(ReadArt(Bytes(compressed), d, b), ReadResult::Ok);
  EXPECT_EQ(RowText(a, 0) + RowText(a, 1), "AABCDE");
  EXPECT_EQ(a.Attribute(2, 0), 0x1F);
  EXPECT_EQ(a.Attribute(0, 1), 0x4E);
  EXPECT_EQ(a.cells, b.cells);
  EXPECT_FALSE(a.iceColors);
}

TEST(Xbin, PaletteFontAndNonBlinkMode) {
  std::string palette;
  // Palette entry 1 is bytes 3 to 5. The 0xFF at byte 3 is cut to its low 6 bits, which gives 63.
  for (int i = 0; i < 48; ++i) palette += char(i == 3 ? 0xFF : i);  // 6 bits kept
  std::string font;
  for (int g = 0; g < 256; ++g)
    for (int line = 0; line < 8; ++line) font += char(g ^ line);
  ArtDescription d;
  d.dataType = 6;
  Canvas canvas;
  ASSERT_EQ(ReadArt(Bytes(Xbin(1, 1, 8, 0x01 | 0x02 | 0x08, palette + font + "X\x9F")), d, canvas),
            ReadResult::Ok);
  ASSERT_TRUE(canvas.palette);
  EXPECT_EQ((*canvas.palette)[1], (PaletteColor{63, 4, 5}));
  EXPECT_EQ(canvas.fontGlyphs, 256);
  EXPECT_EQ(canvas.fontLines, 8);
  // The canvas keeps 16 bytes per glyph whatever the file's font lines, so an 8-line glyph fills
  // rows 0 to 7 and row 8 stays zero.
  EXPECT_EQ(canvas.font[size_t('X') * 16 + 7], uint8_t('X' ^ 7));
  EXPECT_EQ(canvas.font[size_t('X') * 16 + 8], 0);  // below an 8-line glyph: blank
  EXPECT_TRUE(canvas.iceColors);
  EXPECT_EQ(canvas.Attribute(0, 0), 0x9F);

  // The same canvas is read again, so a second read must replace the first font and cell.
  std::string font512(512 * 16, '\x55');
  ASSERT_EQ(ReadArt(Bytes(Xbin(1, 1, 16, 0x02 | 0x10, font512 + "Y\x07")), d, canvas), ReadResult::Ok);
  EXPECT_EQ(canvas.fontGlyphs, 512);
  EXPECT_EQ(canvas.Character(0, 0), 'Y');
}

TEST(Xbin, DamagedHeadersAreRefused) {
  ArtDescription d;
  d.dataType = 6;
  struct Case {
    std::string name, bytes;
  };
  // The last case needs 256 glyphs of 16 lines, which is 4096 bytes, and gives one byte fewer.
  ForEachCase(std::vector<Case>{
                  {"header cut short", std::string("XBIN\x1A\x01")},
                  {"wrong signature", std::string("XBIX\x1A\x01\x00\x01\x00\x10\x00")},
                  {"width 0", Xbin(0, 1, 16, 0, "A\x07")},
                  {"palette cut short", Xbin(1, 1, 16, 0x01, "short palette")},
                  {"font of 0 lines", Xbin(1, 1, 0, 0x02, std::string(4096, 'x'))},
                  {"font one byte short", Xbin(1, 1, 16, 0x02, std::string(4095, 'x'))},
              },
              [&](const Case& c) {
                Canvas canvas;
                EXPECT_EQ(ReadArt(Bytes(c.bytes), d, canvas), ReadResult::Damaged);
              });
}

TEST(ArtReader, HostileFilesStayWithinBounds) {
  ArtDescription xbin;
  xbin.dataType = 6;
  struct Case {
    std::string name, bytes;
    ArtDescription d;
    int width, height;
  };
  // In the second case each 3-byte run gives 64 cells: 20000 / 3 = 6666 runs and 426624 cells.
  // Counted in rows of the file's 65535 columns, that is 6 full rows plus a partial one, so 7,
  // even though the canvas is only MaxColumns wide.
  ForEachCase(std::vector<Case>{
      {"XBIN of 65535 x 65535 with little data", Xbin(65535, 65535, 16, 0x04, "\xFF" "A\x07"), xbin,
       MaxColumns, 1},
      {"XBIN of 65535 x 65535 with data", Xbin(65535, 65535, 16, 0x04, std::string(20000, '\xFF')),
       xbin, MaxColumns, 20000 / 3 * 64 / 65535 + 1},  // 3 bytes a run of 64
      {"XBIN whose data runs past its height", Xbin(2, 1, 16, 0, "ABCDEFGH"), xbin, 2, 1},
      {"cursor moved to row 9999", "\x1B[9999;1HX", {}, 80, 1},
      {"a row just inside the bound", "\x1B[8192;1HX", {}, 80, MaxRows},
      {"an endless line", std::string(size_t(80) * (MaxRows + 50), 'x'), {}, 80, MaxRows},
      {"only escapes", std::string(100000, '\x1B'), {}, 80, 1},
      {"an endless sequence", "\x1B[" + std::string(100000, '9') + "mA", {}, 80, 1},
      {"a width above the bound", "A", Ansi(65535), MaxColumns, 1},
      {"jumps to the last row and clears, over and over",
       [] {
         std::string s;
         // Each 2J starts afresh, so the height must not build up over 100000 jumps; the expected
         // canvas is one row.
         for (int i = 0; i < 100000; ++i) s += "\x1B[8192;1HX\x1B[2J";
         return s + "\x1B[8192;1HY";
       }(),
       Ansi(1024), MaxColumns, 1},
  },
              [](const Case& c) {
                Canvas canvas;
                ASSERT_EQ(ReadArt(Bytes(c.bytes), c.d, canvas), ReadResult::Ok);
                EXPECT_EQ(canvas.width, c.width);
                EXPECT_EQ(canvas.height, c.height);
                // Two bytes per cell, character and attribute, so the buffer must match the
                // reported size exactly.
                EXPECT_EQ(canvas.cells.size(), size_t(c.width) * c.height * 2);
              });
}

TEST(ArtReader, WithoutARecordContentsAndNameDecide) {
  // The XBIN signature outweighs the .ans name, and .Bin is recognised whatever its case. A name
  // of bin without a dot stays ANSI.
  EXPECT_EQ(DescribeWithoutRecord(Bytes("XBIN\x1A..."), "x.ans").dataType, 6);
  const ArtDescription bin = DescribeWithoutRecord(Bytes("AB"), "FRAME.Bin");
  EXPECT_EQ(bin.dataType, 5);
  EXPECT_EQ(bin.fileType, 80);
  const ArtDescription ansi = DescribeWithoutRecord(Bytes("\x1B[0m"), "bin");
  EXPECT_EQ(ansi.dataType, 1);
  EXPECT_EQ(ansi.fileType, 1);
}
