// Pop-up windows over a saved screen on the headless console.
#include "prism/screen/window_stack.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "console/headless_presenter.h"
#include "prism/screen/editor_screen.h"
#include "tests/support/headless.h"
#include "tests/support/screen.h"

using namespace console;
using testing_support::AttrAt;
using testing_support::RunHeadless;
using testing_support::TextAt;

namespace {

using Screen = testing_support::PageCopy;
using testing_support::PageNow;

// A screen where every cell differs from its neighbours.
void PaintBusyScreen() {
  // Each cell gets a character from '!' onward, cycling every 90, and an attribute from 1 to 127
  // that is never zero. Consecutive cells step both by one, so neighbouring cells always differ
  // and any misplaced restore shows.
  for (int i = 0; i < PageBytes / 2; ++i) {
    VideoPages()[i * 2] = uint8_t('!' + i % 90);
    VideoPages()[i * 2 + 1] = uint8_t(i % 127 + 1);
  }
}

TEST(WindowStack, OpenDrawsAFilledDoubleFrameAndCloseRestoresEverything) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        SetUpScreenWriter();
        PaintBusyScreen();
        // Column 33, row 12, as ReadCursorColumn and ReadCursorRow report at the end.
        MoveCursor(33, 12);
        // Read back later as 0x2000: the first value in the high byte, the second in the low.
        SetCursorLines(0x20, 0);
        Screen before = PageNow();
        EXPECT_EQ(WindowDepth(), 0);
        // The F2 pick list with 18 rows.
        ASSERT_TRUE(OpenWindow(18, 4, 62, 23, 0x3F));
        EXPECT_EQ(WindowDepth(), 1);
        // The top row spans columns 18 to 62, which is 45 cells: a corner byte, 43 edge bytes and
        // another corner byte.
        EXPECT_EQ(TextAt(18, 4, 45), "\xC9" + std::string(43, '\xCD') + "\xBB");
        // Rows 5 to 22 are the 18 inner rows: an edge byte, 43 blanks and an edge byte.
        for (int row = 5; row <= 22; ++row)
          EXPECT_EQ(TextAt(18, row, 45), "\xBA" + std::string(43, ' ') + "\xBA") << row;
        EXPECT_EQ(TextAt(18, 23, 45), "\xC8" + std::string(43, '\xCD') + "\xBC");
        // The attribute covers the frame as well as the inside.
        for (int row = 4; row <= 23; ++row)
          for (int c = 18; c <= 62; ++c) ASSERT_EQ(AttrAt(c, row), 0x3F);
        // Outside the window nothing changed.
        Screen open = PageNow();
        for (int row = 1; row <= 25; ++row)
          for (int c = 1; c <= 80; ++c)
            if (row < 4 || row > 23 || c < 18 || c > 62) {
              // Each cell is two bytes and each row 80 cells, so row 4, column 18 lies at 3*160 +
              // 17*2 = 514.
              int at = (row - 1) * 160 + (c - 1) * 2;
              ASSERT_EQ(open[at], before[at]);
              ASSERT_EQ(open[at + 1], before[at + 1]);
            }
        // The cursor moves freely while the window is open.
        MoveCursor(20, 5);
        // The cursor shape, the cursor position and the text inside all change, so closing has to
        // restore each of them.
        SetCursorLines(6, 7);
        PutString("inside", 5, 20, 0x5F);
        EXPECT_TRUE(CloseWindow());
        EXPECT_EQ(WindowDepth(), 0);
        // The whole page is compared, so the cells written inside the window must come back
        // exactly as well.
        EXPECT_TRUE(PageNow() == before);
        EXPECT_EQ(ReadCursorColumn(), 33);
        EXPECT_EQ(ReadCursorRow(), 12);
        EXPECT_EQ(ReadCursorLines(), 0x2000);
        // With the stack empty, closing fails instead of restoring anything.
        EXPECT_FALSE(CloseWindow());
      },
      p);
}

TEST(WindowStack, CloseRestoresTheScreenExactlyForAnyShape) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        SetUpScreenWriter();
        struct Rect {
          int left, top, right, bottom;
        } rects[] = {{1, 1, 80, 25}, {18, 4, 62, 6},  {10, 3, 13, 22}, {5, 5, 5, 5},
                     {40, 2, 41, 3}, {1, 10, 80, 10}, {30, 1, 30, 25}, {7, 2, 60, 24},
                     {62, 23, 18, 4}, {2, 2, 9, 20}};
        // The shapes cover the whole screen, a single cell, single rows and columns, and corners
        // given in swapped order.
        for (const Rect& r : rects) {
          // The screen is repainted each round so every window saves the same busy screen.
          PaintBusyScreen();
          Screen before = PageNow();
          ASSERT_TRUE(OpenWindow(r.left, r.top, r.right, r.bottom, 0x1E));
          // Without this, a window that drew nothing would pass the restore check trivially.
          EXPECT_TRUE(PageNow() != before);
          ASSERT_TRUE(CloseWindow());
          EXPECT_TRUE(PageNow() == before) << r.left << "," << r.top << "-" << r.right << ","
                                           << r.bottom;
        }
      },
      p);
}

