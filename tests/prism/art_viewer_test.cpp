// The art viewer in prism: F3 in the list shows the highlighted file's art
// in video memory with its own display settings, scrolls and pans it, and
// gives the list back as it was.
#include "prism/screen/art_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/default_font.h"
#include "console/machine.h"
#include "console/pixel_presenter.h"
#include "prism/cli/png_output.h"
#include "prism/screen/editor_glyphs.h"
#include "tests/prism/prism_run.h"
#include "tests/support/cases.h"
#include "tests/support/screen.h"

using namespace console;
using namespace prism_testing;
using testing_support::AttrAt;
using testing_support::CharAt;
using testing_support::ForEachCase;
using testing_support::PageNow;
using testing_support::ReadFile;
using testing_support::TextAt;
using testing_support::WriteFile;

namespace {

constexpr int FirstFile = 2;  // after "." and ".."

bool NineDotCells() { return (TheMachine.seq.regs[Sequencer::ClockingMode] & Sequencer::EightDotCells) == 0; }
bool Blink() {
  return (TheMachine.attr.regs[AttributeController::ModeControl] & AttributeController::ModeBlink) != 0;
}
bool GlyphIs(int code, const uint8_t* bitmap) {
  return std::equal(bitmap, bitmap + 16, TheMachine.font.glyphs[size_t(code)].begin());
}
std::string StatusText() { return TextAt(1, ArtStatusRow, 80); }

// 60 rows of 160 columns: each cell's character names its row, its
// attribute its column.
std::string WideBinary() {
  std::string cells;
  for (int row = 0; row < 60; ++row)
    for (int column = 0; column < 160; ++column) cells += {char('!' + row), char(column)};
  RecordBytes record;
  record.dataType = 5;
  record.fileType = 80;
  record.flags = 0x01;
  return WithSauce(cells, record);
}

}  // namespace

TEST(ArtViewer, F3ShowsTheArtWithItsSettingsAndEscGivesTheListBack) {
  WorkDirectory dir;
  RecordBytes record;
  record.tinfo = {80, 3, 0, 0};
  record.flags = 0x01 | 0x04;  // iCE colours, 9-pixel letter spacing
  WriteFile("A.ANS", WithSauce("\x1B[3;10H\x1B[1;33;44mHELLO\x1B[0m\r\n\xC4\xC4", record));
  WriteFile("B.ANS", "plain");
  PrismRun run;
  run.Press(PcKey::Down, FirstFile);
  const auto list = PageNow();
  ASSERT_FALSE(NineDotCells());
  ASSERT_TRUE(GlyphIs(1, EditorGlyphs[1]));

  run.Press(PcKey::F3);
  EXPECT_EQ(TextAt(10, 3, 5), "HELLO");
  EXPECT_EQ(AttrAt(10, 3), 0x1E);
  EXPECT_EQ(TextAt(1, 4, 3), "\xC4\xC4 ");
  EXPECT_EQ(AttrAt(1, 4), 0x07);
  EXPECT_EQ(TextAt(1, 1, 9), std::string(9, ' '));
  EXPECT_EQ(StatusText().substr(0, 31), " A.ANS  80x4  rows 1-4  iCE    ");
  EXPECT_EQ(StatusText().substr(69), "[Esc] back ");
  EXPECT_TRUE(NineDotCells());
  EXPECT_FALSE(Blink());
  EXPECT_TRUE(GlyphIs(1, DefaultFont[1]));    // the art's smiley, not the editor's glyph
  EXPECT_TRUE(GlyphIs(16, DefaultFont[16]));  // nor the scroll bar's

  run.Press(PcKey::Esc);
  EXPECT_EQ(PageNow(), list);
  EXPECT_FALSE(NineDotCells());
  EXPECT_TRUE(Blink());
  EXPECT_TRUE(GlyphIs(1, EditorGlyphs[1]));
  EXPECT_FALSE(GlyphIs(16, DefaultFont[16]));

  // F3 leaves as Esc does, and the highlight stays where it was.
  run.Press(PcKey::Down);
  const auto second = PageNow();
  run.Press(PcKey::F3);
  EXPECT_EQ(TextAt(1, 1, 5), "plain");
  run.Press(PcKey::F3);
  EXPECT_EQ(PageNow(), second);
  EXPECT_EQ(run.Quit(), 0);
}

