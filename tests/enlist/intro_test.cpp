// The intro from start to the waiting menu: the pan across the double-width
// screen, the flash to white and the fade, watched through the registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "console/console.h"
#include "console/display_timing.h"
#include "console/headless_presenter.h"
#include "enlist/enlist_main.h"
#include "enlist/screen_images.h"
#include "tests/support/headless.h"

using namespace console;
using testing_support::RunHeadless;

namespace {

// Notes the view position and what the two halves of the virtual screen
// hold at each write of the pixel panning value.
struct IntroWatch : HeadlessPresenter {
  struct Pan {
    int x;
    bool leftBlack, leftBackdrop, leftTail, rightBlack, rightLogo;
    uint64_t ns;
    int shownPastRowEnd, drawnPastRowEnd;  // cells of the view from the next rows
  };
  std::vector<Pan> pans;

  static bool HalfIs(int half, const uint8_t* cells, int firstRow = 0) {
    for (int r = 0; r < 25; ++r)
      if (std::memcmp(&TheMachine.video[(r + firstRow) * 320 + half], cells + r * 160, 160) != 0)
        return false;
    return true;
  }

  void PortWritten(uint16_t port, uint8_t value) override {
    const Machine& m = TheMachine;
    if (port == 0x3C0 && m.attr.expectData && (m.attr.index & 0x1F) == 0x13) {
      int startCells = m.crtc.regs[0x0C] << 8 | m.crtc.regs[0x0D];
      static const uint8_t black[160 * 25] = {};
      int past = std::max(0, startCells - 80), drawn = 0;
      TextFrame shown = TextFrameOf(m);
      for (int row = 0; row < 25; ++row)
        for (int col = 80 - past; col < 80; ++col) {
          uint8_t c = shown.cells[row][col].character;
          drawn += c != ' ' && c != 0 && c != 255;
        }
      pans.push_back({startCells * 9 + (value + 1) % 9, HalfIs(0, black),
                      HalfIs(0, ImageCells(ScreenImages[MenuBackdrop])),
                      HalfIs(0, ImageCells(ScreenImages[LogoTail]), 1), HalfIs(160, black),
                      HalfIs(160, ImageCells(ScreenImages[LogoScreen])), NowNs(), past * 25, drawn});
    }
    HeadlessPresenter::PortWritten(port, value);
  }
};

TEST(Intro, PansEightyNineStepsFromTheLogoOntoTheBackdropAndStopsAtEight) {
  IntroWatch p;
  RunHeadless(EnlistMain, p);  // abandoned while the menu waits for a key

  // 720 to start, the 89 steps, and 1 before the mode is reset.
  ASSERT_EQ(p.pans.size(), 91u);
  const auto& pans = p.pans;
  EXPECT_EQ(pans[0].x, 720);
  EXPECT_TRUE(pans[0].rightBlack) << "the logo is copied after the first pan";
  for (int i = 1; i <= 89; ++i) EXPECT_EQ(pans[i].x - pans[i - 1].x, 37 - i) << "step " << i;
  EXPECT_EQ(pans[36].x, 1386);
  EXPECT_EQ(pans[37].x, 1386);
  EXPECT_EQ(pans[73].x, 720);
  EXPECT_EQ(pans[89].x, 8);
  EXPECT_EQ(pans[90].x, 1);

  // The logo's tail waits one row down in the left half with the logo; the
  // backdrop replaces it while the view is back on the logo.
  for (int i = 1; i <= 90; ++i) EXPECT_TRUE(pans[i].rightLogo) << "step " << i;
  EXPECT_TRUE(pans[0].leftBlack);
  for (int i = 1; i <= 73; ++i) EXPECT_TRUE(pans[i].leftTail) << "step " << i;
  for (int i = 74; i <= 90; ++i) EXPECT_TRUE(pans[i].leftBackdrop) << "step " << i;

  // Where the view runs past the rows' end it shows the tail's art, not black.
  for (int i = 1; i < 73; ++i) {
    if (pans[i].shownPastRowEnd == 0) continue;
    EXPECT_GT(pans[i].drawnPastRowEnd, 0) << "step " << i;
  }
  EXPECT_EQ(pans[36].shownPastRowEnd, 74 * 25);
  EXPECT_GT(pans[36].drawnPastRowEnd, 74 * 25 / 3) << "at the far end of the drift";

  // A second on the logo, then a 20 ms pause and one retrace each step.
  EXPECT_GE(pans[1].ns - pans[0].ns, 1'020'000'000u);
  EXPECT_LT(pans[1].ns - pans[0].ns, 1'020'000'000u + 2 * FrameNs);
  for (int i = 2; i <= 89; ++i) EXPECT_EQ(pans[i].ns - pans[i - 1].ns, 2 * FrameNs) << "step " << i;
}

// A VGA takes the start address and the panning together at the retrace: no
// presented frame may show a step's new start with the last step's panning.
TEST(Intro, EveryFrameShowsAStartWithThePanningSetForIt) {
  IntroWatch p;
  RunHeadless(EnlistMain, p);
  std::set<int> set = {0};  // the mode's own: start 0, no panning
  for (const auto& pan : p.pans) set.insert(pan.x);
  int changes = 0, previous = 0;
  for (const auto& frame : p.frames) {
    ASSERT_EQ(frame.geometry.cellWidth, 9);
    int x = int(frame.geometry.startOffset / 2) * 9 + frame.geometry.panPixels;
    ASSERT_TRUE(set.count(x)) << "a frame at " << frame.ns << " ns shows x = " << x;
    changes += x != previous;
    previous = x;
  }
  // One picture a step: 720, 88 steps that move, the last before the reset,
  // and the reset itself (steps 36 and 37 stand still).
  EXPECT_EQ(changes, 91);
}

TEST(Intro, FlashesWhiteThenFadesInOnTheMenuWithArtistHighlighted) {
  HeadlessPresenter p;
  RunHeadless(EnlistMain, p);
  const Machine& m = TheMachine;

  // Two mode sets: at start and to leave the double-width screen.
  int modeSets = 0;
  for (const auto& w : p.portLog) modeSets += w.port == 0;
  EXPECT_EQ(modeSets, 2);

  // White for half a second, then one palette a frame back to the colours.
  auto white = [](const TextFrame& f) {
    for (const DacColor& c : f.colors)
      if (c != DacColor{63, 63, 63}) return false;
    return true;
  };
  size_t firstWhite = 0;
  while (firstWhite < p.frames.size() && !white(p.frames[firstWhite].text)) ++firstWhite;
  ASSERT_LT(firstWhite, p.frames.size());
  size_t fadeStart = firstWhite;
  while (fadeStart < p.frames.size() && white(p.frames[fadeStart].text)) ++fadeStart;
  ASSERT_LT(fadeStart, p.frames.size());
  EXPECT_GE(p.frames[fadeStart].ns - p.frames[firstWhite].ns, 500'000'000u);
  int palettes = 1;
  for (size_t i = fadeStart + 1; i < p.frames.size(); ++i)
    palettes += p.frames[i].text.colors != p.frames[i - 1].text.colors;
  EXPECT_EQ(palettes, 63);

  static Machine fresh;
  SetMode3Registers(fresh);
  for (int k = 0; k < 64; ++k) EXPECT_EQ(m.dac.colors[k], fresh.dac.colors[k]) << k;

  // The menu, plainly on page 0, with the cursor hidden.
  const uint8_t* menu = ImageCells(ScreenImages[MenuScreen]);
  for (int i = 0; i < PageBytes; ++i) {
    bool highlighted = i / 160 == 19 && i % 2 == 1 && i % 160 / 2 + 1 >= 10 && i % 160 / 2 + 1 <= 19;
    ASSERT_EQ(m.video[i], highlighted ? 0x3A : menu[i]) << "byte " << i;
  }
  EXPECT_EQ(m.crtc.regs[0x13], 40);
  EXPECT_EQ(m.crtc.regs[0x0C] << 8 | m.crtc.regs[0x0D], 0);
  TextFrame shown = TextFrameOf(m);
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col)
      ASSERT_EQ(shown.cells[row][col].character, menu[row * 160 + col * 2]);
  EXPECT_FALSE(shown.cursorVisible);
  EXPECT_EQ(ReadCursorLines(), 0x2000);
}

}  // namespace
