// Direct writes into video memory and the display-window registers.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/display_timing.h"
#include "console/headless_presenter.h"
#include "console/scan_out.h"
#include "enlist/video_effects.h"
#include "tests/support/headless.h"
#include "tests/support/screen.h"

using namespace console;
using testing_support::AttrAt;
using testing_support::RunHeadless;
using testing_support::TextAt;

namespace {

TEST(PutText, CutsAtColumn80AndWritesNothingOffScreen) {
  struct Case {
    int column, row;
    std::string text;
    // Columns outside this range must keep the start-up space in attribute 7.
    int firstChanged, lastChanged;  // columns of the row that change; 0 for none
  };
  const std::string text38(38, '#');
  // Text stops at column 80 and does not wrap. At column 79, "xyz" writes "xy"; a start at column
  // 81 or row 26 writes nothing; 38 characters from column 41 end at 78.
  const Case cases[] = {
      {80, 3, "abc", 80, 80},
      {81, 3, "abc", 0, 0},
      {41, 3, text38, 41, 78},
      {79, 25, "xyz", 79, 80},
      {1, 26, "abc", 0, 0},
      {5, 3, "", 0, 0},
  };
  for (const Case& c : cases) {
    HeadlessPresenter p;
    RunHeadless(
        [&] {
          CurrentAttr = 0x1E;
          PutText(c.column, c.row, c.text);
          for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col) {
              bool changed = row == c.row && c.firstChanged && col >= c.firstChanged &&
                             col <= c.lastChanged;
              std::string where = "(" + std::to_string(col) + "," + std::to_string(row) +
                                  ") writing at " + std::to_string(c.column) + "," +
                                  std::to_string(c.row);
              // A changed cell must hold the text character that falls at that column, and every
              // other cell must stay a space.
              ASSERT_EQ(TextAt(col, row, 1), changed ? c.text.substr(col - c.column, 1) : " ")
                  << where;
              ASSERT_EQ(AttrAt(col, row), changed ? 0x1E : 7) << where;
            }
          // Byte 4000 is the first byte after the 80 x 25 page.
          EXPECT_EQ(VideoPages()[4000], ' ');  // the next page is untouched
          // PutText writes memory directly and leaves the cursor at 1, 1.
          EXPECT_EQ(ReadCursorColumn(), 1);
          EXPECT_EQ(ReadCursorRow(), 1);
        },
        p);
  }
}

TEST(PutText, OnPageAddsTheOffsetAndPaintAttrRunsPastTheRowEnd) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        CurrentAttr = 0x4F;
        // The offset 4000 writes to the second page, where "page one" from column 78 is cut to
        // "pag". Row 25 of page 0 stays blank.
        PutTextOnPage(78, 25, "page one", 4000);
        EXPECT_EQ(TextAt(78, 25, 3, VideoPages() + 4000), "pag");
        EXPECT_EQ(AttrAt(80, 25, VideoPages() + 4000), 0x4F);
        EXPECT_EQ(TextAt(78, 25, 3), "   ");

        PutText(79, 2, "ab");
        // Unlike PutText, PaintAttr runs on into the next row: four cells from column 79 reach
        // column 2 of row 3.
        PaintAttr(79, 2, 4, 0x3A);  // two cells of row 2, two of row 3
        EXPECT_EQ(AttrAt(79, 2), 0x3A);
        EXPECT_EQ(AttrAt(80, 2), 0x3A);
        EXPECT_EQ(AttrAt(1, 3), 0x3A);
        EXPECT_EQ(AttrAt(2, 3), 0x3A);
        EXPECT_EQ(AttrAt(3, 3), 7);
        EXPECT_EQ(AttrAt(78, 2), 7);
        EXPECT_EQ(TextAt(79, 2, 2), "ab");  // characters stay
        // A start past column 80 or below row 25 changes no attribute on either page.
        PaintAttr(81, 2, 3, 0x11);
        PaintAttr(1, 26, 3, 0x11);
        for (int i = 0; i < 2 * 4000; i += 2) ASSERT_NE(VideoPages()[i + 1], 0x11) << i;
      },
      p);
}

struct Registers {
  int startCells, presetRowScan, lineCompare;
};

// Start address in cells from 0x0C (high) and 0x0D (low), preset row scan from 0x08, and line
// compare assembled as in LineCompare.
Registers ReadRegisters() {
  const auto& c = TheMachine.crtc.regs;
  return {c[0x0C] << 8 | c[0x0D], c[0x08],
          c[0x18] | (c[0x07] & 0x10) << 4 | (c[0x09] & 0x40) << 3};
}

