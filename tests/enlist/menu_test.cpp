// The category menu, its sub-menus, the pieces they are made of, and the
// ending, run on the headless console.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless_presenter.h"
#include "enlist/enlist_main.h"
#include "enlist/menu.h"
#include "enlist/screen_images.h"
#include "tests/support/headless.h"
#include "tests/support/screen.h"

using namespace console;
using testing_support::AttrAt;
using testing_support::CharAt;
using testing_support::PageNow;
using testing_support::RunHeadless;
using testing_support::Spaced;
using testing_support::TextAt;
using Page = testing_support::PageCopy;

namespace {

// ---- The pieces ----------------------------------------------------------

TEST(PutPipeText, ColourCodesSetTheAttributeAndEverythingElseIsWritten) {
  // Each case gives the input, the characters it should leave on screen, the attribute of each of
  // those characters, and CurrentAttr after the call.
  struct Case {
    std::string text;
    std::string shown;
    std::vector<uint8_t> attributes;
    uint8_t attrAfter;
  };
  const Case cases[] = {
      {"|08ab|07c", "abc", {8, 8, 7}, 7},
      {"|15x|00y", "xy", {15, 0}, 0},
      {"|99z", "z", {99}, 99},
      {"|1a|", "|1a|", {5, 5, 5, 5}, 5},  // not two digits
      {"a|0", "a|0", {5, 5, 5}, 5},        // too short
      {"@X1Fq@XA0r", "qr", {0x1F, 0xA0}, 0xA0},
      {"@X1fq", "@X1fq", {5, 5, 5, 5, 5}, 5},  // lower-case hex is text
      {"@XG1", "@XG1", {5, 5, 5, 5}, 5},
      {"@X1", "@X1", {5, 5, 5}, 5},
      {"@Y12", "@Y12", {5, 5, 5, 5}, 5},
      {"", "", {}, 5},
  };
  // A code is a bar with two decimal digits or "@X" with two upper-case hex digits; anything
  // malformed, such as "|1a|" or "@X1f", is written as plain text in the starting attribute 5.
  for (const Case& c : cases) {
    HeadlessPresenter p;
    RunHeadless(
        [&] {
          // Starting at 5 tells text written before any code apart from text a code coloured.
          CurrentAttr = 5;
          // Column 78 leaves only three cells, 78 to 80, so this call checks that the rest of the
          // text is clipped at the row's end.
          PutPipeText(78, 4, c.text);
          std::string shown = TextAt(78, 4, 3);
          // Only the part that fits is compared; for "@X1fq" that is the three cells "@X1".
          size_t fits = std::min<size_t>(c.shown.size(), 3);
          EXPECT_EQ(shown.substr(0, fits), c.shown.substr(0, fits)) << c.text;
          for (size_t k = 0; k < fits; ++k) EXPECT_EQ(AttrAt(78 + int(k), 4), c.attributes[k]) << c.text;
          // A wrap would have put a fourth character at column 1 of the next row.
          EXPECT_EQ(CharAt(1, 5), ' ') << "nothing wraps: " << c.text;
          // The last code stays in CurrentAttr after the call, so "|15x|00y" leaves 0 and "|99z"
          // leaves 99, the digits taken as a decimal number.
          EXPECT_EQ(CurrentAttr, c.attrAfter) << c.text;
          // A second write, with room for the whole text, checks every shown character and its
          // attribute.
          PutPipeText(10, 6, c.text);
          EXPECT_EQ(TextAt(10, 6, int(c.shown.size())), c.shown) << c.text;
          for (size_t k = 0; k < c.shown.size(); ++k) EXPECT_EQ(AttrAt(10 + int(k), 6), c.attributes[k]) << c.text;
          // The cell just past the text stays blank, so codes add no characters of their own.
          EXPECT_EQ(CharAt(10 + int(c.shown.size()), 6), ' ') << c.text;
        },
        p);
  }
}

TEST(DrawPopupBox, SingleLineFrameInDarkGreyWithItsInsideBlanked) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        // Every character byte becomes '#', so any cell the box does not write stays visibly
        // untouched.
        for (int i = 0; i < PageBytes; i += 2) VideoPages()[i] = '#';
        CurrentAttr = 0x1E;
        // Corners land at columns 5 and 74 (68 inside plus two edges) and rows 11 and 13 (one row
        // inside).
        DrawPopupBox(5, 11, 1, 68, "");
        EXPECT_EQ(TextAt(5, 11, 70), "\xDA" + std::string(68, '\xC4') + "\xBF");
        EXPECT_EQ(TextAt(5, 12, 70), "\xB3" + std::string(68, ' ') + "\xB3");
        EXPECT_EQ(TextAt(5, 13, 70), "\xC0" + std::string(68, '\xC4') + "\xD9");
        // Frame and blanked inside are all attribute 8, whatever CurrentAttr holds.
        for (int col = 5; col <= 74; ++col)
          for (int row = 11; row <= 13; ++row) ASSERT_EQ(AttrAt(col, row), 8);
        // The cells just left of, right of and below the box keep their '#'.
        EXPECT_EQ(CharAt(4, 12), '#');
        EXPECT_EQ(CharAt(75, 12), '#');
        EXPECT_EQ(CharAt(5, 14), '#');
        // The caller's attribute comes back, and the cursor is left at column 1, row 1.
        EXPECT_EQ(CurrentAttr, 0x1E);
        EXPECT_EQ(ReadCursorColumn(), 1);
        EXPECT_EQ(ReadCursorRow(), 1);

