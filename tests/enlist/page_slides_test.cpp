// The two page transitions and the page indicator they draw.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/display_timing.h"
#include "console/headless_presenter.h"
#include "enlist/page_slides.h"
#include "tests/support/headless.h"

using namespace console;
using testing_support::RunHeadless;

namespace {

using Screen = std::array<uint8_t, PageBytes>;

// Every row different, so that a row on display tells where it came from.
Screen Pattern(char first, uint8_t attribute) {
  Screen s;
  // Each cell takes two bytes and each row 80 cells, so i / 160 is the 0-based row; with 'A',
  // bytes 160 to 319 all show 'B'.
  for (int i = 0; i < PageBytes; i += 2) {
    s[i] = uint8_t(first + i / 160);
    s[i + 1] = attribute;
  }
  return s;
}

void Write(Screen& s, int column, int row, const std::string& text, uint8_t attribute) {
  for (size_t k = 0; k < text.size(); ++k) {
    // Column and row are 1-based, so "[" at column 15 of row 25 lands at byte 24 * 160 + 14 * 2 =
    // 3868 and its attribute at 3869.
    s[(row - 1) * 160 + (column - 1 + k) * 2] = uint8_t(text[k]);
    s[(row - 1) * 160 + (column - 1 + k) * 2 + 1] = attribute;
  }
}

// The line compare value after each complete split programming (0x18, 0x07,
// 0x09 in that order), with the time of its last write.
struct Split {
  int line;
  uint64_t ns;
};
// Data writes to 0x3D5 go to whichever index was last written to 0x3D4. A split is recorded only
// when 0x09 arrives, so 0x18 and 0x07 must come first. Bit 8 of the line is bit 4 of 0x07 and bit
// 9 is bit 6 of 0x09. Example: 500 is 0x1F4, so 0x18 holds 0xF4, bit 4 of 0x07 is set and bit 6 of
// 0x09 is clear.
std::vector<Split> SplitsIn(const std::vector<HeadlessPresenter::PortWrite>& log) {
  std::vector<Split> splits;
  uint8_t index = 0, low = 0, overflow = 0;
  for (const auto& w : log) {
    if (w.port == 0x3D4) index = w.value;
    if (w.port != 0x3D5) continue;
    if (index == 0x18) low = w.value;
    if (index == 0x07) overflow = w.value;
    if (index == 0x09)
      splits.push_back({low | (overflow & 0x10) << 4 | (w.value & 0x40) << 3, w.ns});
  }
  return splits;
}

// Reads the same three registers as SplitsIn, from the emulated CRTC's present state rather than
// from the port log.
int LineCompare() {
  const auto& c = TheMachine.crtc.regs;
  return c[0x18] | (c[0x07] & 0x10) << 4 | (c[0x09] & 0x40) << 3;
}

// Checks the state both slides must leave: start address 0, preset row scan 0 and line compare
// 400.
void ExpectPageZeroShownPlainly(const std::string& what) {
  const auto& c = TheMachine.crtc.regs;
  EXPECT_EQ(c[0x0C] << 8 | c[0x0D], 0) << what;
  EXPECT_EQ(c[0x08], 0) << what;
  EXPECT_EQ(LineCompare(), 400) << what;
}

enum class Slide { Up, Down };

// Only SlideUpPage takes the notice, so a notice given with Slide::Down is dropped.
void RunSlide(Slide slide, const Screen& image, bool show, int page, int count,
              const std::string& notice = {}) {
  const PageIndicator indicator = show ? PageIndicator::Shown : PageIndicator::Hidden;
  if (slide == Slide::Up)
    SlideUpPage(image.data(), indicator, page, count, notice);
  else
    SlideDownPage(image.data(), indicator, page, count);
}

TEST(PageSlides, SplitLineStepsPacedByRetraceAndTenMillisecondPauses) {
  struct Case {
    Slide slide;
    std::vector<int> lines;  // the moving part, without the set-up splits
  };
  // Each list moves 28 lines on the first step and one line less on every later step. Up runs 400
  // - 28 = 372, then 345, and so on down to 0. Down runs 0 + 28 = 28, then 55, and so on up to
  // 385.
  const Case cases[] = {
      {Slide::Up, {372, 345, 319, 294, 270, 247, 225, 204, 184, 165, 147, 130, 114,
                   99,  85,  72,  60,  49,  39,  30,  22,  15,  9,   4,   0}},
      {Slide::Down, {28,  55,  81,  106, 130, 153, 175, 196, 216, 235, 253,
                     270, 286, 301, 315, 328, 340, 351, 361, 370, 378, 385}},
  };
  for (const Case& c : cases) {
    HeadlessPresenter p;
    std::vector<Split> splits;
    RunHeadless(
        [&] {
          Screen image = Pattern('A', 0x1F);
          RunSlide(c.slide, image, false, 0, 1);
        },
        p);
    splits = SplitsIn(p.portLog);
    // Up: 0 and 500 while preparing, 400 before moving, 400 at the end.
    // Down: 0 before moving, 400 at the end.
    std::vector<int> setUp = c.slide == Slide::Up ? std::vector<int>{0, 500, 400}
                                                  : std::vector<int>{0};
    // Set-up splits, then one per moving step, then the closing 400; for Up that is 3 + 25 + 1 =
    // 29 splits.
    ASSERT_EQ(splits.size(), setUp.size() + c.lines.size() + 1);
    for (size_t i = 0; i < setUp.size(); ++i) EXPECT_EQ(splits[i].line, setUp[i]);
    EXPECT_EQ(splits.back().line, 400);
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const Split& s = splits[setUp.size() + i];
      EXPECT_EQ(s.line, c.lines[i]) << "step " << i + 1;
      // A 10 ms pause after each step, then one step each retrace.
      bool pausedTenMs = false;
      // The time recorded for a step is its write of 0x09, so a frame exactly 10 ms later shows
      // the pause.
      for (const auto& f : p.frames) pausedTenMs |= f.ns == s.ns + 10'000'000;
      EXPECT_TRUE(pausedTenMs) << "step " << i + 1;
      EXPECT_EQ(InputStatusAt(s.ns) & StatusRetrace, StatusRetrace) << "step " << i + 1;
      if (i > 0) {
        // Consecutive steps are exactly one frame apart, so no retrace is skipped or used twice.
        EXPECT_EQ(s.ns - splits[setUp.size() + i - 1].ns, FrameNs) << "step " << i + 1;
      }
    }
  }
}