TEST(ArtViewer, KeysScrollAndPanWithinTheArt) {
  WorkDirectory dir;
  WriteFile("WIDE.BIN", WideBinary());
  struct Case {
    std::string name;
    std::vector<PcKey> keys;
    int top, left;
    std::string where;
  };
  ForEachCase(
      std::vector<Case>{
          {"start", {}, 0, 0, "rows 1-23  columns 1-80"},
          {"down", {PcKey::Down, PcKey::Down}, 2, 0, "rows 3-25  columns 1-80"},
          {"up stops at the top", {PcKey::Down, PcKey::Up, PcKey::Up}, 0, 0, "rows 1-23  columns 1-80"},
          {"page down", {PcKey::PgDn}, 23, 0, "rows 24-46  columns 1-80"},
          {"page down stops at the end", {PcKey::PgDn, PcKey::PgDn, PcKey::PgDn}, 37, 0,
           "rows 38-60  columns 1-80"},
          {"page up", {PcKey::End, PcKey::PgUp}, 14, 0, "rows 15-37  columns 1-80"},
          {"end and home", {PcKey::End, PcKey::Home}, 0, 0, "rows 1-23  columns 1-80"},
          {"right", {PcKey::Right}, 0, PanStep, "rows 1-23  columns 9-88"},
          {"right stops at the last column", std::vector<PcKey>(20, PcKey::Right), 0, 80,
           "rows 1-23  columns 81-160"},
          {"left stops at the first", {PcKey::Right, PcKey::Left, PcKey::Left}, 0, 0,
           "rows 1-23  columns 1-80"},
      },
      [](const Case& c) {
        PrismRun run;
        run.Press(PcKey::Down, FirstFile);
        run.Press(PcKey::F3);
        for (PcKey key : c.keys) run.Press(key);
        for (int row : {1, 23})
          for (int column : {1, 80}) {
            EXPECT_EQ(CharAt(column, row), '!' + c.top + row - 1) << column << "," << row;
            EXPECT_EQ(AttrAt(column, row), c.left + column - 1) << column << "," << row;
          }
        const std::string status = " WIDE.BIN  160x60  " + c.where + "  iCE ";
        EXPECT_EQ(StatusText().substr(0, status.size()), status);
        run.Press(PcKey::Esc);
        EXPECT_EQ(run.Quit(), 0);
      });
}

TEST(ArtViewer, AnXbinBringsItsPaletteAndFontAndTakesThemAway) {
  WorkDirectory dir;
  std::string xbin = "XBIN\x1A";
  xbin += {char(2), 0, char(1), 0, char(16), char(0x01 | 0x02)};
  for (int c = 0; c < 16; ++c) xbin += {char(c), char(2 * c), char(3 * c)};
  std::string font(256 * 16, '\0');
  std::fill_n(font.begin() + 'A' * 16, 16, '\xFF');
  xbin += font + "A\x01" "B\x02";
  WriteFile("OWN.XB", xbin);
  PrismRun run;
  run.Press(PcKey::Down, FirstFile);
  const DacColor before = GetDacColor(DacIndexOfColor(TheMachine, 1));
  run.Press(PcKey::F3);
  EXPECT_EQ(TextAt(1, 1, 3), "AB ");
  EXPECT_EQ(GetDacColor(DacIndexOfColor(TheMachine, 1)), (DacColor{1, 2, 3}));
  EXPECT_EQ(GetDacColor(DacIndexOfColor(TheMachine, 15)), (DacColor{15, 30, 45}));
  EXPECT_EQ(TheMachine.font.glyphs['A'][7], 0xFF);
  EXPECT_EQ(TheMachine.font.glyphs['B'][7], 0x00);
  EXPECT_TRUE(Blink());  // the header did not ask for non-blink mode
  run.Press(PcKey::Esc);
  EXPECT_EQ(GetDacColor(DacIndexOfColor(TheMachine, 1)), before);
  EXPECT_TRUE(GlyphIs('A', DefaultFont[size_t('A')]));
  EXPECT_EQ(run.Quit(), 0);
}