        // Nine cells inside and a two-character title leave seven dashes, three before and four
        // after, so the title starts at column 14; two inner rows put the bottom edge at row 5.
        DrawPopupBox(10, 2, 2, 9, "ab");  // title in light grey, centred
        EXPECT_EQ(TextAt(10, 2, 11), "\xDA\xC4\xC4\xC4" "ab\xC4\xC4\xC4\xC4\xBF");
        // The title is light grey while the dashes beside it stay dark grey.
        EXPECT_EQ(AttrAt(14, 2), 7);
        EXPECT_EQ(AttrAt(16, 2), 8);
        EXPECT_EQ(TextAt(10, 5, 11), "\xC0" + std::string(9, '\xC4') + "\xD9");
      },
      p);
}

TEST(RunChooser, MovesWrapsAndReturnsTheItemWithTheKeysOffset) {
  static const std::string_view items[] = {" one ", " two ", " three "};
  struct Case {
    std::vector<ScriptedInput> keys;
    int result;
  };
  // Enter alone returns 2, so the chooser starts on the item in its fourth argument; Esc adds 20
  // and Space 50 to the item number, so Down, Down, Space goes 2, 3, wraps to 1 and returns 51,
  // while Left, Right, 'x' and F1 change nothing.
  const Case cases[] = {
      {{Key(PcKey::Enter)}, 2},
      {{Key(PcKey::Down), Key(PcKey::Enter)}, 3},
      {{Key(PcKey::Down), Key(PcKey::Down), Char(' ')}, 51},
      {{Key(PcKey::Up), Key(PcKey::Up), Key(PcKey::Esc)}, 23},  // 1 wraps to 3
      {{Key(PcKey::Home), Key(PcKey::Enter)}, 1},
      {{Key(PcKey::End), Char(' ')}, 53},
      {{Key(PcKey::Left), Key(PcKey::Right), Char('x'), Key(PcKey::F1), Key(PcKey::Esc)}, 22},
  };
  for (const Case& c : cases) {
    HeadlessPresenter p;
    p.script = Spaced(c.keys);
    RunHeadless(
        [&] {
          // RunChooser must give the caller's attribute back.
          CurrentAttr = 0x4E;
          int result = RunChooser(3, 30, 5, 2, items);
          EXPECT_EQ(result, c.result);
          EXPECT_EQ(CurrentAttr, 0x4E);
          // Items are drawn one per row from row 5 at column 30.
          EXPECT_EQ(TextAt(30, 5, 5), " one ");
          EXPECT_EQ(TextAt(30, 7, 7), " three ");
          // The offsets are multiples of ten, so the last digit of the result is the item.
          int current = result % 10;  // the highlight stays on the item
          for (int i = 1; i <= 3; ++i)
            for (int k = 0; k < int(items[i - 1].size()); ++k)
              ASSERT_EQ(AttrAt(30 + k, 4 + i), i == current ? 0x3A : 0x0A) << result << " item " << i;
          // Column 35 is just past the five cells of " one ", so the highlight bar is not padded
          // to the widest item.
          EXPECT_EQ(AttrAt(30 + 5, 5), 7);  // only the item's own length
        },
        p);
  }
}

