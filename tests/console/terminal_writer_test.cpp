// The terminal writer: exact bytes for small changes, and what a terminal
// (libvterm) shows after any sequence of frames.
#include "console/terminal/terminal_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/default_font.h"
#include "tests/support/cases.h"
#include "tests/support/headless.h"
#include "tests/support/vterm_oracle.h"

using namespace console;
using testing_support::RunHeadless;
using testing_support::ShowsFrame;
using testing_support::VtermOracle;

namespace {

// The tests that loop over colour modes go through these three, and Name gives each one a label
// for SCOPED_TRACE.
const ColorMode AllModes[] = {ColorMode::TrueColor, ColorMode::Palette256, ColorMode::Ansi16};

// The "?" after the switch is reached only for a value outside the three enumerators; it also
// makes every path return.
const char* Name(ColorMode mode) {
  switch (mode) {
    case ColorMode::TrueColor: return "TrueColor";
    case ColorMode::Palette256: return "Palette256";
    case ColorMode::Ansi16: return "Ansi16";
  }
  return "?";
}

FontRam StandardFont() {
  FontRam font;
  // Copies the 16 lines of every code from DefaultFont into the first 256 glyphs, so glyph rows
  // match the built-in font exactly.
  for (int c = 0; c < 256; ++c) std::memcpy(font.glyphs[c].data(), DefaultFont[c], 16);
  // Tests that edit glyphs later raise this generation each time, so a value of 1 marks the
  // unedited font.
  font.generation = 1;
  return font;
}

// Light grey on black blanks, the standard palette, an underline cursor at
// the top left.
TextFrame BlankFrame() {
  TextFrame f;
  // Attribute 0x07 is colour 7 on colour 0, the light grey on black the comment above names.
  for (auto& row : f.cells) row.fill(TextCell{' ', 0x07});
  f.cursorVisible = true;
  f.cursorTop = 13;
  f.cursorBottom = 14;
  f.blinkEnabled = true;
  // DAC components run 0-63. The expected true-colour bytes show 42 as 170, 21 as 85 and 63 as
  // 255, e.g. colour 7 {42, 42, 42} becomes 38;2;170;170;170.
  f.colors = {{{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
               {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
               {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
               {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}}};
  return f;
}

void Put(TextFrame& f, int row, int column, std::string_view text, uint8_t attribute) {
  // Writes one cell per byte from `column` on, with no bounds check, so callers keep the text
  // inside the row.
  for (char c : text) f.cells[row][column++] = {uint8_t(c), attribute};
}

// A screen like the programs draw: a menu bar, a framed window of text with
// a highlighted line, a status line.
TextFrame TextScreen(int variant) {
  TextFrame f = BlankFrame();
  for (int row = 0; row < ScreenRows; ++row) {
    // Rows 0 and 24 are the menu and status bars in 0x70; every other row starts as blanks in
    // 0x17.
    uint8_t fill = row == 0 || row == 24 ? 0x70 : 0x17;
    for (int column = 0; column < ScreenColumns; ++column) f.cells[row][column] = {' ', fill};
  }
  Put(f, 0, 2, variant ? "Datei  Suchen  Optionen" : "File  Edit  Search  Options", 0x70);
  // Only the first letter of the menu bar gets 0x74, a one-cell colour change inside a run of
  // 0x70.
  f.cells[0][2].attribute = 0x74;
  for (int row = 2; row < 23; ++row) {
    f.cells[row][1] = {0xBA, 0x1F};
    f.cells[row][78] = {0xBA, 0x1F};
    // Adding variant * 100 to the line number makes every text line differ between the two
    // variants, so switching variants rewrites most of the screen.
    std::string line = "Line " + std::to_string(row + variant * 100) +
                       (variant ? ": der schnelle braune Fuchs springt" : ": the quick brown fox jumps over");
    Put(f, row, 3, line, 0x1E);
    Put(f, row, 3 + int(line.size()) + 1, variant ? "(zwei)" : "(one)", 0x1A);
  }
  // Row 10 becomes the highlighted line: its attribute changes across columns 3-76 but its
  // characters stay.
  for (int column = 3; column < 77; ++column) f.cells[10][column].attribute = 0x3F;
  Put(f, 24, 1, variant ? "F1 Hilfe  F10 Menue" : "F1 Help  F10 Menu", 0x70);
  return f;
}

// A frame of random content: runs of random attributes and characters.
TextFrame RandomFrame(std::mt19937& rng) {
  TextFrame f = BlankFrame();
  std::uniform_int_distribution<int> byte(0, 255);
  for (auto& row : f.cells)
    for (int column = 0; column < ScreenColumns;) {
      // Runs are 1 to 12 cells long and share one random attribute, which can have the blink bit
      // set; characters are any byte, control codes included.
      int length = std::uniform_int_distribution<int>(1, 12)(rng);
      uint8_t attribute = uint8_t(byte(rng));
      // The loop also stops at the row's end, so the last run of a row may be cut short.
      for (; length-- > 0 && column < ScreenColumns; ++column)
        row[column] = {uint8_t(byte(rng)), attribute};
    }
  return f;
}

// Junk in every cell, so that a test sees what the writer clears.
void Scribble(VtermOracle& term) {
  // Homes the cursor and writes letters in red on blue into every cell but the last, so any cell
  // the writer fails to redraw shows up as a mismatch.
  std::string junk = "\x1b[H\x1b[31;44m";
  for (int i = 0; i < term.Columns() * term.Rows() - 1; ++i) junk += char('a' + i % 26);
  // The final SGR reset leaves the terminal's pen at its defaults again after the junk.
  term.Feed(junk + "\x1b[m");
}

std::string Escaped(const std::string& s) {
  // Turns ESC into \e and the other C0 controls and DEL into \xNN, so failing byte strings print
  // readably; bytes from 0x80 up pass through as they are.
  std::string r;
  for (unsigned char c : s) {
    if (c == 0x1B)
      r += "\\e";
    else if (c < 0x20 || c == 0x7F) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      r += buffer;
    } else
      r += char(c);
  }
  return r;
}

// ---- Exact bytes -----------------------------------------------------------

struct Step {
  // Mutates the frame before the next Update; `bytes` is exactly what that Update must return.
  std::function<void(TextFrame&)> change;
  std::string bytes;
};

struct BytesCase {
  const char* name;
  ColorMode mode;
  std::vector<Step> steps;  // applied one after another to the blank frame
  // Passed to Resize before the first draw; 80x25 means no centring offset.
  int columns = 80, rows = 25;
};

TEST(TerminalWriterBytes, SmallChangesWriteTheseBytes) {
  // Each expected string ends by putting the terminal cursor back on the frame's cursor (0,0):
  // ESC[H from elsewhere, CR when already on row 1, BS when just past it. Colour parameters appear
  // only where they differ from the previous pen.
  const std::vector<BytesCase> cases = {
      {"unchanged frame", ColorMode::TrueColor, {{[](TextFrame&) {}, ""}}},
      {"one cell, colours unchanged", ColorMode::TrueColor,
       {{[](TextFrame& f) { f.cells[2][5].character = 'A'; }, "\x1b[3;6HA\x1b[H"}}},
      {"one cell in the last column", ColorMode::TrueColor,
       {{[](TextFrame& f) { f.cells[0][79].character = 'Z'; }, "\x1b[80GZ\r"}}},
      {"a short gap is rewritten, a long one jumped", ColorMode::TrueColor,
       {{[](TextFrame& f) {
          // The unchanged blank at column 2 is written inside "ab cd" rather than jumped, while
          // the gap from column 5 to 39 is jumped with ESC[41G.
          Put(f, 4, 0, "ab cd", 0x07);
          // Column 40 is 35 cells past the end of "ab cd", a gap long enough to move over instead
          // of rewrite.
          f.cells[4][40].character = 'e';
        },
         "\x1b[5Hab cd\x1b[41Ge\x1b[H"}}},
      {"a long blank run is erased, in the pen's colours", ColorMode::TrueColor,
       {{[](TextFrame& f) { Put(f, 3, 10, std::string(30, ' '), 0x1E); },
         "\x1b[4;11H\x1b[38;2;255;255;85;48;2;0;0;170m\x1b[30X\x1b[H"},
        {[](TextFrame& f) { Put(f, 3, 10, std::string(30, ' ') + "ab", 0x1F); },
         "\x1b[4;11H\x1b[38;2;255;255;255m\x1b[30X\x1b[41Gab\x1b[H"}}},
      {"a gap in other colours is jumped", ColorMode::TrueColor,
       {{[](TextFrame& f) { f.cells[1][2].attribute = 0x1E; },
         "\x1b[2;3H\x1b[38;2;255;255;85;48;2;0;0;170m \x1b[H"},
        {[](TextFrame& f) { Put(f, 1, 1, "x", 0x07), Put(f, 1, 3, "y", 0x07); },
         "\x1b[2;2H\x1b[38;2;170;170;170;48;2;0;0;0mx\x1b[Cy\x1b[H"}}},
      {"new colours: only the parameters that change", ColorMode::TrueColor,
       {{[](TextFrame& f) { f.cells[0][0] = {'X', 0x1E}; },
         "\x1b[38;2;255;255;85;48;2;0;0;170mX\r"},
        {[](TextFrame& f) { f.cells[0][1] = {'Y', 0x1E}; }, "\x1b[CY\r"},
        {[](TextFrame& f) { f.cells[0][2] = {'Z', 0x12}; }, "\x1b[3G\x1b[38;2;0;170;0mZ\r"},
        {[](TextFrame& f) { f.cells[0][3] = {'W', 0x92}; }, "\x1b[4G\x1b[5mW\r"},
        {[](TextFrame& f) { f.cells[0][4] = {'V', 0x17}; },
         "\x1b[5G\x1b[38;2;170;170;170;25mV\r"}}},
      {"blink off: bit 7 is a bright background", ColorMode::TrueColor,
       {{[](TextFrame& f) { f.cells[0][1] = {'B', 0x9F}; }, "\x1b[C\x1b[38;2;255;255;255;48;2;0;0;170;5mB\r"},
        {[](TextFrame& f) { f.blinkEnabled = false; },
         "\x1b[C\x1b[48;2;85;85;255;25mB\r"}}},
      {"cursor moves, hides, shows, changes shape", ColorMode::TrueColor,
       {{[](TextFrame& f) { f.cursorRow = 9, f.cursorColumn = 19; }, "\x1b[10;20H"},
        {[](TextFrame& f) { f.cursorVisible = false; }, "\x1b[?25l"},
        {[](TextFrame& f) { f.cursorColumn = 30; }, ""},
        {[](TextFrame& f) { f.cursorVisible = true; }, "\x1b[31G\x1b[?25h"},
        {[](TextFrame& f) { f.cursorTop = 0, f.cursorBottom = 15; }, ""},  // the mode's own
        // A shape the program set comes in the colour of the cell's text,
        // as a VGA draws it.
        {[](TextFrame& f) { f.cursorStyled = true; }, "\x1b[1 q\x1b]12;#AAAAAA\x1b\\"},
        {[](TextFrame& f) { f.cursorRow = 10; }, "\x1b[B"},
        {[](TextFrame& f) { f.cells[10][30] = {' ', 0x1E}; },
         "\x1b[38;2;255;255;85;48;2;0;0;170m \b\x1b]12;#FFFF55\x1b\\"},
        {[](TextFrame& f) { f.cursorTop = 13, f.cursorBottom = 14; }, "\x1b[3 q"},
        {[](TextFrame& f) { f.cursorStyled = false; }, "\x1b[0 q"}}},
      {"centred in a larger terminal", ColorMode::TrueColor,
       {{[](TextFrame& f) { f.cells[0][0].character = 'A'; }, "A\b"},
        {[](TextFrame& f) { f.cursorRow = 24, f.cursorColumn = 79; }, "\x1b[27;90H"}},
       100, 30},
      {"ANSI: VGA colour order, bright 90-97 and 100-107", ColorMode::Ansi16,
       {{[](TextFrame& f) { f.blinkEnabled = false; }, ""},
        {[](TextFrame& f) { f.cells[0][0] = {'R', 0x14}; }, "\x1b[31;44mR\r"},
        {[](TextFrame& f) { f.cells[0][1] = {'Y', 0xE6}; }, "\x1b[C\x1b[33;103mY\r"},
        {[](TextFrame& f) { f.cells[0][2] = {'C', 0x0B}; }, "\x1b[3G\x1b[96;40mC\r"}}},
      {"ANSI: palette changes do not show", ColorMode::Ansi16,
       {{[](TextFrame& f) { f.colors[7] = {63, 0, 0}, f.colors[0] = {10, 10, 10}; }, ""}}},
      {"256 colours: cube and grey ramp", ColorMode::Palette256,
       {{[](TextFrame& f) { f.cells[0][0] = {'A', 0x1E}; }, "\x1b[38;5;227;48;5;19mA\r"},
        {[](TextFrame& f) { f.colors[14] = {30, 30, 31}; }, "\x1b[38;5;243mA\r"},
        {[](TextFrame& f) { f.colors[14] = {31, 30, 30}; }, ""}}},
      {"palette: a colour not in use changes nothing", ColorMode::TrueColor,
       {{[](TextFrame& f) { f.colors[5] = {1, 2, 3}; }, ""}}},
  };
  for (const BytesCase& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalWriter writer(c.mode);
    // Resize comes before any Update, so the first draw already uses the case's size and origin.
    writer.Resize(c.columns, c.rows);
    TextFrame frame = BlankFrame();
    FontRam font = StandardFont();
    // The first Update draws the whole blank frame; its output is dropped so each step's bytes are
    // only the difference.
    writer.Update(frame, font);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      c.steps[i].change(frame);
      // Both sides are escaped so a failure shows the control sequences as text.
      EXPECT_EQ(Escaped(writer.Update(frame, font)), Escaped(c.steps[i].bytes)) << "step " << i;
    }
  }
}

// A default xterm (black on white) draws a block cursor whose colour is its
// own background as the cell's background: a white insert block on white
// text showed only as the character vanishing. White and black, the usual
// default backgrounds, go one step off; other colours stay the text's.
TEST(TerminalWriterBytes, ACursorOnWhiteOrBlackTextIsOneStepOffTheirColour) {
  struct Case {
    std::string name;
    uint8_t attribute;
    std::string colour;
  };
  testing_support::ForEachCase(
      std::vector<Case>{{"white on black", 0x0F, "#FEFEFE"},
                        {"black on cyan", 0x30, "#010101"},
                        {"yellow on blue", 0x1E, "#FFFF55"},
                        {"dark grey on black", 0x08, "#555555"}},
      [](const Case& c) {
        for (int bottom : {15, 14}) {  // the insert block, the underline
          TerminalWriter writer(ColorMode::TrueColor);
          TextFrame frame = BlankFrame();
          FontRam font = StandardFont();
          // The cell under the cursor decides the colour: 0x0F is white text, which comes back as
          // #FEFEFE rather than #FFFFFF, and 0x30 black text as #010101.
          frame.cells[3][5] = {'.', c.attribute};
          frame.cursorRow = 3, frame.cursorColumn = 5;
          frame.cursorStyled = true, frame.cursorTop = bottom == 15 ? 8 : 13,
          frame.cursorBottom = bottom;
          // A fresh writer's first Update is a full draw, so the cursor colour is searched for
          // anywhere in it rather than compared exactly.
          const std::string bytes = writer.Update(frame, font);
          EXPECT_NE(bytes.find("\x1b]12;" + c.colour + "\x1b\\"), std::string::npos)
              << Escaped(bytes);
        }
      });
}

TEST(TerminalWriterBytes, SizeTargets) {
  for (ColorMode mode : AllModes) {
    SCOPED_TRACE(Name(mode));
    TerminalWriter writer(mode);
    FontRam font = StandardFont();
    TextFrame frame = TextScreen(0);
    frame.cursorRow = 12, frame.cursorColumn = 40;
    writer.Update(frame, font);
    // Nothing changed since the full draw, so the second Update must return no bytes at all.
    EXPECT_EQ(writer.Update(frame, font).size(), 0u);

    // Typing: the first character may set the colours, the next ones not.
    frame.cells[20][70].character = '!';
    // The output for the first typed character is not measured, since it may have to set the
    // colours.
    writer.Update(frame, font);
    frame.cells[20][71].character = '?';
    // The next cell on the same row, in the same colours, must cost under 40 bytes.
    EXPECT_LT(writer.Update(frame, font).size(), 40u);
    frame.cells[5][60].character = '.';
    EXPECT_LT(writer.Update(frame, font).size(), 40u);

    // Switching to the other variant redraws most cells; even that must stay under 64 KiB.
    size_t full = writer.Update(TextScreen(1), font).size();
    EXPECT_LT(full, 64u * 1024);
  }
}

TEST(TerminalWriterBytes, SynchronizedOutputWrapsOnlyLargeUpdates) {
  TerminalWriter writer(ColorMode::TrueColor);
  FontRam font = StandardFont();
  TextFrame frame = BlankFrame();
  std::string full = writer.Update(frame, font);
  // rfind with position 0 is a starts-with test: a full draw begins with ESC[?2026h and ends with
  // ESC[?2026l.
  EXPECT_EQ(full.rfind("\x1b[?2026h", 0), 0u);
  EXPECT_TRUE(full.ends_with("\x1b[?2026l"));
  // A full draw resets attributes and sets colour 0 as background before ESC[2J, so the cleared
  // screen is already in the frame's black.
  EXPECT_NE(full.find("\x1b[0;48;2;0;0;0m\x1b[2J"), std::string::npos) << Escaped(full);

  frame.cells[5][5].character = 'x';
  // A one-cell change is small enough to go unwrapped.
  EXPECT_EQ(writer.Update(frame, font).find("2026"), std::string::npos);

  // A full row of 80 changed cells counts as a large update and is wrapped again.
  Put(frame, 20, 0, std::string(80, 'z'), 0x07);
  std::string row = writer.Update(frame, font);
  EXPECT_EQ(row.rfind("\x1b[?2026h", 0), 0u) << Escaped(row);
  EXPECT_TRUE(row.ends_with("\x1b[?2026l"));

  writer.synchronizedOutput = false;
  // With the flag off, even the full redraw Invalidate forces carries no 2026 sequence.
  writer.Invalidate();
  EXPECT_EQ(writer.Update(frame, font).find("2026"), std::string::npos);
}

// ---- Through a terminal ------------------------------------------------------

TEST(TerminalWriterOracle, InvalidateDrawsEverythingInEveryMode) {
  // A fixed seed makes the random frames the same on every run.
  std::mt19937 rng(7);
  FontRam font = StandardFont();
  for (ColorMode mode : AllModes) {
    SCOPED_TRACE(Name(mode));
    // Sizes one column and one row larger give an odd leftover, e.g. 81 columns give origin column
    // (81 - 80) / 2 = 0.
    for (auto [columns, rows] : {std::pair{80, 25}, {81, 26}, {120, 40}}) {
      SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
      VtermOracle term(columns, rows);
      Scribble(term);
      TerminalWriter writer(mode);
      writer.Resize(columns, rows);
      TextFrame frame = RandomFrame(rng);
      // Puts the cursor on the frame's last cell, the corner farthest from the origin.
      frame.cursorRow = 24, frame.cursorColumn = 79;
      term.Feed(writer.Update(frame, font));
      // ShowsFrame is checked at the writer's own origin, so the centring the writer chose is what
      // is compared.
      ASSERT_TRUE(ShowsFrame(term, frame, font, mode, writer.OriginColumn(), writer.OriginRow()));

      // The terminal lost its contents: Invalidate brings them back.
      Scribble(term);
      // The writer cannot see that the terminal was overwritten; only Invalidate makes the next
      // Update draw every cell again.
      writer.Invalidate();
      term.Feed(writer.Update(frame, font));
      EXPECT_TRUE(ShowsFrame(term, frame, font, mode, writer.OriginColumn(), writer.OriginRow()));
    }
  }
}

TEST(TerminalWriterOracle, PartialUpdatesAndPaletteChanges) {
  FontRam font = StandardFont();
  for (ColorMode mode : AllModes) {
    SCOPED_TRACE(Name(mode));
    VtermOracle term(80, 25);
    TerminalWriter writer(mode);
    TextFrame frame = TextScreen(0);
    term.Feed(writer.Update(frame, font));
    ASSERT_TRUE(ShowsFrame(term, frame, font, mode, 0, 0));

    Put(frame, 24, 60, "Ready", 0x74);
    // 0xCE has the blink bit set, with bright yellow on red, inside the highlighted row.
    frame.cells[10][3] = {'*', 0xCE};
    frame.cursorRow = 10, frame.cursorColumn = 4;
    term.Feed(writer.Update(frame, font));
    ASSERT_TRUE(ShowsFrame(term, frame, font, mode, 0, 0));

    // A fade: every colour in use changes.
    for (auto& c : frame.colors) c = {uint8_t(c.red / 2), uint8_t(c.green / 2), uint8_t(c.blue / 2)};
    std::string fade = writer.Update(frame, font);
    term.Feed(fade);
    EXPECT_TRUE(ShowsFrame(term, frame, font, mode, 0, 0));
    if (mode == ColorMode::Ansi16) {
      // Ansi16 output ignores the palette, so the fade must produce no bytes.
      EXPECT_EQ(fade, "");
    }

    TextFrame next = TextScreen(1);
    // The next screen keeps the faded palette, so only cell contents differ from the previous
    // frame.
    next.colors = frame.colors;
    term.Feed(writer.Update(next, font));
    EXPECT_TRUE(ShowsFrame(term, next, font, mode, 0, 0));

    // Only the font changes: a thin left bar redrawn as its inverse, and a
    // code with a stand-in given.
    font.glyphs['L'].fill(0x7F);
    font.glyphs[0xBA].fill(0x18);
    font.standIns[0xBA] = U'┃';
    // The glyph edits go with a new generation; the frame itself is unchanged.
    ++font.generation;
    term.Feed(writer.Update(next, font));
    EXPECT_TRUE(ShowsFrame(term, next, font, mode, 0, 0));
    EXPECT_EQ(term.Cell(2, 1).character, U'┃');
    // Restores the default font so the next colour mode starts from the same glyphs.
    font = StandardFont();
  }
}

TEST(TerminalWriterOracle, ResizeToLargerTerminalCentresTheScreen) {
  FontRam font = StandardFont();
  VtermOracle term(80, 25);
  TerminalWriter writer(ColorMode::TrueColor);
  TextFrame frame = TextScreen(0);
  term.Feed(writer.Update(frame, font));
  ASSERT_TRUE(ShowsFrame(term, frame, font, ColorMode::TrueColor, 0, 0));

  term.Resize(125, 32);
  writer.Resize(125, 32);
  // Centring uses integer halves of the spare space: (125 - 80) / 2 = 22 columns and (32 - 25) / 2
  // = 3 rows.
  EXPECT_EQ(writer.OriginColumn(), 22);
  EXPECT_EQ(writer.OriginRow(), 3);
  frame.cursorRow = 24, frame.cursorColumn = 0;
  term.Feed(writer.Update(frame, font));
  // The frame drawn after the resize must appear at the new origin (22, 3).
  EXPECT_TRUE(ShowsFrame(term, frame, font, ColorMode::TrueColor, 22, 3));
}

TEST(TerminalWriterOracle, CursorShapeFollowsTheCursorLines) {
  struct Case {
    uint8_t top, bottom;
    bool underline;
  };
  // In these cases the terminal cursor is an underline exactly when the top line is 12 or more;
  // 8-15, 6-7 and 0-1 all give no underline.
  const Case cases[] = {{13, 14, true}, {14, 15, true}, {12, 15, true}, {0, 15, false},
                        {8, 15, false}, {6, 7, false},  {0, 1, false}};
  FontRam font = StandardFont();
  VtermOracle term(80, 25);
  TerminalWriter writer(ColorMode::TrueColor);
  TextFrame frame = BlankFrame();
  frame.cursorStyled = true;
  for (const Case& c : cases) {
    frame.cursorTop = c.top, frame.cursorBottom = c.bottom;
    term.Feed(writer.Update(frame, font));
    EXPECT_EQ(term.CursorUnderline(), c.underline) << int(c.top) << "-" << int(c.bottom);
    // A shape the program set is shown blinking, whatever its lines.
    EXPECT_TRUE(term.CursorBlinks());
    EXPECT_TRUE(term.CursorVisible());
  }
}

// The editor's two cursors, set for an 8-line cell, through the BIOS scaling
// and the writer: overtype an underline, insert a block. A program that
// keeps the mode's cursor leaves the terminal's own style alone.
TEST(TerminalWriterOracle, OvertypeAndInsertCursorsDiffer) {
  FontRam font = StandardFont();
  VtermOracle term(80, 25);
  // DECSCUSR 6 is a steady bar; it must survive until the program sets a shape of its own.
  term.Feed("\x1b[6 q");  // the user's steady bar
  TerminalWriter writer(ColorMode::TrueColor);
  RunHeadless([&] {
    term.Feed(writer.Update(TextFrameOf(TheMachine), font));
    // The first frame carries only the mode's own cursor, so no style is sent and the user's bar
    // (shape 3) stays.
    EXPECT_FALSE(writer.CursorStyleSent());
    EXPECT_EQ(term.CursorShape(), 3);  // a bar: libvterm's VTERM_PROP_CURSORSHAPE_BAR_LEFT
    SetCursorLines(6, 7);
    term.Feed(writer.Update(TextFrameOf(TheMachine), font));
    EXPECT_TRUE(term.CursorUnderline());
    SetCursorLines(3, 7);
    term.Feed(writer.Update(TextFrameOf(TheMachine), font));
    EXPECT_EQ(term.CursorShape(), 1);  // a block
    // A start value with bit 5 set (0x20) hides the cursor instead of choosing lines.
    SetCursorLines(0x20, 0);
    term.Feed(writer.Update(TextFrameOf(TheMachine), font));
    EXPECT_FALSE(term.CursorVisible());
  });
}

// A program whose normal cursor is the mode's own (lines 13-14 of the
// 16-line cell) and whose insert cursor is the lower half: in a terminal
// whose own style is a block the two must still differ, so a shape the
// program set is shown as what it is. Hiding alone chooses no shape.
TEST(TerminalWriterOracle, ModesOwnCursorSetByTheProgramIsAnUnderline) {
  FontRam font = StandardFont();
  VtermOracle term(80, 25);
  // DECSCUSR 2 is a steady block, so an unstyled cursor would look like the insert block.
  term.Feed("\x1b[2 q");  // the user's steady block
  TerminalWriter writer(ColorMode::TrueColor);
  RunHeadless([&] {
    // Hiding first makes the following SetCursorLines(13, 14) a shape the program set, so it is
    // shown as an underline even though these are the mode's own lines.
    SetCursorLines(0x20, 0);
    SetCursorLines(13, 14);
    term.Feed(writer.Update(TextFrameOf(TheMachine), font));
    EXPECT_TRUE(term.CursorUnderline());
    SetCursorLines(8, 15);
    term.Feed(writer.Update(TextFrameOf(TheMachine), font));
    EXPECT_EQ(term.CursorShape(), 1);  // a block
    SetCursorLines(13, 14);
    term.Feed(writer.Update(TextFrameOf(TheMachine), font));
    EXPECT_TRUE(term.CursorUnderline());
    // RunOnTerminal in the terminal modes test copies CursorStyleSent into cursorStyleChanged
    // before RestoreSequence, which is how the user's style comes back.
    EXPECT_TRUE(writer.CursorStyleSent());  // the user's style comes back at the end
  });
  VtermOracle quiet(80, 25);
  quiet.Feed("\x1b[2 q");
  TerminalWriter untouched(ColorMode::TrueColor);
  RunHeadless([&] {
    // Hiding and then SetTextMode brings back the mode's cursor without the program choosing
    // lines, so no style is sent and the steady block stays.
    SetCursorLines(0x20, 0);  // hidden, then shown again by a mode set
    SetTextMode();
    quiet.Feed(untouched.Update(TextFrameOf(TheMachine), font));
    EXPECT_FALSE(untouched.CursorStyleSent());
    EXPECT_EQ(quiet.CursorShape(), 1);
    EXPECT_FALSE(quiet.CursorBlinks());
  });
}

// A terminal of exactly 24 rows shows rows 1-24, or 2-25 while the cursor
// is on row 25; a click maps to the row shown.
TEST(TerminalWriterOracle, TwentyFourRowsShowTheRowsAroundTheCursor) {
  FontRam font = StandardFont();
  TextFrame frame = TextScreen(0);
  frame.cursorRow = 3;
  for (int columns : {80, 100}) {
    SCOPED_TRACE(columns);
    VtermOracle term(columns, 24);
    TerminalWriter writer(ColorMode::TrueColor);
    writer.Resize(columns, 24);
    EXPECT_FALSE(writer.TooSmall());
    term.Feed(writer.Update(frame, font));
    // The 80 screen columns are centred as in the larger terminals: 100 columns give left = 10.
    int left = (columns - 80) / 2;
    EXPECT_EQ(writer.OriginRow(), 0);
    EXPECT_TRUE(ShowsFrame(term, frame, font, ColorMode::TrueColor, left, 0));
    // Row index 24 is the 25th row, which does not fit in 24 terminal rows, so the origin moves to
    // -1 and rows 2-25 show.
    frame.cursorRow = 24;
    term.Feed(writer.Update(frame, font));
    EXPECT_EQ(writer.OriginRow(), -1);
    EXPECT_TRUE(ShowsFrame(term, frame, font, ColorMode::TrueColor, left, -1));
    // With the origin at -1 the bottom screen row still gets drawn when it changes.
    frame.cells[24][5].character = 'Q';  // the bottom row keeps up
    term.Feed(writer.Update(frame, font));
    EXPECT_TRUE(ShowsFrame(term, frame, font, ColorMode::TrueColor, left, -1));
    // Hiding the cursor removes the reason to show row 25, so the origin goes back to 0.
    frame.cursorVisible = false;
    term.Feed(writer.Update(frame, font));
    EXPECT_EQ(writer.OriginRow(), 0);
    EXPECT_TRUE(ShowsFrame(term, frame, font, ColorMode::TrueColor, left, 0));
    // The frame is shared by both widths, so it is put back to the state the loop began with.
    frame.cursorVisible = true, frame.cursorRow = 3;
  }
  // 80x24 is the smallest size: one column or one row fewer makes the writer too small.
  TerminalWriter small(ColorMode::TrueColor);
  small.Resize(79, 24);
  EXPECT_TRUE(small.TooSmall());
  small.Resize(80, 23);
  EXPECT_TRUE(small.TooSmall());
}

// Any byte of the frame, and any character a font's stand-ins name, ends up
// as a character: only the writer's own sequences reach the terminal.
std::string ForeignControls(const std::string& out) {
  // Formats the failing offset and the next 12 bytes, escaped, for the returned message.
  auto at = [&](size_t i) { return "at byte " + std::to_string(i) + ": " + Escaped(out.substr(i, 12)); };
  // Returns an empty string when every byte is accepted, otherwise a description of the first
  // foreign one.
  for (size_t i = 0; i < out.size();) {
    unsigned char c = out[i];
    if (c == 0x1B) {
      size_t j = i + 1;
      // Only CSI is accepted after ESC, so any other escape, OSC included, is reported.
      if (j >= out.size() || out[j] != '[') return "ESC not starting a CSI " + at(i);
      bool privateMode = ++j < out.size() && out[j] == '?';
      if (privateMode) ++j;
      while (j < out.size() && (std::isdigit(static_cast<unsigned char>(out[j])) || out[j] == ';')) ++j;
      bool space = j < out.size() && out[j] == ' ';
      if (space) ++j;
      if (j >= out.size()) return "unfinished CSI " + at(i);
      char final = out[j];
      // Accepted finals: 'q' after a space (cursor style), h or l after '?' (private modes), and
      // the plain CSI finals m, H, J, A, B, C, D, G, d and X.
      bool known = space ? final == 'q'
                         : privateMode ? (final == 'h' || final == 'l')
                                       : std::string_view("mHJABCDGdX").find(final) != std::string_view::npos;
      if (!known) return "unexpected CSI " + at(i);
      i = j + 1;
    } else if (c == '\r' || c == '\b') {
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      return "raw control " + at(i);
    } else if (c < 0x80) {
      ++i;
    } else {
      // The lead byte gives the sequence length; a continuation byte (0x80-0xBF) in lead position
      // gives 0 and is reported.
      int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
      if (length == 0 || i + length > out.size()) return "bad UTF-8 " + at(i);
      // Keeps the lead byte's payload bits. For "é" (C3 A9): 0xC3 & 0x1F = 0x03, then 0x03 << 6 |
      // 0x29 = 0xE9.
      char32_t code = c & (0x7F >> length);
      for (int k = 1; k < length; ++k) code = code << 6 | (out[i + k] & 0x3F);
      // A C1 control encoded as UTF-8 (U+0080-U+009F) would still act as a control, so it is
      // reported.
      if (code >= 0x80 && code < 0xA0) return "C1 control " + at(i);
      i += length;
    }
  }
  return {};
}

TEST(TerminalWriterOracle, ControlBytesNeverReachTheTerminalRaw) {
  FontRam font = StandardFont();
  // Stand-ins a program may give for redefined glyphs that are controls
  // themselves.
  for (int code = 0x80; code <= 0x83; ++code) font.glyphs[code].fill(0x55);
  font.standIns[0x80] = U'\x1b';
  font.standIns[0x81] = U'\x9b';
  font.standIns[0x82] = U'\a';
  font.standIns[0x83] = U'\n';
  ++font.generation;
  for (ColorMode mode : AllModes) {
    SCOPED_TRACE(Name(mode));
    TextFrame frame = BlankFrame();
    for (int column = 0; column < ScreenColumns; ++column) {
      // Row 0 is all ESC bytes, row 1 cycles through codes 0-31, and row 2 alternates DEL with
      // 0x80-0x83 (column 0 gets 0x80, column 2 gets 0x81).
      frame.cells[0][column] = {0x1B, 0x07};
      frame.cells[1][column] = {uint8_t(column % 32), 0x1E};
      frame.cells[2][column] = {uint8_t(column % 2 ? 0x7F : 0x80 + column / 2 % 4), 0x4F};
    }
    // ESC in the very last cell, in another attribute, covers the corner where the writer's output
    // ends.
    frame.cells[24][79] = {0x1B, 0x70};
    VtermOracle term(80, 25);
    TerminalWriter writer(mode);
    std::string out = writer.Update(frame, font);
    // The raw output is checked before libvterm sees it, since the terminal's screen alone would
    // not show a control that was swallowed.
    EXPECT_EQ(ForeignControls(out), "");
    term.Feed(out);
    EXPECT_TRUE(ShowsFrame(term, frame, font, mode, 0, 0));
    // Code 0x1B shows as its code page 437 picture, not as an escape.
    EXPECT_EQ(term.Cell(0, 0).character, U'←');
    // Column 13 holds code 13, which must appear as ♪ rather than act as a carriage return.
    EXPECT_EQ(term.Cell(1, 13).character, U'♪');
    EXPECT_EQ(term.Cell(2, 0).character, U'Ç');  // its stand-in was ESC
    EXPECT_EQ(term.Cell(2, 1).character, U'⌂');
  }
}

TEST(TerminalWriterOracle, SmallTerminalShowsANoticeUntilResized) {
  FontRam font = StandardFont();
  TextFrame frame = TextScreen(0);
  VtermOracle term(60, 20);
  TerminalWriter writer(ColorMode::TrueColor);
  writer.Resize(60, 20);
  term.Feed(writer.Update(frame, font));
  // While the notice is up the cursor is hidden.
  EXPECT_FALSE(term.CursorVisible());
  // Row 9 is the middle of 20 rows, where the single notice line goes.
  std::string middle = term.RowText(9);
  std::string notice = "Please make the terminal at least 80x24 (now 60x20)";
  size_t at = middle.find(notice);
  ASSERT_NE(at, std::string::npos) << middle;
  // The notice is 51 characters, so it starts at (60 - 51) / 2 = 4.
  EXPECT_EQ(at, (60 - notice.size()) / 2);
  for (int row = 0; row < 20; ++row) {
    if (row != 9) {
      EXPECT_EQ(term.RowText(row), std::string(60, ' ')) << row;
    }
  }
  frame.cells[0][0].character = 'Q';
  // While too small, frame changes write nothing, so the notice stays as drawn.
  EXPECT_EQ(writer.Update(frame, font), "");

  // Narrower than the notice: it wraps, each line centred.
  term.Resize(24, 6);
  writer.Resize(24, 6);
  term.Feed(writer.Update(frame, font));
  std::string all;
  for (int row = 0; row < 6; ++row) {
    std::string text = term.RowText(row);
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    size_t last = text.find_last_not_of(' ');
    // Each wrapped line is centred to within one column: its left margin is `first` and its right
    // margin 23 - `last`.
    EXPECT_LE(std::abs(int(first) - int(23 - last)), 1) << text;
    all += text.substr(first, last - first + 1) + " ";
  }
  // Joining the wrapped lines with spaces must give back the whole notice, now naming 24x6.
  EXPECT_EQ(all, "Please make the terminal at least 80x24 (now 24x6) ");

  term.Resize(80, 25);
  writer.Resize(80, 25);
  // Growing back to 80x25 must draw the full frame without an Invalidate call.
  term.Feed(writer.Update(frame, font));
  EXPECT_TRUE(ShowsFrame(term, frame, font, ColorMode::TrueColor, 0, 0));
}

// Many frames of random changes, each checked through the terminal.
TEST(TerminalWriterOracle, RandomFramesStayInStep) {
  // 80x25 appears twice, so a random resize lands on the exact screen size one time in three.
  const std::pair<int, int> sizes[] = {{80, 25}, {80, 25}, {81, 25}, {100, 31}, {80, 40}, {133, 26}};
  for (ColorMode mode : AllModes) {
    SCOPED_TRACE(Name(mode));
    // Each mode gets its own fixed seed, so every mode runs a different but repeatable sequence.
    std::mt19937 rng(2024 + int(mode));
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    FontRam font = StandardFont();
    TextFrame frame = TextScreen(0);
    VtermOracle term(80, 25);
    TerminalWriter writer(mode);
    for (int step = 0; step < 300; ++step) {
      SCOPED_TRACE("frame " + std::to_string(step));
      // About 10% of steps make 2000 random changes, about 45% make 0-3, and the rest 0-59.
      int changes = chance(10) ? 2000 : chance(50) ? pick(4) : pick(60);
      for (int i = 0; i < changes; ++i) {
        TextCell& cell = frame.cells[pick(ScreenRows)][pick(ScreenColumns)];
        if (chance(70)) cell.character = uint8_t(pick(256));
        if (chance(40)) cell.attribute = uint8_t(pick(256));
      }
      if (chance(25)) {  // a run in one attribute: a highlight bar, or a cleared line
        int row = pick(ScreenRows), column = pick(ScreenColumns);
        uint8_t attribute = uint8_t(pick(256));
        bool clear = chance(50);
        // The run covers up to 40 cells and is clipped at column 80.
        for (int c = column; c < std::min(ScreenColumns, column + 40); ++c) {
          frame.cells[row][c].attribute = attribute;
          if (clear) frame.cells[row][c].character = ' ';
        }
      }
      if (chance(15)) {
        DacColor& c = frame.colors[pick(16)];
        // Either a new random colour, or red raised by one DAC step (capped at 63), a change small
        // enough that the 256-colour mode may map it to the same index.
        if (chance(50))
          c = {uint8_t(pick(64)), uint8_t(pick(64)), uint8_t(pick(64))};
        else
          c.red = uint8_t(std::min(63, c.red + 1));
      }
      if (chance(5)) frame.blinkEnabled = !frame.blinkEnabled;
      if (chance(30)) frame.cursorRow = pick(ScreenRows), frame.cursorColumn = pick(ScreenColumns);
      if (chance(10)) frame.cursorVisible = !frame.cursorVisible;
      // Top and bottom are picked independently, so the top line may lie below the bottom one.
      if (chance(5)) frame.cursorTop = uint8_t(pick(16)), frame.cursorBottom = uint8_t(pick(16));
      if (chance(4)) {  // a program redefines a glyph
        int code = pick(256);
        int kind = pick(3);
        if (kind == 0) {
          int other = pick(256);
          for (int line = 0; line < 16; ++line) font.glyphs[code][line] = uint8_t(~DefaultFont[other][line]);
        } else if (kind == 1) {
          // 0xFF >> (1 + pick(7)) gives 0x7F down to 0x01, a bar with the left pixel always clear.
          font.glyphs[code].fill(uint8_t(0xFF >> (1 + pick(7))));  // shown inverted
        } else {
          font.glyphs[code].fill(0x3C);
          font.standIns[code] = char32_t(0x2500 + pick(0x80));
        }
        ++font.generation;
      }
      if (chance(3)) {
        auto [columns, rows] = sizes[pick(6)];
        term.Resize(columns, rows);
        writer.Resize(columns, rows);
        // A resize moves the origin, so the writer is also invalidated to redraw every cell at the
        // new place.
        writer.Invalidate();
      }
      if (chance(2)) {  // the terminal lost what it showed
        Scribble(term);
        writer.Invalidate();
      }
      std::string out = writer.Update(frame, font);
      // ASSERT ends the mode at its first failure, since every later frame builds on the terminal
      // state this one left.
      ASSERT_EQ(ForeignControls(out), "");
      term.Feed(out);
      ASSERT_TRUE(ShowsFrame(term, frame, font, mode, writer.OriginColumn(), writer.OriginRow()));
      // A repeated Update with nothing changed must be empty, which shows the writer's record of
      // the terminal matches what it sent.
      ASSERT_EQ(writer.Update(frame, font), "");
    }
  }
}

}  // namespace

// With two character maps, attribute bit 3 picks the map whose glyph the
// stand-in is worked out from.
TEST(TerminalWriterOracle, EachCellShowsTheStandInOfItsCharacterMap) {
  FontRam font = StandardFont();
  // GlyphsPerMap offsets into the second character map; only map 1's 'A' becomes a full block.
  font.glyphs[FontRam::GlyphsPerMap + 'A'].fill(0xFF);  // map 1's 'A': a full block
  // Every other code of map 1 copies map 0, so the two maps differ only in 'A'.
  for (int code = 0; code < 256; ++code)
    if (code != 'A') font.glyphs[size_t(FontRam::GlyphsPerMap + code)] = font.glyphs[size_t(code)];
  TextFrame frame = BlankFrame();
  // 0x0F has attribute bit 3 set and 0x07 has it clear, so the two cells can draw from different
  // maps.
  frame.cells[0][0] = {'A', 0x0F};  // bit 3 set
  frame.cells[0][1] = {'A', 0x07};
  VtermOracle term(80, 25);
  TerminalWriter writer(ColorMode::TrueColor);
  // 0x04 makes bit-3 cells draw from map 1, as in the pixel presenter's map test; 0x00 leaves one
  // map for every cell.
  for (uint8_t select : {0x04, 0x00}) {
    SCOPED_TRACE(int(select));
    frame.characterMapSelect = select;
    term.Feed(writer.Update(frame, font));
    EXPECT_TRUE(ShowsFrame(term, frame, font, ColorMode::TrueColor, 0, 0));
    EXPECT_EQ(term.Cell(0, 0).character, select ? U'█' : U'A');
    EXPECT_EQ(term.Cell(0, 1).character, U'A');
  }
}