TEST(PageSlides, PageZeroEndsAsTheImagePlusIndicatorShownFromLineZero) {
  struct Text {
    int column, row;
    std::string text;
    uint8_t attribute;
  };
  struct Case {
    const char* name;
    Slide slide;
    bool show;
    int page, count;
    std::string notice;
    std::vector<Text> texts;
    int attrAfter;  // -1: left as it was
  };
  // These three runs on row 25 appear only when the page equals the count, whether or not the
  // indicator is shown.
  const Text f10[] = {{15, 25, "[", 8}, {16, 25, "F10 to save application", 7}, {39, 25, "]", 8}};
  const Case cases[] = {
      {"page 3 of 5", Slide::Up, true, 3, 5, "",
       {{40, 25, "[", 8}, {41, 25, "pgup/dn to advance pages - page 3 of 5", 7}, {79, 25, "]", 8}},
       8},
      {"page 5 of 5", Slide::Up, true, 5, 5, "",
       {{40, 25, "[", 8}, {41, 25, "pgup/dn to advance pages - page 5 of 5", 7}, {79, 25, "]", 8},
        f10[0], f10[1], f10[2]},
       8},
      {"page 5 of 5 sliding down", Slide::Down, true, 5, 5, "",
       {{40, 25, "[", 8}, {41, 25, "pgup/dn to advance pages - page 5 of 5", 7}, {79, 25, "]", 8},
        f10[0], f10[1], f10[2]},
       8},
      {"notice on page 11 of 12", Slide::Up, true, 11, 12, "Application saved.",
       {{17, 16, "Application saved.", 7}}, 7},
      {"no indicator, page 0 of 1", Slide::Up, false, 0, 1, "", {}, -1},
      {"no indicator, page 0 of 1, sliding down", Slide::Down, false, 0, 1, "", {}, -1},
      {"no indicator on the last page", Slide::Down, false, 2, 2, "",
       {f10[0], f10[1], f10[2]}, 8},
  };
  for (const Case& c : cases) {
    HeadlessPresenter p;
    RunHeadless(
        [&] {
          // The video page starts from a different pattern, so any cell the slide fails to replace
          // shows up as a difference.
          Screen old = Pattern('a', 0x17);
          std::memcpy(VideoPages(), old.data(), PageBytes);
          Screen image = Pattern('A', 0x2E);
          Screen expected = image;
          for (const Text& t : c.texts) Write(expected, t.column, t.row, t.text, t.attribute);
          CurrentAttr = 0x5C;
          RunSlide(c.slide, image, c.show, c.page, c.count, c.notice);
          // Compares every byte, characters and attributes, and reports only the first differing
          // cell as a 1-based row and column.
          for (int i = 0; i < PageBytes; ++i)
            if (VideoPages()[i] != expected[i]) {
              ADD_FAILURE() << c.name << ": first difference at row " << i / 160 + 1
                            << ", column " << i % 160 / 2 + 1;
              break;
            }
          EXPECT_EQ(CurrentAttr, c.attrAfter < 0 ? 0x5C : c.attrAfter) << c.name;
          ExpectPageZeroShownPlainly(c.name);
          // Reads the characters back through the emulated display, so they also check that the
          // registers show page zero.
          TextFrame shown = TextFrameOf(TheMachine);
          for (int row = 0; row < 25; ++row)
            for (int col = 0; col < 80; ++col)
              ASSERT_EQ(shown.cells[row][col].character, expected[row * 160 + col * 2]) << c.name;
        },
        p);
  }
}

