// prism's screen writer on the headless console.
#include "prism/screen/editor_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/console.h"
#include "console/machine.h"
#include "tests/support/headless.h"
#include "tests/support/screen.h"

using namespace console;
using testing_support::AttrAt;
using testing_support::RunHeadless;
using testing_support::TextAt;

namespace {

// SetUpScreenWriter must run first, because the cursor calls read their scan-line pairs from
// ScreenWriter. Each Show call is then checked by reading the pair back from the machine, so a
// swapped normalCursor and insertCursor would fail here.
TEST(EditorScreen, SettingsFromTheColourTextMode) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        SetUpScreenWriter();
        EXPECT_EQ(ScreenWriter.columnsPerRow, 80);
        EXPECT_EQ(ScreenWriter.normalCursor, 0x0607);
        EXPECT_EQ(ScreenWriter.insertCursor, 0x0307);
        EXPECT_EQ(VisiblePage(), VideoPages());
        // CellAddress takes row, then column, both counted from 1, and each row is 160 bytes of 80
        // two-byte cells. Row 24 starts 23 * 160 = 3680 bytes in, and column 2 is the second cell,
        // 2 bytes further.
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
        // PutString takes row, then column, the opposite order to TextAt and AttrAt, which take
        // column, then row.
        PutString("Title  :", 5, 17, 0x1F);
        EXPECT_EQ(TextAt(17, 5, 8), "Title  :");
        for (int c = 17; c < 25; ++c) EXPECT_EQ(AttrAt(c, 5), 0x1F);
        // Only the eight written cells change, so the cell just after them keeps the default
        // attribute 7.
        EXPECT_EQ(AttrAt(25, 5), 7);
        // Starting at column 79, "AB" fills columns 79 and 80, and "CD" carries on at column 1 of
        // row 11 with the same attribute.
        PutString("ABCD", 10, 79, 0x2F);
        EXPECT_EQ(TextAt(79, 10, 2), "AB");
        EXPECT_EQ(TextAt(1, 11, 2), "CD");
        EXPECT_EQ(AttrAt(2, 11), 0x2F);
        // Code page 437 bytes go in as they are; the cursor stays.
        PutString(std::string_view("\x05\xC9\x00", 3), 1, 1, 0x3F);
        EXPECT_EQ(TextAt(1, 1, 3), std::string("\x05\xC9\x00", 3));
        EXPECT_EQ(ReadCursorColumn(), 5);
        EXPECT_EQ(ReadCursorRow(), 5);
        // Nothing is written outside video memory.
        PutString("xy", 0, 0, 0x1F);
        // No expectation follows these two calls: they only have to return with the screen
        // untouched.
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
        // The start column is (80 - length) / 2 + 1. For 13 characters that is 67 / 2 + 1 = 34, so
        // column 33 stays blank.
        EXPECT_EQ(TextAt(34, 2, 13), "PRISM \x0B V1.10");
        EXPECT_EQ(TextAt(33, 2, 1), " ");
        PutCentered("FILE", 3, 0x1F);  // (80 - 4) / 2 + 1 = 39
        EXPECT_EQ(TextAt(39, 3, 4), "FILE");
        PutCentered("ODD", 4, 0x1F);  // (80 - 3) / 2 + 1 = 39
        EXPECT_EQ(TextAt(39, 4, 3), "ODD");

        // PaintAttribute takes a count, a row, a starting column and an attribute. Here it paints
        // columns 1 to 12 of row 5 and leaves their characters as they were.
        PaintAttribute(12, 5, 1, 0x5F);
        for (int c = 1; c <= 12; ++c) EXPECT_EQ(AttrAt(c, 5), 0x5F);
        EXPECT_EQ(AttrAt(13, 5), 7);
        EXPECT_EQ(TextAt(1, 5, 12), std::string(12, ' '));
        // Painting three cells from column 34 changes only 34 to 36. Column 37 keeps the 0x3F that
        // PutCentered gave it, and the text is not touched.
        PaintAttribute(3, 2, 34, 0x4F);
        EXPECT_EQ(TextAt(34, 2, 5), "PRISM");
        EXPECT_EQ(AttrAt(36, 2), 0x4F);
        EXPECT_EQ(AttrAt(37, 2), 0x3F);
      },
      p);
}

TEST(EditorScreen, CopyCellsBetweenScreenAndMemory) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        PutString("Hello", 24, 2, 0x2F);
        // 80 cells at two bytes each, character then attribute, fill exactly these 160 bytes. Byte
        // 2 is therefore the character of column 2, and byte 3 is its attribute.
        uint8_t saved[160];
        CopyCells(CellAddress(24, 1), saved, 80);
        EXPECT_EQ(saved[2], 'H');
        EXPECT_EQ(saved[3], 0x2F);
        PutString(std::string(80, '#'), 24, 1, 0x4F);
        // Copying the saved bytes back restores both characters and attributes over the row of
        // '#'. The copy stops at column 80, so row 25 is unchanged.
        CopyCells(saved, CellAddress(24, 1), 80);
        EXPECT_EQ(TextAt(1, 24, 7), " Hello ");
        EXPECT_EQ(AttrAt(1, 24), 7);
        EXPECT_EQ(AttrAt(2, 24), 0x2F);
        EXPECT_EQ(TextAt(80, 24, 1), " ");
        EXPECT_EQ(TextAt(1, 25, 1), " ");
      },
      p);
}

TEST(EditorScreen, FrameRectDrawsSwappedCornersFilledOrNot) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        // Dots fill every cell first, so any cell the frame leaves alone can be seen.
        for (int row = 1; row <= 25; ++row) PutString(std::string(80, '.'), row, 1, 0x07);
        // Right/left and bottom/top given the wrong way round.
        FrameRect(30, 8, 10, 2, 0x3F, true, DoubleFrame);
        EXPECT_EQ(TextAt(10, 2, 21), "\xC9" + std::string(19, '\xCD') + "\xBB");
        for (int row = 3; row <= 7; ++row)
          EXPECT_EQ(TextAt(9, row, 23), ".\xBA" + std::string(19, ' ') + "\xBA.");
        EXPECT_EQ(TextAt(10, 8, 21), "\xC8" + std::string(19, '\xCD') + "\xBC");
        EXPECT_EQ(TextAt(10, 1, 21), std::string(21, '.'));
        EXPECT_EQ(TextAt(10, 9, 21), std::string(21, '.'));
        // With fill on, every cell of the box takes the attribute, borders and blank interior
        // alike, while column 9 outside keeps 0x07.
        for (int row = 2; row <= 8; ++row)
          for (int c = 10; c <= 30; ++c) EXPECT_EQ(AttrAt(c, row), 0x3F);
        EXPECT_EQ(AttrAt(9, 5), 0x07);

        // With fill off, only the border is drawn: the interior keeps its dots and the 0x07
        // attribute. Columns 40 to 45 make a border six cells wide.
        FrameRect(40, 10, 45, 13, 0x1E, false, SingleFrame);
        EXPECT_EQ(TextAt(40, 10, 6), "\xDA\xC4\xC4\xC4\xC4\xBF");
        EXPECT_EQ(TextAt(40, 11, 6), "\xB3....\xB3");
        EXPECT_EQ(AttrAt(41, 11), 0x07);
        EXPECT_EQ(TextAt(40, 13, 6), "\xC0\xC4\xC4\xC4\xC4\xD9");
      },
      p);
}

}  // namespace