TEST(WaitAnyKey, WaitsForAKeyAndDiscardsAllWaiting) {
  HeadlessPresenter p;
  // F1 and 'a' arrive together at 5 ms and 'b' only at 9 ms.
  p.script = {Key(PcKey::F1), Char('a'), Char('b')};
  p.script[0].atNs = 5'000'000;
  p.script[1].atNs = 5'000'000;
  p.script[2].atNs = 9'000'000;
  RunHeadless(
      [&] {
        // WaitAnyKey returns as soon as the first keys arrive and empties the queue, so 'a' is
        // gone and the next key read is 'b'.
        WaitAnyKey();
        EXPECT_EQ(p.NowNs(), 5'000'000u);
        EXPECT_FALSE(KeyWaiting());
        EXPECT_EQ(ReadKeyCode(), 'b');
      },
      p);
}

// ---- Sub-menus -----------------------------------------------------------

TEST(SubMenu, ResultAndCategoriesFollowTheTicks) {
  struct Case {
    const char* name;
    int entry;
    std::vector<ScriptedInput> keys;
    bool go;
    std::vector<int> ticked;
  };
  // Artist's first and third items set categories 1 and 3, Programmer's three items set 4 to 6 and
  // Telecommunications' two set 7 and 8. The result is true only for Enter with something ticked;
  // Esc returns false but leaves its ticks in CategorySet.
  const Case cases[] = {
      {"Ansi", 1, {Char(' '), Key(PcKey::Enter)}, true, {1}},
      {"Ansi and VGA", 1,
       {Char(' '), Key(PcKey::Down), Key(PcKey::Down), Char(' '), Key(PcKey::Enter)}, true, {1, 3}},
      {"nothing ticked", 1, {Key(PcKey::Enter)}, false, {}},
      {"ticked and unticked", 1, {Char(' '), Char(' '), Key(PcKey::Enter)}, false, {}},
      {"ASCII Artist cannot be ticked", 1,
       {Key(PcKey::End), Char(' '), Char('x'), Key(PcKey::Enter)}, false, {}},
      {"Esc", 1, {Char(' '), Key(PcKey::Esc)}, false, {1}},
      {"BBS mods", 2, {Key(PcKey::End), Char(' '), Key(PcKey::Enter)}, true, {6}},
      {"loaders and apps", 2,
       {Key(PcKey::Down), Char(' '), Key(PcKey::Home), Char(' '), Key(PcKey::Enter)}, true, {4, 5}},
      {"telecom", 3, {Key(PcKey::Down), Char(' '), Key(PcKey::Enter)}, true, {8}},
      {"courier, Esc", 3, {Char(' '), Key(PcKey::Esc)}, false, {7}},
  };
  for (const Case& c : cases) {
    HeadlessPresenter p;
    p.script = Spaced(c.keys);
    RunHeadless(
        [&] {
          // CategorySet is read after the run, so the globals are reset first to keep one case's
          // ticks out of the next.
          ResetEnlistGlobals();
          // The menu image and its highlight go in first, so the snapshot holds exactly what the
          // pop-up must restore.
          std::memcpy(VideoPages(), ImageCells(ScreenImages[MenuScreen]), PageBytes);
          HighlightEntry(c.entry);
          Page before = PageNow();
          EXPECT_EQ(RunSubMenu(c.entry), c.go) << c.name;
          std::vector<int> ticked;
          for (int k = 1; k <= 9; ++k)
            if (CategorySet[k]) ticked.push_back(k);
          EXPECT_EQ(ticked, c.ticked) << c.name;
          EXPECT_TRUE(PageNow() == before) << c.name << ": the pop-up is closed";
          // Every scripted key, including the one that dismisses the ASCII notice, is consumed.
          EXPECT_FALSE(KeyWaiting()) << c.name;
        },
        p);
  }
}