TEST(PageSlides, EveryFrameShowsWholeRowsOfTheOldOrTheFinishedNewScreen) {
  for (Slide slide : {Slide::Up, Slide::Down}) {
    HeadlessPresenter p;
    // final is filled inside the run, after the slide, and is what the new screen ended as,
    // indicator included.
    Screen old = Pattern('a', 0x17), final{};
    RunHeadless(
        [&] {
          std::memcpy(VideoPages(), old.data(), PageBytes);
          // Frames captured before the slide begins are dropped, so only frames drawn during the
          // slide are checked.
          p.frames.clear();
          RunSlide(slide, Pattern('A', 0x2E), true, 2, 4);
          std::memcpy(final.data(), VideoPages(), PageBytes);
        },
        p);
    // True when displayed row shownRow matches source row `row` of s in every character and
    // attribute.
    auto rowOf = [](const Screen& s, int row, const TextFrame& f, int shownRow) {
      for (int col = 0; col < 80; ++col) {
        const TextCell& cell = f.cells[shownRow][col];
        if (cell.character != s[row * 160 + col * 2] || cell.attribute != s[row * 160 + col * 2 + 1])
          return false;
      }
      return true;
    };
    int mixed = 0;
    for (const auto& f : p.frames) {
      bool sawOld = false, sawNew = false;
      for (int shownRow = 0; shownRow < 25; ++shownRow) {
        bool fromOld = false, fromNew = false;
        // During a slide a row may appear at any height, so every source row is tried at every
        // displayed position.
        for (int row = 0; row < 25; ++row) {
          fromOld |= rowOf(old, row, f.text, shownRow);
          fromNew |= rowOf(final, row, f.text, shownRow);
        }
        // A displayed row that matches neither screen means a frame showed a torn or partly
        // written row.
        ASSERT_TRUE(fromOld || fromNew) << "row " << shownRow + 1 << " at " << f.ns;
        sawOld |= fromOld && !fromNew;
        sawNew |= fromNew && !fromOld;
      }
      // A frame counts as mixed only if it shows at least one row found only in the old screen and
      // one found only in the new one; rows found in both count for neither.
      mixed += sawOld && sawNew;
    }
    EXPECT_GE(mixed, 15) << "the new page should come in over many frames";
  }
}

}  // namespace