// A 512-glyph font: its halves in character maps 0 and 1, attribute bit 3
// choosing between them and no longer brightening the foreground; Esc puts
// the map select and the palette registers back.
TEST(ArtViewer, AFiveHundredTwelveGlyphFontFillsTwoCharacterMaps) {
  WorkDirectory dir;
  std::string xbin = "XBIN\x1A";
  xbin += {char(2), 0, char(1), 0, char(16), char(0x02 | 0x10)};
  std::string font(512 * 16, '\0');
  std::fill_n(font.begin() + 'A' * 16, 16, '\x0F');
  std::fill_n(font.begin() + (256 + 'A') * 16, 16, '\xF0');
  xbin += font + "A\x0E" "A\x06";
  WriteFile("TWO.XB", xbin);
  PrismRun run;
  run.Press(PcKey::Down, FirstFile);
  const auto palette = TheMachine.attr.regs;
  run.Press(PcKey::F3);
  EXPECT_EQ(TextAt(1, 1, 2), "AA");
  EXPECT_EQ(AttrAt(1, 1), 0x0E);
  EXPECT_EQ(TheMachine.font.glyphs['A'][0], 0x0F);
  EXPECT_EQ(TheMachine.font.glyphs[FontRam::GlyphsPerMap + 'A'][0], 0xF0);
  EXPECT_EQ(TheMachine.seq.regs[Sequencer::CharacterMapSelect], 0x04);  // bit 3 set: map 1
  for (int c = 0; c < 8; ++c) EXPECT_EQ(DacIndexOfColor(TheMachine, c + 8), DacIndexOfColor(TheMachine, c)) << c;
  // The pixels: the first cell from map 1 in colour 6, the second from map 0.
  const RgbaImage image = RenderPixels(TheMachine);
  auto pixel = [&](int x) { return image.pixels[size_t(5 * image.width + x) * 4]; };
  const uint8_t brown = pixel(0), black = pixel(4);
  EXPECT_NE(brown, black);
  EXPECT_EQ(pixel(3), brown);
  EXPECT_EQ(pixel(8), black);
  EXPECT_EQ(pixel(12), brown);
  run.Press(PcKey::Esc);
  EXPECT_EQ(TheMachine.seq.regs[Sequencer::CharacterMapSelect], 0);
  EXPECT_EQ(TheMachine.attr.regs, palette);
  EXPECT_TRUE(GlyphIs('A', DefaultFont[size_t('A')]));
  EXPECT_EQ(run.Quit(), 0);
}

TEST(ArtViewer, WhatCannotBeShownIsSaidAndTheListCarriesOn) {
  struct Case {
    std::string name, file, bytes, message;
  };
  RecordBytes gif;
  gif.dataType = 2;
  gif.fileType = 0;
  ForEachCase(
      std::vector<Case>{
          {"a bitmap", "DOT.GIF", WithSauce("GIF89a", gif),
           "Can't view DOT.GIF: no viewer for data type 2, file type 0"},
          {"a damaged XBIN", "BAD.XB", "XBIN\x1A\x01\x00", "Can't view BAD.XB: damaged XBIN header, palette or font"},
      },
      [](const Case& c) {
        WorkDirectory dir;
        WriteFile(c.file, c.bytes);
        PrismRun run;
        run.Press(PcKey::Down, FirstFile);
        const auto list = PageNow();
        run.Press(PcKey::F3);
        EXPECT_EQ(run.Status(), MessageRow(c.message));
        run.Press(PcKey::Enter);
        EXPECT_EQ(PageNow(), list);
        EXPECT_EQ(run.Quit(), 0);
      });
}

// A .BIN without a record shows at 160 columns; the first record the form
// gives it (autodetection with the INI beside prism) says the same width,
// so F3 after F10 shows it as before. Its name's last dot decides.
TEST(ArtViewer, ABinShowsAtOneWidthBeforeAndAfterItsFirstRecord) {
  struct Case {
    std::string name;  // the file's
  };
  ForEachCase(std::vector<Case>{{"FRAME.BIN"}, {"frame.v2.bin"}}, [](const Case& c) {
    WorkDirectory dir;
    std::string cells;
    for (int i = 0; i < 160 * 3; ++i) cells += {char('A' + i % 26), char(0x1F)};
    WriteFile(c.name, cells);
    PrismRun run;
    run.Press(PcKey::Down, FirstFile);
    run.Press(PcKey::F3);
    EXPECT_NE(StatusText().find("  160x3  rows 1-3  columns 1-80 "), std::string::npos) << StatusText();
    EXPECT_EQ(CharAt(1, 2), 'A' + 160 % 26);
    run.Press(PcKey::Esc);

    run.Press(PcKey::Enter);  // the form, with autodetection's record
    run.Press(PcKey::F10);
    const std::string written = ReadFile(c.name);
    ASSERT_EQ(written.size(), cells.size() + 1 + 128);
    EXPECT_EQ(written[written.size() - 128 + 94], 5);   // DataType: binary text
    EXPECT_EQ(written[written.size() - 128 + 95], 80);  // FileType: 160 columns

    run.Press(PcKey::F3);
    EXPECT_NE(StatusText().find("  160x3  rows 1-3  columns 1-80 "), std::string::npos) << StatusText();
    EXPECT_EQ(CharAt(1, 2), 'A' + 160 % 26);
    run.Press(PcKey::Esc);
    EXPECT_EQ(run.Quit(), 0);
  });
}