TEST(DisplayWindow, ScrollAndSplitProgramTheirRegistersAndKeepOtherBits) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        // 437 = 27 * 16 + 5, so the display starts 27 rows of 80 cells down with 5 lines preset.
        // The call returns while retrace is active.
        ScrollToScanLine(437);
        EXPECT_EQ(ReadRegisters().startCells, 27 * 80);
        EXPECT_EQ(ReadRegisters().presetRowScan, 5);
        EXPECT_EQ(InPort(0x3DA) & StatusRetrace, StatusRetrace);
        ScrollToScanLine(0);
        EXPECT_EQ(ReadRegisters().startCells, 0);
        EXPECT_EQ(ReadRegisters().presetRowScan, 0);

        uint8_t overflow = ReadCrtc(0x07), maxScan = ReadCrtc(0x09);
        for (int line : {0, 255, 256, 300, 400, 500, 511}) {
          SetSplitLine(line);
          EXPECT_EQ(ReadRegisters().lineCompare, line);
          // Only bit 4 of 0x07 and bit 6 of 0x09 may change; every other bit of both registers is
          // kept.
          EXPECT_EQ(ReadCrtc(0x07) & ~0x10, overflow & ~0x10) << line;
          EXPECT_EQ(ReadCrtc(0x09) & ~0x40, maxScan & ~0x40) << line;
        }
        WriteCrtc(0x09, 0x4F);
        SetSplitLine(400);  // bit 9 clear again
        // 400 has bit 9 clear, so bit 6 of the 0x4F written just before is cleared and 0x0F
        // remains.
        EXPECT_EQ(ReadCrtc(0x09), 0x0F);
        EXPECT_EQ(ReadRegisters().lineCompare, 400);
      },
      p);
}

TEST(DisplayWindow, PanSetsStartRowScanAndPixelShiftAtTheStartOfRetrace) {
  struct Case {
    int x, y;
    int startCells, rowScan, panValue;
  };
  // Cells are 9 pixels wide and rows 16 lines high. With remainder r = x % 9, the pan value is 8
  // when r is 0 and r - 1 otherwise. For 100, 37: 100 = 11 * 9 + 1 gives cell 11 and pan 0; 37 = 2
  // * 16 + 5 gives two rows of 160 cells and row scan 5.
  const Case cases[] = {
      {720, 0, 80, 0, 8},   // the right half, no shift
      {1386, 0, 154, 0, 8},
      {8, 0, 0, 0, 7},      // 8 pixels
      {1, 0, 0, 0, 0},      // 1 pixel
      {100, 37, 11 + 2 * 160, 5, 0},
  };
  for (const Case& c : cases) {
    HeadlessPresenter p;
    RunHeadless(
        [&] {
          // 0xE3 sets bits 5 to 7 and some low bits. After the pan only 0xE0 | rowScan may remain,
          // so the low bits must be replaced and the high ones kept.
          WriteCrtc(0x08, 0xE3);  // bits 5-7 must survive
          SetVirtualWidth(160);
          // With a virtual width of 160 cells, the offset register holds 160 / 2 = 80.
          EXPECT_EQ(ReadCrtc(0x13), 80);
          size_t before = p.portLog.size();
          PanVirtualScreen(c.x, c.y);
          uint64_t returnedAt = p.NowNs();
          EXPECT_EQ(ReadRegisters().startCells, c.startCells) << c.x;
          EXPECT_EQ(ReadCrtc(0x08), 0xE0 | c.rowScan) << c.x;
          EXPECT_EQ(TheMachine.attr.regs[0x13], c.panValue) << c.x;
          // 0x33 is register 0x13 with bit 0x20 also set in the index.
          EXPECT_EQ(TheMachine.attr.index, 0x33) << "palette access left on";
          // Start address first, the rest once blanking has begun, and the
          // call returns as the next retrace starts.
          const auto& log = p.portLog;
          ASSERT_GE(log.size(), before + 4);
          EXPECT_EQ(log[before].port, 0x3D4);
          EXPECT_EQ(log[before].value, 0x0C);
          uint64_t panAt = 0;
          // Takes the time of the last write to 0x3C0, which is where the pan value goes.
          for (const auto& w : log)
            if (w.port == 0x3C0) panAt = w.ns;
          EXPECT_EQ(InputStatusAt(panAt) & StatusBlanking, StatusBlanking);
          EXPECT_EQ(InputStatusAt(panAt - 1) & StatusBlanking, 0);
          EXPECT_EQ(InputStatusAt(returnedAt) & StatusRetrace, StatusRetrace);
          EXPECT_EQ(InputStatusAt(returnedAt - 1) & StatusRetrace, 0);
        },
        p);
  }
}

}  // namespace