// A run of the whole program, waiting in the menu.
struct MenuRun {
  // The constructor starts the program with an optional machine setup and runs it until the menu
  // waits for a key; Press types keys one by one and runs until the program waits again.
  HeadlessRun run;
  explicit MenuRun(std::function<void(Machine&)> setup = {}) : run(EnlistMain, std::move(setup)) {
    EXPECT_TRUE(run.RunUntilWaiting());
  }
  void Press(const std::vector<ScriptedInput>& keys) {
    for (const ScriptedInput& key : keys) run.Type(key);
    // A failed assertion here ends only Press, not the calling test.
    ASSERT_TRUE(run.RunUntilWaiting());
  }
};

struct Entry {
  int column, width;
};
// Each entry's first column, 1-based, and its width on row 20; entry 1 spans columns 10 to 19.
constexpr Entry Entries[] = {{10, 10}, {21, 14}, {36, 22}, {59, 12}};

// The highlighted entry (1-4) when exactly one entry is highlighted and the
// others are plain, else 0.
int Highlighted() {
  // found holds the 1-based number of the one highlighted entry seen so far.
  int found = 0;
  for (int e = 0; e < 4; ++e) {
    uint8_t first = AttrAt(Entries[e].column, 20);
    for (int k = 0; k < Entries[e].width; ++k)
      if (AttrAt(Entries[e].column + k, 20) != first) return 0;
    if (first == 0x3A) {
      // A second highlighted entry gives 0, as does any attribute other than 0x3A or 0x0A.
      if (found) return 0;
      found = e + 1;
    } else if (first != 0x0A) {
      return 0;
    }
  }
  return found;
}

TEST(Menu, ArrowsHomeAndEndMoveTheHighlightAndOtherKeysAreIgnored) {
  struct Case {
    std::vector<ScriptedInput> keys;
    int entry;
  };
  // Right and Down move on, Left and Up move back, both wrap between 1 and 4, and Home and End
  // jump to the ends; in the last case only the two Rights count, ending on 3.
  const Case cases[] = {
      {{}, 1},
      {{Key(PcKey::Right)}, 2},
      {{Key(PcKey::Down), Key(PcKey::Down)}, 3},
      {{Key(PcKey::Right), Key(PcKey::Right), Key(PcKey::Right), Key(PcKey::Right)}, 1},
      {{Key(PcKey::Left)}, 4},
      {{Key(PcKey::Up), Key(PcKey::Up)}, 3},
      {{Key(PcKey::Home)}, 1},
      {{Key(PcKey::End)}, 4},
      {{Key(PcKey::End), Key(PcKey::End)}, 4},
      {{Key(PcKey::End), Key(PcKey::Home)}, 1},
      {{Key(PcKey::Right), Char('a'), Key(PcKey::F1), Key(PcKey::Tab), Key(PcKey::PgDn),
        Key(PcKey::Del), Key(PcKey::Backspace), Char('1'), Key(PcKey::Right)},
       3},
  };
  const uint8_t* menu = ImageCells(ScreenImages[MenuScreen]);
  for (const Case& c : cases) {
    MenuRun m;
    m.Press(c.keys);
    EXPECT_EQ(Highlighted(), c.entry);
    // The entries' text stays put; only colours move.
    EXPECT_EQ(TextAt(12, 20, 6), "Artist");
    for (int i = 0; i < PageBytes; ++i) {
      // Only attribute bytes on row 20 (index 19) may differ from the menu image; every character
      // and every other row must match.
      if (i / 160 != 19 || i % 2 == 0) {
        ASSERT_EQ(TheMachine.video[i], menu[i]) << i;
      }
    }
  }
}

// A sub-menu's expected look: the keys that reach its entry, the key that opens it, its inner row
// count, its item labels and the column where each item's dotted leader starts.
struct SubMenuLook {
  const char* name;
  std::vector<ScriptedInput> moves;
  ScriptedInput choose;
  int innerRows;
  std::vector<std::string> items;
  int templateColumn;
};
// Inner rows are the help line, a separator and one per item, so Artist's four items give 6.
// Artist's 17-cell labels fill columns 24 to 40 and its dots start at 42. Telecommunications opens
// with Space.
const SubMenuLook SubMenuLooks[] = {
    {"Artist", {}, Key(PcKey::Enter), 6,
     {" Ansi Artist     ", " RIPscrip Artist ", " VGA Artist      ", " ASCII Artist    "}, 42},
    {"Programmer", {Key(PcKey::Right)}, Key(PcKey::Enter), 5,
     {" Loaders/Demos     ", " Apps/Utils        ", " BBS Mods (Brinic) "}, 44},
    {"Telecommunications", {Key(PcKey::Down), Key(PcKey::Down)}, Char(' '), 4,
     {" Courier ", " Telecom "}, 34},
};