// Old packs are full of records whose DataType is 0 ("undefined"), or
// whose type has no viewer: their art is shown as a file without a record
// is, unless the contents are a picture, an archive or a program. A record
// that says picture keeps saying there is no viewer.
TEST(ArtViewer, ARecordThatSaysNothingOfArtGivesWayToTheContents) {
  auto record = [](uint8_t dataType, uint8_t fileType) {
    RecordBytes r;
    r.dataType = dataType;
    r.fileType = fileType;
    return r;
  };
  std::string bin;
  for (int i = 0; i < 160 * 2; ++i) bin += {'B', char(0x4E)};
  // Shown: the status line's start and the first cell; else the message.
  struct Case {
    std::string name, file, bytes, status;
    char first;
    uint8_t attribute;
    std::string message;
  };
  const std::string ansi = "\x1B[1;33mOLD";
  ForEachCase(
      std::vector<Case>{
          {"DataType 0 over ANSI", "OLD.ANS", WithSauce(ansi, record(0, 0)), " OLD.ANS  80x1  ", 'O', 0x0E, ""},
          {"DataType 0 over binary text", "OLD.BIN", WithSauce(bin, record(0, 0)), " OLD.BIN  160x2  ", 'B', 0x4E,
           ""},
          {"RIPscrip's type over text", "OLD.RIP", WithSauce(ansi, record(1, 3)), " OLD.RIP  80x1  ", 'O', 0x0E, ""},
          {"an undefined type over text", "OLD.ANS", WithSauce(ansi, record(99, 1)), " OLD.ANS  80x1  ", 'O', 0x0E,
           ""},
          {"XBIN! is not an XBIN", "BANG.XB", "XBIN!OLD", " BANG.XB  80x1  ", 'X', 0x07, ""},
          {"DataType 0 over a GIF", "OLD.GIF", WithSauce("GIF89a", record(0, 0)), "", 0, 0,
           "no viewer for data type 0, file type 0"},
          {"a picture's type over text", "PIC.GIF", WithSauce(ansi, record(2, 0)), "", 0, 0,
           "no viewer for data type 2, file type 0"},
          {"XBIN! with an XBIN record", "BANG.XB", WithSauce("XBIN!OLD", record(6, 0)), "", 0, 0,
           "damaged XBIN header, palette or font"},
      },
      [](const Case& c) {
        WorkDirectory dir;
        WriteFile(c.file, c.bytes);
        PrismRun run;
        run.Press(PcKey::Down, FirstFile);
        run.Press(PcKey::F3);
        if (c.message.empty()) {
          EXPECT_EQ(StatusText().substr(0, c.status.size()), c.status);
          EXPECT_EQ(CharAt(1, 1), c.first);
          EXPECT_EQ(AttrAt(1, 1), c.attribute);
          run.Press(PcKey::Esc);
        } else {
          EXPECT_EQ(run.Status(), MessageRow("Can't view " + c.file + ": " + c.message));
          run.Press(PcKey::Enter);
        }
        EXPECT_EQ(run.Quit(), 0);
        // --png reads the file the same way.
        EXPECT_EQ(WriteArtPng("out.png", c.file), c.message.empty() ? "" : c.file + ": " + c.message);
      });
}

TEST(ArtViewer, F3OnADirectoryDoesNothing) {
  WorkDirectory dir;
  PrismRun run;
  run.Press(PcKey::Down);  // ".."
  const auto list = PageNow();
  run.Press(PcKey::F3);
  EXPECT_EQ(PageNow(), list);
  EXPECT_EQ(run.Quit(), 0);
}

TEST(ArtPngOption, FailuresNameTheFileAndTheReason) {
  WorkDirectory dir;
  WriteFile("A.ANS", "art");
  WriteFile("B.GIF", [] {
    RecordBytes gif;
    gif.dataType = 2;
    gif.fileType = 0;
    return WithSauce("GIF89a", gif);
  }());
  struct Case {
    std::string name, png, file, failure;
  };
  ForEachCase(std::vector<Case>{
      {"no such file", "out.png", "none.ans", "none.ans: No such file or directory"},
      {"a directory", "out.png", ".", ".: Is a directory"},
      {"no viewer", "out.png", "B.GIF", "B.GIF: no viewer for data type 2, file type 0"},
      {"an output that cannot be written", "no/dir/out.png", "A.ANS",
       "no/dir/out.png: No such file or directory"},
  },
              [](const Case& c) { EXPECT_EQ(WriteArtPng(c.png, c.file), c.failure); });
  EXPECT_EQ(WriteArtPng("out.png", "A.ANS"), "");
  const auto image = ReadPng("out.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 16);
}
