// prism's screen writer on the headless console.
#include "prism/editor_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/console.h"
#include "console/machine.h"
#include "tests/support/run_helpers.h"

using namespace console;
using testing_support::RunHeadless;

namespace {

std::string Chars(int row, int column, int length) {
  std::string s;
  for (int i = 0; i < length; ++i) s += char(VideoPages()[(row - 1) * 160 + (column - 1 + i) * 2]);
  return s;
}
uint8_t Attr(int row, int column) { return VideoPages()[(row - 1) * 160 + (column - 1) * 2 + 1]; }

TEST(EditorScreen, SettingsFromTheColourTextMode) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        SetUpScreenWriter();
        EXPECT_EQ(ScreenWriter.columnsPerRow, 80);
        EXPECT_EQ(ScreenWriter.normalCursor, 0x0607);
        EXPECT_EQ(ScreenWriter.insertCursor, 0x0307);
        EXPECT_EQ(VisiblePage(), VideoPages());
        EXPECT_EQ(CellAddress(24, 2), VideoPages() + 23 * 160 + 2);
        EXPECT_EQ(StatusLine, 24);
        ShowInsertCursor();
        EXPECT_EQ(ReadCursorLines(), 0x0307);
        ShowNormalCursor();
        EXPECT_EQ(ReadCursorLines(), 0x0607);
        HideCursor();
        EXPECT_TRUE(TheMachine.cursor.Hidden());
      },
      p);
}

TEST(EditorScreen, PutStringWritesCellsAndRunsOnToTheNextRow) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        MoveCursor(5, 5);
        PutString("Title  :", 5, 17, 0x1F);
        EXPECT_EQ(Chars(5, 17, 8), "Title  :");
        for (int c = 17; c < 25; ++c) EXPECT_EQ(Attr(5, c), 0x1F);
        EXPECT_EQ(Attr(5, 25), 7);
        PutString("ABCD", 10, 79, 0x2F);
        EXPECT_EQ(Chars(10, 79, 2), "AB");
        EXPECT_EQ(Chars(11, 1, 2), "CD");
        EXPECT_EQ(Attr(11, 2), 0x2F);
        // Code page 437 bytes go in as they are; the cursor stays.
        PutString(std::string_view("\x05\xC9\x00", 3), 1, 1, 0x3F);
        EXPECT_EQ(Chars(1, 1, 3), std::string("\x05\xC9\x00", 3));
        EXPECT_EQ(ReadCursorColumn(), 5);
        EXPECT_EQ(ReadCursorRow(), 5);
        // Nothing is written outside video memory.
        PutString("xy", 0, 0, 0x1F);
        PutString("xy", 205, 80, 0x1F);
      },
      p);
}

TEST(EditorScreen, PutCenteredAndPaintAttribute) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        // "PRISM ", code 11, " V1.10": 13 characters at column 34.
        PutCentered("PRISM \x0B V1.10", 2, 0x3F);
        EXPECT_EQ(Chars(2, 34, 13), "PRISM \x0B V1.10");
        EXPECT_EQ(Chars(2, 33, 1), " ");
        PutCentered("FILE", 3, 0x1F);  // (80 - 4) / 2 + 1 = 39
        EXPECT_EQ(Chars(3, 39, 4), "FILE");
        PutCentered("ODD", 4, 0x1F);  // (80 - 3) / 2 + 1 = 39
        EXPECT_EQ(Chars(4, 39, 3), "ODD");

        PaintAttribute(12, 5, 1, 0x5F);
        for (int c = 1; c <= 12; ++c) EXPECT_EQ(Attr(5, c), 0x5F);
        EXPECT_EQ(Attr(5, 13), 7);
        EXPECT_EQ(Chars(5, 1, 12), std::string(12, ' '));
        PaintAttribute(3, 2, 34, 0x4F);
        EXPECT_EQ(Chars(2, 34, 5), "PRISM");
        EXPECT_EQ(Attr(2, 36), 0x4F);
        EXPECT_EQ(Attr(2, 37), 0x3F);
      },
      p);
}

TEST(EditorScreen, CopyCellsBetweenScreenAndMemory) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        PutString("Hello", 24, 2, 0x2F);
        uint8_t saved[160];
        CopyCells(CellAddress(24, 1), saved, 80);
        EXPECT_EQ(saved[2], 'H');
        EXPECT_EQ(saved[3], 0x2F);
        PutString(std::string(80, '#'), 24, 1, 0x4F);
        CopyCells(saved, CellAddress(24, 1), 80);
        EXPECT_EQ(Chars(24, 1, 7), " Hello ");
        EXPECT_EQ(Attr(24, 1), 7);
        EXPECT_EQ(Attr(24, 2), 0x2F);
        EXPECT_EQ(Chars(24, 80, 1), " ");
        EXPECT_EQ(Chars(25, 1, 1), " ");
      },
      p);
}

TEST(EditorScreen, FrameRectDrawsSwappedCornersFilledOrNot) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        for (int row = 1; row <= 25; ++row) PutString(std::string(80, '.'), row, 1, 0x07);
        // Right/left and bottom/top given the wrong way round.
        FrameRect(30, 8, 10, 2, 0x3F, true, DoubleFrame);
        EXPECT_EQ(Chars(2, 10, 21), "\xC9" + std::string(19, '\xCD') + "\xBB");
        for (int row = 3; row <= 7; ++row)
          EXPECT_EQ(Chars(row, 9, 23), ".\xBA" + std::string(19, ' ') + "\xBA.");
        EXPECT_EQ(Chars(8, 10, 21), "\xC8" + std::string(19, '\xCD') + "\xBC");
        EXPECT_EQ(Chars(1, 10, 21), std::string(21, '.'));
        EXPECT_EQ(Chars(9, 10, 21), std::string(21, '.'));
        for (int row = 2; row <= 8; ++row)
          for (int c = 10; c <= 30; ++c) EXPECT_EQ(Attr(row, c), 0x3F);
        EXPECT_EQ(Attr(5, 9), 0x07);

        FrameRect(40, 10, 45, 13, 0x1E, false, SingleFrame);
        EXPECT_EQ(Chars(10, 40, 6), "\xDA\xC4\xC4\xC4\xC4\xBF");
        EXPECT_EQ(Chars(11, 40, 6), "\xB3....\xB3");
        EXPECT_EQ(Attr(11, 41), 0x07);
        EXPECT_EQ(Chars(13, 40, 6), "\xC0\xC4\xC4\xC4\xC4\xD9");
      },
      p);
}

}  // namespace