TEST(Menu, EachSubMenuDrawsItsFrameHelpItemsAndBoxes) {
  for (const SubMenuLook& s : SubMenuLooks) {
    MenuRun m;
    m.Press(s.moves);
    // The snapshot is taken after moving but before opening, so the highlight is part of what must
    // stay outside the frame.
    Page menu = PageNow();
    m.Press({s.choose});
    // The frame's top is row 9, so Artist's bottom edge is 9 + 6 + 1 = 16; columns run 22 to 61.
    int bottom = 9 + s.innerRows + 1;
    EXPECT_EQ(CharAt(22, 9), 0xDA) << s.name;
    EXPECT_EQ(CharAt(61, 9), 0xBF) << s.name;
    EXPECT_EQ(CharAt(22, bottom), 0xC0) << s.name;
    EXPECT_EQ(CharAt(61, bottom), 0xD9) << s.name;
    EXPECT_EQ(TextAt(23, 10, 38), " [\x18\x19], [Space] selects, [CR] applies. ") << s.name;
    // One attribute per help cell, dark grey except the key names in light grey; positions are
    // 1-based, so 3 and 4 are the arrows, 9 to 13 "Space" and 26 and 27 "CR".
    std::string keyNames(38, 8);
    for (int k : {3, 4, 9, 10, 11, 12, 13, 26, 27}) keyNames[k - 1] = 7;
    for (int k = 0; k < 38; ++k) EXPECT_EQ(AttrAt(23 + k, 10), keyNames[k]) << s.name << " help " << k;
    EXPECT_EQ(TextAt(23, 11, 38), std::string(38, '-')) << s.name;
    EXPECT_EQ(AttrAt(60, 11), 8) << s.name;
    for (size_t i = 0; i < s.items.size(); ++i) {
      // Items start at row 12, below the help line and separator, and only the first is
      // highlighted when the pop-up opens.
      int row = 12 + int(i);
      EXPECT_EQ(TextAt(24, row, int(s.items[i].size())), s.items[i]) << s.name;
      EXPECT_EQ(AttrAt(24, row), i == 0 ? 0x3A : 0x0A) << s.name;
      // Dots run from templateColumn to column 56 and the box "[ ]" fills 57 to 59, brackets dark
      // grey and inside light grey; Artist gets 57 - 42 = 15 dots.
      int dots = 57 - s.templateColumn;
      EXPECT_EQ(TextAt(s.templateColumn, row, dots + 3), std::string(dots, '.') + "[ ]") << s.name;
      EXPECT_EQ(AttrAt(s.templateColumn, row), 8) << s.name;
      EXPECT_EQ(AttrAt(57, row), 8) << s.name;
      EXPECT_EQ(AttrAt(58, row), 7) << s.name;
      EXPECT_EQ(AttrAt(59, row), 8) << s.name;
    }
    // Outside the frame the menu is untouched.
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col)
        if (row < 9 || row > bottom || col < 22 || col > 61) {
          // Rows and columns here are 1-based; each row is 160 bytes of character and attribute
          // pairs.
          int i = (row - 1) * 160 + (col - 1) * 2;
          ASSERT_EQ(TheMachine.video[i], menu[i]) << s.name;
          ASSERT_EQ(TheMachine.video[i + 1], menu[i + 1]) << s.name;
        }
  }
}