TEST(WindowStack, WindowsNestAndCloseInTurn) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        SetUpScreenWriter();
        PaintBusyScreen();
        Screen first = PageNow();
        ASSERT_TRUE(OpenWindow(10, 5, 50, 15, 0x3F));
        // The cursor moved inside the first window is part of what the second window saves.
        MoveCursor(12, 6);
        Screen second = PageNow();
        ASSERT_TRUE(OpenWindow(30, 10, 70, 20, 0x4F));
        EXPECT_EQ(WindowDepth(), 2);
        // The newest window is the head of the list, and each element points at the one below it.
        EXPECT_EQ(WindowStack->left, 30);
        EXPECT_EQ(WindowStack->below->left, 10);
        ASSERT_TRUE(CloseWindow());
        EXPECT_TRUE(PageNow() == second);
        EXPECT_EQ(ReadCursorColumn(), 12);
        ASSERT_TRUE(CloseWindow());
        EXPECT_TRUE(PageNow() == first);
        // Closing the last window leaves the list head null.
        EXPECT_EQ(WindowStack, nullptr);
      },
      p);
}

TEST(WindowStack, RefusesRectanglesOutside80x25) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        SetUpScreenWriter();
        PaintBusyScreen();
        Screen before = PageNow();
        // Coordinates run from 1 to 80 and 1 to 25. A 0, 81 or 26 in either corner is refused
        // without drawing.
        EXPECT_FALSE(OpenWindow(0, 1, 10, 10, 0x3F));
        EXPECT_FALSE(OpenWindow(1, 0, 10, 10, 0x3F));
        EXPECT_FALSE(OpenWindow(70, 1, 81, 10, 0x3F));
        EXPECT_FALSE(OpenWindow(1, 20, 10, 26, 0x3F));
        EXPECT_FALSE(OpenWindow(81, 26, 70, 20, 0x3F));  // swapped, still outside
        EXPECT_EQ(WindowDepth(), 0);
        EXPECT_TRUE(PageNow() == before);
        // Swapped corners inside the screen are fine.
        EXPECT_TRUE(OpenWindow(80, 25, 1, 1, 0x3F));
        EXPECT_EQ(WindowStack->left, 1);
        EXPECT_EQ(WindowStack->bottom, 25);
        EXPECT_TRUE(CloseWindow());
      },
      p);
}

TEST(WindowStack, RefusesWithoutMemoryForTheSavedScreen) {
  bool opened = true;
  // HeadlessRun takes the body and a hook that sets up the machine before it. Finish runs both, so
  // opened is checked only afterwards.
  HeadlessRun run(
      [&] {
        SetUpScreenWriter();
        PaintBusyScreen();
        Screen before = PageNow();
        opened = OpenWindow(18, 4, 62, 10, 0x3F);
        EXPECT_TRUE(PageNow() == before);
        EXPECT_EQ(WindowDepth(), 0);
      },
      [](Machine& m) { m.largestFreeBlock = 4000; });  // the screen, but not its fields
  run.Finish();
  EXPECT_FALSE(opened);

  HeadlessRun enough(
      [&] {
        SetUpScreenWriter();
        opened = OpenWindow(18, 4, 62, 10, 0x3F);
        // Closing keeps the stack empty once this run ends.
        if (opened) CloseWindow();
      },
      [](Machine& m) { m.largestFreeBlock = sizeof(WindowStackElement); });
  enough.Finish();
  EXPECT_TRUE(opened);
}

TEST(WindowStack, TheFrameGrowsFromTheCentreWithoutPauses) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        SetUpScreenWriter();
        uint64_t start = CurrentPresenter().NowNs();
        ASSERT_TRUE(OpenWindow(18, 4, 62, 23, 0x3F));
        ASSERT_TRUE(CloseWindow());
        // The headless clock did not advance, so opening and closing wait for nothing.
        EXPECT_EQ(CurrentPresenter().NowNs(), start);
      },
      p);
  // No frame was presented in between: the effect is direct writes.
  EXPECT_EQ(p.frames.size(), 1u);  // the one Finish shows
}

}  // namespace