TEST(Menu, SpaceTicksAndUnticksAndTheChooserWraps) {
  MenuRun m;
  // Enter opens Artist and Space ticks the highlighted first item, putting a light-grey 'X' in its
  // box at column 58.
  m.Press({Key(PcKey::Enter), Char(' ')});
  EXPECT_EQ(CharAt(58, 12), 'X');
  EXPECT_EQ(AttrAt(58, 12), 7);
  EXPECT_EQ(AttrAt(24, 12), 0x3A);
  // The highlight moves on alone; the earlier tick stays.
  m.Press({Key(PcKey::Down), Char(' ')});
  EXPECT_EQ(CharAt(58, 13), 'X');
  EXPECT_EQ(AttrAt(24, 13), 0x3A);
  EXPECT_EQ(AttrAt(24, 12), 0x0A);
  // Space on a ticked item unticks it and leaves other ticks alone.
  m.Press({Char(' ')});
  EXPECT_EQ(CharAt(58, 13), ' ');
  EXPECT_EQ(CharAt(58, 12), 'X');
  m.Press({Key(PcKey::Up), Key(PcKey::Up)});  // 1 wraps to 4
  EXPECT_EQ(AttrAt(24, 15), 0x3A);
  m.Press({Key(PcKey::Down)});  // 4 wraps to 1
  EXPECT_EQ(AttrAt(24, 12), 0x3A);
  m.Press({Key(PcKey::End)});
  EXPECT_EQ(AttrAt(24, 15), 0x3A);
  Page before = PageNow();
  // Left, Right, letters and other function keys are ignored inside the sub-menu.
  m.Press({Key(PcKey::Left), Key(PcKey::Right), Char('q'), Key(PcKey::F2), Key(PcKey::PgUp)});
  EXPECT_TRUE(PageNow() == before) << "ignored keys change nothing";
}

TEST(Menu, EscAndEnterWithNothingTickedCloseThePopupAndForgetTicks) {
  struct Case {
    const char* name;
    std::vector<ScriptedInput> keys;  // from the Artist sub-menu
  };
  // Every case ends on the untouched menu with Artist highlighted, and reopening Artist shows no
  // ticks even after Esc or a visit to the pages.
  const Case cases[] = {
      {"Esc after a tick", {Char(' '), Key(PcKey::Down), Char(' '), Key(PcKey::Esc)}},
      {"Enter with nothing ticked", {Key(PcKey::Down), Key(PcKey::Enter)}},
      {"Enter with a tick, then Esc in the pages",
       {Key(PcKey::Down), Char(' '), Key(PcKey::Enter), Key(PcKey::Esc)}},
      {"Enter after the notice", {Key(PcKey::End), Char(' ')}},  // then a key, then Enter
  };
  for (const Case& c : cases) {
    MenuRun m;
    Page menu = PageNow();
    m.Press({Key(PcKey::Enter)});
    m.Press(c.keys);
    // In the notice case any key dismisses the notice, then Enter with nothing ticked closes the
    // sub-menu.
    if (TextAt(7, 12, 8) == "The Kelp") {
      m.Press({Char('x')});
      m.Press({Key(PcKey::Enter)});
    }
    EXPECT_TRUE(PageNow() == menu) << c.name;
    EXPECT_EQ(Highlighted(), 1) << c.name;
    m.Press({Key(PcKey::Enter)});
    for (int row = 12; row <= 15; ++row) EXPECT_EQ(CharAt(58, row), ' ') << c.name << " row " << row;
    EXPECT_EQ(AttrAt(24, 12), 0x3A) << c.name << ": the chooser starts on item 1";
    // Esc closes the reopened sub-menu, and Right must then move the highlight.
    m.Press({Key(PcKey::Esc), Key(PcKey::Right)});
    EXPECT_EQ(Highlighted(), 2) << c.name << ": the menu reads keys again";
  }
}

TEST(Menu, MusicianAndEveryChosenEntryComeBackToTheMenuOnTheSameEntry) {
  MenuRun m;
  Page menu = PageNow();
  // Musician opens no sub-menu: Enter goes straight to the pages.
  m.Press({Key(PcKey::End), Key(PcKey::Enter), Key(PcKey::Esc)});  // Esc leaves the pages
  EXPECT_EQ(Highlighted(), 4);
  // Left moves to Telecommunications, Space opens it, and its second item is ticked before Enter
  // goes to the pages.
  m.Press({Key(PcKey::Left), Char(' '), Key(PcKey::Down), Char(' '), Key(PcKey::Enter),
           Key(PcKey::Esc)});
  EXPECT_EQ(Highlighted(), 3);
  // Home brings the highlight back to entry 1, so the page matches the first menu exactly.
  m.Press({Key(PcKey::Home)});
  EXPECT_TRUE(PageNow() == menu);
}

TEST(Menu, AsciiArtistShowsTheInviteOnlyNoticeAndLeavesTheSubMenuAsItWas) {
  MenuRun m;
  Page menu = PageNow();
  m.Press({Key(PcKey::Enter), Char(' '), Key(PcKey::End)});  // Ansi ticked, on ASCII
  Page subMenu = PageNow();
  // Space on ASCII Artist opens the notice in the same box DrawPopupBox(5, 11, 1, 68, ...) draws:
  // columns 5 to 74, rows 11 to 13.
  m.Press({Char(' ')});
  EXPECT_EQ(TextAt(7, 12, 66), "The Kelp Productions (tm) ASCII Division is currently INVITE ONLY.");
  EXPECT_EQ(AttrAt(7, 12), 7);
  EXPECT_EQ(CharAt(5, 11), 0xDA);
  EXPECT_EQ(CharAt(74, 11), 0xBF);
  EXPECT_EQ(CharAt(5, 13), 0xC0);
  EXPECT_EQ(CharAt(74, 13), 0xD9);
  EXPECT_EQ(AttrAt(5, 12), 8);
  m.Press({Key(PcKey::Up)});  // any key, both of its bytes swallowed
  // Dismissing restores the sub-menu with ASCII unticked and Ansi still ticked.
  EXPECT_TRUE(PageNow() == subMenu);
  EXPECT_EQ(CharAt(58, 15), ' ');
  EXPECT_EQ(CharAt(58, 12), 'X');
  m.Press({Key(PcKey::Esc)});  // the chooser still reads keys
  EXPECT_TRUE(PageNow() == menu);
}

// ---- The ending ----------------------------------------------------------

void UsersScreen(Machine& m) {
  // A recognisable screen, attribute and cursor set before the program starts, so the ending can
  // be checked to restore them.
  const std::string lines[] = {"$ ls", "notes.txt  songs", "$ enlist"};
  for (int row = 0; row < 3; ++row)
    for (size_t k = 0; k < lines[row].size(); ++k) m.video[row * 160 + k * 2] = uint8_t(lines[row][k]);
  m.video[1] = 0x1E;
  m.cursor.column = 9;
  m.cursor.row = 3;
  CurrentAttr = 0x1E;
}

TEST(Ending, CreditsWaitForEnterEscOrSpaceThenTheUsersScreenComesBack) {
  const uint8_t* credits = ImageCells(ScreenImages[CreditsScreen]);
  for (ScriptedInput endKey : {Key(PcKey::Enter), Key(PcKey::Esc), Char(' '), Char('d', ShiftAlt)}) {
    Page user{};
    // The page is copied after UsersScreen writes it, so user holds exactly what the program
    // starts over.
    MenuRun m([&](Machine& machine) {
      UsersScreen(machine);
      std::memcpy(user.data(), machine.video.data(), PageBytes);
    });
    // Right then Esc leaves the menu for the credits page.
    m.Press({Key(PcKey::Right), Key(PcKey::Esc)});
    EXPECT_EQ(std::memcmp(TheMachine.video.data(), credits, PageBytes), 0);
    m.Press({Char('a'), Key(PcKey::F1), Key(PcKey::Up)});
    EXPECT_EQ(std::memcmp(TheMachine.video.data(), credits, PageBytes), 0) << "other keys wait on";
    m.run.Type(endKey);
    // After an ending key the program finishes instead of waiting, with exit code 0.
    EXPECT_FALSE(m.run.RunUntilWaiting());
    EXPECT_EQ(m.run.Finish(), 0);
    // The page, the presented frame, the cursor position and shape, and CurrentAttr must all be
    // the user's again.
    EXPECT_TRUE(PageNow() == user);
    TextFrame shown = m.run.Shown();
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < 80; ++col)
        ASSERT_EQ(shown.cells[row][col].character, user[row * 160 + col * 2]);
    EXPECT_EQ(ReadCursorColumn(), 9);
    EXPECT_EQ(ReadCursorRow(), 3);
    EXPECT_EQ(ReadCursorLines(), 0x0D0E);
    EXPECT_EQ(CurrentAttr, 0x1E);
  }
}

}  // namespace
