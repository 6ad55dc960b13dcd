// The screen writer on the headless console: text, windows, boxes, scroll
// bars, cursor shapes and the fatal report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formkit/screen_writer.h"
#include "tests/formkit/formkit_test_support.h"

using namespace console;
using formkit::MainScreen;
using formkit_test::AttrAt;
using formkit_test::CharAt;
using formkit_test::RunToolkit;
using formkit_test::TextAt;

namespace {

// Reads the attribute bytes of `length` cells from (column, row) rightward, each in decimal
// followed by one blank, so a whole run compares as one string; two cells of 0x1E read "30 30 ".
std::string Attrs(int column, int row, int length) {
  std::string s;
  for (int i = 0; i < length; ++i) s += std::to_string(AttrAt(column + i, row)) + " ";
  return s;
}

// FillAttr paints columns 1-10 of row 2 with 0x1E (30). WriteAt with attribute 0 changes only the
// characters, and 0x4F (79) colours only the cells it writes.
TEST(WriteAt, AttributeZeroKeepsTheAttributesUnderTheText) {
  RunToolkit([] {
    MainScreen.FillAttr(1, 2, 10, 2, 0x1E);
    MainScreen.WriteAt(3, 2, 0, "abc");
    EXPECT_EQ(TextAt(3, 2, 3), "abc");
    // Starting one column early and running past the text shows that the cells beside it keep 30
    // as well.
    EXPECT_EQ(Attrs(2, 2, 5), "30 30 30 30 30 ");
    MainScreen.WriteAt(3, 2, 0x4F, "xy");
    EXPECT_EQ(TextAt(3, 2, 3), "xyc");
    EXPECT_EQ(Attrs(2, 2, 5), "30 79 79 30 30 ");
    // WritePlain replaces the character, and the cell keeps the 0x4F that the previous WriteAt
    // left there.
    MainScreen.WritePlain(4, 2, "Q");
    EXPECT_EQ(TextAt(3, 2, 2), "xQ");
    EXPECT_EQ(AttrAt(4, 2), 0x4F);
  });
}

// With no window set, text passing column 80 carries on from column 1 of the next row. On row 25
// the overflow has no next row to go to.
TEST(WriteAt, WithoutAWindowTextRunsOnIntoTheNextRow) {
  RunToolkit([] {
    MainScreen.WriteAt(79, 1, 7, "abcd");
    EXPECT_EQ(TextAt(79, 1, 2), "ab");
    EXPECT_EQ(TextAt(1, 2, 2), "cd");
    MainScreen.WriteAt(79, 25, 7, "wxyz");  // past the page: dropped
    // Only the two characters that fit on the last row are checked.
    EXPECT_EQ(TextAt(79, 25, 2), "wx");
  });
}

// Text starts in the last colour argument (7), and each '~' switches between it and the first
// (15). "~Fi~le" gives F and i in 15 and l and e in 7, and "~~" switches twice, so nothing
// changes.
TEST(WriteHighlighted, EachMarkTogglesTheColourAndIsNotShown) {
  struct Case {
    std::string text, shown, attrs;
  };
  const Case cases[] = {
      {"a~b~c", "abc", "7 15 7 "},
      {"plain", "plain", "7 7 7 7 7 "},
      {"~Fi~le", "File", "15 15 7 7 "},
      {"ab~~c", "abc", "7 7 7 "},
  };
  // Each case gets its own toolkit run, so no case reads text left by another.
  for (const Case& c : cases)
    RunToolkit([&] {
      MainScreen.WriteHighlighted(1, 1, 15, 7, c.text);
      int n = int(c.shown.size());
      // One column past the shown text must still be blank, which proves the marks take up no
      // cell.
      EXPECT_EQ(TextAt(1, 1, n + 1), c.shown + " ") << c.text;
      EXPECT_EQ(Attrs(1, 1, n), c.attrs) << c.text;
    });
}

// A centred start is left + (width - length) / 2, with width = right - left + 1. For 1..10 and
// "abcd" that is 1 + (10 - 4) / 2 = 4, and for 2..6 and "ab" it is 2 + 1 = 3. Text longer than the
// span starts at `left`. A right-aligned start is right - length + 1, held at column 1 at the
// least: "end" to 80 starts at 78, and "abcde" to 3 starts at 1.
TEST(WriteCentredAndRight, StartColumns) {
  struct Case {
    bool centred;
    int left, right;
    std::string text;
    int start;
  };
  const Case cases[] = {
      {true, 1, 10, "abcd", 4},        {true, 1, 10, "abcdefghij", 1},
      {true, 5, 8, "toolong", 5},      {true, 2, 6, "ab", 3},
      {false, 0, 3, "abcde", 1},       {false, 0, 80, "end", 78},
      {false, 0, 10, "abcdefghij", 1},
  };
  for (const Case& c : cases)
    RunToolkit([&] {
      if (c.centred)
        MainScreen.WriteCentred(c.left, c.right, 3, 0x1F, c.text);
      else
        MainScreen.WriteRight(c.right, 3, 0x1F, c.text);
      EXPECT_EQ(TextAt(c.start, 3, int(c.text.size())), c.text) << c.text;
      // The column before the start must be blank, so the text began no earlier.
      if (c.start > 1) {
        EXPECT_EQ(CharAt(c.start - 1, 3), ' ') << c.text;
      }
    });
}

// WriteDown puts one character on each row, going down from row 22, so "abcd" fills rows 22-25.
// "ef" falls below row 25 and is not written.
TEST(WriteDown, OneCharacterARowCutAtTheBottom) {
  RunToolkit([] {
    MainScreen.WriteDown(5, 22, 0x2A, "abcdef");
    EXPECT_EQ(std::string({CharAt(5, 22), CharAt(5, 23), CharAt(5, 24), CharAt(5, 25)}),
              "abcd");
    EXPECT_EQ(AttrAt(5, 25), 0x2A);
    // Column 5 of row 1 stays blank, which shows the cut text does not wrap to the top.
    EXPECT_EQ(CharAt(5, 1), ' ');  // the rest went nowhere
  });
}

TEST(Window, CoordinatesAreRelativeAndTextIsClipped) {
  RunToolkit([] {
    // Window calls go to MainScreen's writer, and MainScreen's later WriteAt, FillAttr and clear
    // calls keep to that window.
    formkit::ScreenWriter& w = *MainScreen.Writer;
    // The window covers columns 10-20 and rows 5-8. From here on, (1,1) means (10,5).
    w.SetWindow(10, 5, 20, 8);
    MainScreen.WriteAt(1, 1, 0x70, "0123456789ABCDEF");
    // Only 11 of the 16 characters fit in columns 10-20. Columns 9 and 21 stay blank, so the text
    // is cut at both edges.
    EXPECT_EQ(TextAt(9, 5, 13), " 0123456789A ");
    // Relative (5,4) becomes absolute (14,8), the window's last row.
    MainScreen.WriteAt(5, 4, 0x70, "row8");
    EXPECT_EQ(TextAt(14, 8, 4), "row8");
    // Relative row 5 is absolute row 9, below the window, so nothing is written.
    MainScreen.WriteAt(1, 5, 0x70, "below");
    EXPECT_EQ(TextAt(10, 9, 5), "     ");
    // Relative column 12 is absolute column 21, just right of the window, so nothing is written.
    MainScreen.WriteAt(12, 2, 0x70, "right of it");
    EXPECT_EQ(TextAt(21, 6, 11), std::string(11, ' '));
    MainScreen.FillAttr(8, 3, 30, 3, 0x4E);
    EXPECT_EQ(Attrs(16, 7, 6), "7 78 78 78 78 7 ");  // relative 8-11 -> 17-20, cut at 20
    // The clear fills only the window's cells with '.' and 0x17. The checks on columns 9 and 21
    // and on row 9 show that nothing outside it changed.
    w.ClearWindow(0x17, '.');
    EXPECT_EQ(TextAt(9, 6, 13), " ........... ");
    EXPECT_EQ(AttrAt(20, 8), 0x17);
    EXPECT_EQ(CharAt(10, 9), ' ');
    // After the reset, coordinates are absolute over the whole page again.
    w.ResetWindow();
    MainScreen.WriteAt(1, 1, 7, "home");
    EXPECT_EQ(TextAt(1, 1, 4), "home");
  });
}

// ---- Boxes ---------------------------------------------------------------

std::string Cp(std::initializer_list<int> codes) {
  // Turns each code into one char, so the expected rows can be written as byte values.
  std::string s;
  for (int c : codes) s += char(c);
  return s;
}

// Draws a frame 4 wide and 3 high, from (3,2) to (6,4). Styles 1-5 each give their own set of edge
// and corner bytes, and style 0 draws blanks. Any other style value draws that byte all the way
// round, as 42 gives '*'.
TEST(DrawFrame, TheTenCharactersOfEachStyle) {
  struct Case {
    uint8_t style;
    std::string top, side, bottom;  // of a 4x3 frame
  };
  const Case cases[] = {
      {0, "    ", "    ", "    "},
      {1, Cp({218, 196, 196, 191}), Cp({179, 32, 32, 179}), Cp({192, 196, 196, 217})},
      {2, Cp({201, 205, 205, 187}), Cp({186, 32, 32, 186}), Cp({200, 205, 205, 188})},
      {3, Cp({214, 196, 196, 183}), Cp({186, 32, 32, 186}), Cp({211, 196, 196, 189})},
      {4, Cp({213, 205, 205, 184}), Cp({179, 32, 32, 179}), Cp({212, 205, 205, 190})},
      {5, Cp({218, 196, 196, 183}), Cp({179, 32, 32, 186}), Cp({212, 205, 205, 188})},
      {42, "****", "*  *", "****"},
  };
  for (const Case& c : cases)
    RunToolkit([&] {
      MainScreen.DrawFrame(3, 2, 6, 4, 0x1B, c.style);
      EXPECT_EQ(TextAt(3, 2, 4), c.top) << int(c.style);
      EXPECT_EQ(TextAt(3, 3, 4), c.side) << int(c.style);
      EXPECT_EQ(TextAt(3, 4, 4), c.bottom) << int(c.style);
      // The frame cells take the attribute passed in, and the corner at (6,4) shows this.
      EXPECT_EQ(AttrAt(6, 4), 0x1B);
      EXPECT_EQ(AttrAt(4, 3), 7);  // no fill
    });
}

// Filling the page with 'x' first makes any cell the box leaves alone stand out.
TEST(DrawBox, FillAndTheBarBox) {
  RunToolkit([] {
    MainScreen.ClearScreen(0x07, 'x');
    // The arguments are the corners, left and right title reserves, the frame, title and inside
    // attributes, the style, the fill flag and the title.
    MainScreen.DrawBox(1, 1, 6, 4, 0, 0, 0x1F, 0x1E, 0x30, 2, true, "");
    EXPECT_EQ(TextAt(1, 2, 7), Cp({186}) + "    " + Cp({186}) + "x");
    // The frame cells take 0x1F (31) and the filled inside takes 0x30 (48). Column 7 keeps its 'x'
    // in 7.
    EXPECT_EQ(Attrs(1, 2, 7), "31 48 48 48 48 31 7 ");

    // The bar box draws one repeated byte across its top row, the title on the next row from two
    // columns in, a row of '_' and then blank rows.
    MainScreen.DrawBox(10, 5, 17, 9, 0, 0, 0x1F, 0x1E, 0x30, formkit::BarBoxStyle, false,
                       "<Hi");
    EXPECT_EQ(TextAt(10, 5, 8), std::string(8, char(223)));
    EXPECT_EQ(TextAt(10, 6, 8), "  <Hi   ");  // codes are not read here
    // The title is in the title colour from column 12, while column 11, in front of it, has the
    // inside colour.
    EXPECT_EQ(AttrAt(12, 6), 0x1E);
    EXPECT_EQ(AttrAt(11, 6), 0x30);
    EXPECT_EQ(TextAt(10, 7, 8), "________");
    EXPECT_EQ(TextAt(10, 9, 8), "        ");
    // The fill flag is false, yet the bottom row still takes the inside colour 0x30.
    EXPECT_EQ(AttrAt(17, 9), 0x30);
  });
}

// Leading code characters place the title. '<' puts it left and '>' puts it right. '_' moves it to
// the bottom row. '|' puts it on row 2, between the sides, with a divider on row 3. No code, '+'
// or '^' centres it on the top row, and two codes work in either order. The inside is 10 columns
// wide, and the reserves take columns from each end. With reserves 2 and 2, "Name" centres in the
// 6 columns left, giving 2 + 1 = 3 rule characters before it. On the top row the title is cut to
// the space left minus 2: "A very l" in 10 columns, and "A v" in 10 - 5. On row 2 the whole width
// is used. A box two rows high has no inner row, so '|' falls back to the top row.
TEST(DrawBox, TitlePlaceAndLineFromItsCodes) {
  // A box from column 1 to 12, rows 1 to `bottom`; the row where the title
  // lands and what that row reads.
  struct Case {
    std::string title;
    int bottom, leftReserve, rightReserve;
    int row;
    std::string line;
  };
  const std::string top = Cp({218}), topRight = Cp({191});
  const std::string side = Cp({179}), bl = Cp({192}), br = Cp({217});
  auto H = [](int n) { return std::string(size_t(n), char(196)); };
  const Case cases[] = {
      {"Name", 5, 0, 0, 1, top + H(3) + "Name" + H(3) + topRight},
      {"<Name", 5, 0, 0, 1, top + "Name" + H(6) + topRight},
      {">Name", 5, 0, 0, 1, top + H(6) + "Name" + topRight},
      {"+Name", 5, 0, 0, 1, top + H(3) + "Name" + H(3) + topRight},
      {"^Name", 5, 0, 0, 1, top + H(3) + "Name" + H(3) + topRight},
      {"_>Name", 5, 0, 0, 5, bl + H(6) + "Name" + br},
      {">_Name", 5, 0, 0, 5, bl + H(6) + "Name" + br},
      {"<_Name", 5, 0, 0, 5, bl + "Name" + H(6) + br},
      {"_Name", 5, 0, 0, 5, bl + H(3) + "Name" + H(3) + br},
      {"|<Name", 5, 0, 0, 2, side + "Name      " + side},
      {"<|Name", 5, 0, 0, 2, side + "Name      " + side},
      {"|Name", 5, 0, 0, 2, side + "   Name   " + side},
      {">|Name", 5, 0, 0, 2, side + "      Name" + side},
      {"|Name", 2, 0, 0, 1, top + H(3) + "Name" + H(3) + topRight},  // too low
      {"<Name", 5, 2, 0, 1, top + H(2) + "Name" + H(4) + topRight},
      {">Name", 5, 0, 3, 1, top + H(3) + "Name" + H(3) + topRight},
      {"Name", 5, 2, 2, 1, top + H(3) + "Name" + H(3) + topRight},
      {"<A very long title", 5, 0, 0, 1, top + "A very l" + H(2) + topRight},
      {"<A very long title", 5, 3, 2, 1, top + H(3) + "A v" + H(4) + topRight},
      {"|<A very long title", 5, 0, 0, 2, side + "A very lon" + side},
      {"<Name", 5, 5, 5, 1, top + H(10) + topRight},  // no room at all
      {"<", 5, 0, 0, 1, top + H(10) + topRight},
  };
  for (const Case& c : cases)
    RunToolkit([&] {
      MainScreen.DrawBox(1, 1, 12, c.bottom, c.leftReserve, c.rightReserve, 0x1F, 0x1E, 0x17, 1,
                         true, c.title);
      EXPECT_EQ(TextAt(1, c.row, 12), c.line) << c.title << " reserves " << c.leftReserve
                                              << "," << c.rightReserve;
      // The divider on row 3 must appear exactly when the title went to row 2, and not in any
      // other case.
      bool separated = c.row == 2;
      EXPECT_EQ(TextAt(1, 3, 12) == Cp({195}) + H(10) + Cp({180}), separated) << c.title;
      // The title's first letters, where shown, are in the title colour.
      size_t first = c.title.find_first_not_of("<>+^|_");
      size_t at = first == std::string::npos ? first : c.line.find(c.title.substr(first, 3));
      if (at != std::string::npos) {
        EXPECT_EQ(AttrAt(int(at) + 1, c.row), 0x1E) << c.title;
      }
    });
}

// The bar runs down column 40 on rows 2 to 9. A value on the end rows and a fill byte on each
// track row are replaced by byte 8 on the elevator's row. Position 1 lands on row 3 and the last
// position on row 8. 50 of 100 gives row 6 and 2 of 3 gives row 7. Positions of 0 or less, or
// above the total, draw no elevator. Values near the int32 limit still land on row 8.
TEST(DrawScrollBar, ElevatorRow) {
  // Arrows on rows 2 and 9, six rows between.
  struct Case {
    int32_t position, total;
    int elevatorRow;  // 0: none
  };
  const Case cases[] = {
      {1, 100, 3},  {100, 100, 8}, {0, 100, 0},  {101, 100, 0}, {50, 100, 6},
      {2, 3, 7},    {1, 1, 3},     {-4, 10, 0},  {99, 100, 8},  {2, 1, 0},
      {2000000000, 2100000000, 8},
  };
  for (const Case& c : cases)
    RunToolkit([&] {
      MainScreen.DrawScrollBar(40, 2, 9, 0x31, c.position, c.total);
      std::string column;
      for (int row = 2; row <= 9; ++row) column += CharAt(40, row);
      std::string want = Cp({24, 176, 176, 176, 176, 176, 176, 25});
      // The elevator replaces the track cell at index row - 2 of the column string.
      if (c.elevatorRow) want[size_t(c.elevatorRow - 2)] = char(8);
      EXPECT_EQ(column, want) << c.position << " of " << c.total;
      EXPECT_EQ(AttrAt(40, 5), 0x31);
    });
  // Rows 2 to 3 leave no room for a track, so only the two end rows are drawn.
  RunToolkit([] {  // arrows only, nowhere to put the elevator
    MainScreen.DrawScrollBar(40, 2, 3, 0x31, 1, 1);
    EXPECT_EQ(std::string({CharAt(40, 2), CharAt(40, 3)}), Cp({24, 25}));
  });
}

// ---- Cursor --------------------------------------------------------------

TEST(Cursor, ShapesFollowTheAdapter) {
  // Cursor shapes are two bytes, the top scan line high and the bottom low. Each adapter kind
  // gives its own normal and insert shape, and VGA mono matches VGA colour.
  struct Case {
    uint8_t kind;
    uint16_t normal, insert;
  };
  const Case cases[] = {
      {formkit::VgaColour, 0x0D0E, 0x080F}, {formkit::Mda, 0x0B0C, 0x070D},
      {formkit::Cga, 0x0506, 0x0407},       {formkit::EgaColour, 0x0506, 0x0407},
      {formkit::VgaMono, 0x0D0E, 0x080F},
  };
  for (const Case& c : cases)
    RunToolkit([&] {
      formkit::Display.Kind = c.kind;
      MainScreen.CursorNormal();
      EXPECT_EQ(ReadCursorLines(), c.normal) << int(c.kind);
      MainScreen.CursorInsert();
      EXPECT_EQ(ReadCursorLines(), c.insert) << int(c.kind);
      // CursorTop keeps the top line of the shape last set, here the insert shape's high byte.
      EXPECT_EQ(MainScreen.CursorTop, c.insert >> 8);
      MainScreen.CursorHide();
      // Hiding writes 0x2000 whatever the adapter, and it zeroes both stored lines.
      EXPECT_EQ(ReadCursorLines(), 0x2000) << int(c.kind);
      EXPECT_EQ(MainScreen.CursorTop, 0);
      EXPECT_EQ(MainScreen.CursorBottom, 0);
    });
}

// MoveTo on the visible screen moves the hardware cursor. A screen made with InitScreen keeps its
// own position and shape fields and leaves the hardware alone.
TEST(Cursor, TheVisibleScreenMovesTheHardwareCursorAnOffScreenOneKeepsItsOwn) {
  RunToolkit([] {
    MainScreen.MoveTo(12, 7);
    EXPECT_EQ(ReadCursorColumn(), 12);
    EXPECT_EQ(ReadCursorRow(), 7);

    formkit::Screen off;
    off.InitScreen(10, 4, 0x1F);
    // A new off-screen buffer starts with its cursor in column 1.
    EXPECT_EQ(off.CursorCol, 1);
    EXPECT_EQ(off.CharHeight(), 8);
    EXPECT_EQ(off.CursorTop, 5);  // normal shape of 8-line cells
    off.MoveTo(3, 2);
    off.CursorInsert();
    EXPECT_EQ(off.CursorCol, 3);
    EXPECT_EQ(off.CursorRow, 2);
    EXPECT_EQ(ReadCursorColumn(), 12);  // the hardware did not move
    EXPECT_EQ(ReadCursorLines(), 0x0D0E);
    off.Done();
  });
}

// The second lambda sets up the machine before the toolkit starts. MainScreen then takes an 80x25
// page at the video pages, with the cursor position and lines it finds there.
TEST(InitScreen, TheVisiblePageTakesTheCursorAsFound) {
  RunToolkit(
      [] {
        EXPECT_EQ(MainScreen.Width, 80);
        EXPECT_EQ(MainScreen.Height, 25);
        EXPECT_EQ(MainScreen.Buffer, VideoPages());
        EXPECT_EQ(MainScreen.CursorCol, 33);
        EXPECT_EQ(MainScreen.CursorRow, 11);
        EXPECT_EQ(MainScreen.CursorTop, 6);
        EXPECT_EQ(MainScreen.CursorBottom, 7);
        EXPECT_TRUE(MainScreen.Visible && MainScreen.IsRealScreen);
        EXPECT_EQ(formkit::Display.Kind, formkit::VgaColour);
        EXPECT_EQ(formkit::Display.VideoSegment, 0xB800);
        EXPECT_TRUE(MainScreen.IsColourDisplay());
      },
      [](Machine& m) {
        m.cursor.column = 33;
        m.cursor.row = 11;
        m.cursor.top = 0x26;  // hidden, lines 6-7
        m.cursor.bottom = 7;
      });
}

// An off-screen buffer holds two bytes per cell, the character and then the attribute, and starts
// blank in the given attribute. Its last byte, 6*3*2 - 1 = 35, is the last cell's attribute.
TEST(InitScreen, AnOffScreenBufferIsClearedAndNeverReachesThePage) {
  RunToolkit([] {
    formkit::Screen off;
    off.InitScreen(6, 3, 0x1F);
    ASSERT_NE(off.Buffer, nullptr);
    EXPECT_NE(off.Buffer, VideoPages());
    EXPECT_EQ(off.Buffer[0], ' ');
    EXPECT_EQ(off.Buffer[6 * 3 * 2 - 1], 0x1F);
    // Row 2 starts at byte (2-1)*6*2 = 12, and column 5 is 8 bytes into it. Only columns 5 and 6
    // fit, so "cd" is cut, unlike the page, where text runs on to the next row.
    off.WriteAt(5, 2, 0x4E, "abcd");  // clipped to the buffer's width
    const uint8_t* row2 = off.Buffer + 6 * 2;
    EXPECT_EQ(std::string({char(row2[8]), char(row2[10])}), "ab");
    // Byte 34 is the character of the last cell, row 3, column 6, and it stays blank.
    EXPECT_EQ(off.Buffer[3 * 6 * 2 - 2], ' ');  // "cd" did not run on
    EXPECT_EQ(CharAt(5, 2), ' ');
    off.Done();
    // Done releases the buffer and sets the pointer to null.
    EXPECT_EQ(off.Buffer, nullptr);
  });
}

// A 40x10 screen needs 40*10*2 = 800 bytes. With 799 free, InitScreen does not return: the program
// ends with exit code 1 and the report goes to the presenter's normal screen. With exactly 800
// free it succeeds, so the limit includes the equal case.
TEST(InitScreen, TooLittleMemoryEndsWithTheFatalReportAndExitCode1) {
  HeadlessPresenter p;
  bool returned = false;
  int code = RunToolkit(
      [&] {
        MainScreen.WriteAt(1, 1, 0x1F, "drawn");  // full screen from here on
        PauseMs(1);
        formkit::Screen off;
        off.InitScreen(40, 10, 7);  // 800 bytes
        returned = true;
      },
      p, [](Machine& m) { m.largestFreeBlock = 799; });
  EXPECT_FALSE(returned);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(p.normalScreen, "formkit error: Not enough memory to initialize screen\r\n");

  HeadlessPresenter enough;
  code = RunToolkit(
      [&] {
        formkit::Screen off;
        off.InitScreen(40, 10, 7);
      },
      enough, [](Machine& m) { m.largestFreeBlock = 800; });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(enough.normalScreen, "");
}

// Codes 1 to 3 each have their own message, and any other code reports "Unknown Error". The exit
// code is 1 in every case, and each run gets a fresh presenter so the reports do not pile up.
TEST(ScreenFatal, MessagesOfTheCodes) {
  struct Case {
    int code;
    const char* message;
  };
  const Case cases[] = {
      {1, "Not enough memory to initialize screen"},
      {2, "Cannot write to inactive screen"},
      {3, "Not enough memory for screen move/copy"},
      {0, "Unknown Error"},
      {7, "Unknown Error"},
  };
  for (const Case& c : cases) {
    HeadlessPresenter p;
    int exitCode = RunToolkit([&] { formkit::ScreenFatal(c.code); }, p);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(p.normalScreen, std::string("formkit error: ") + c.message + "\r\n");
  }
}

// The colour kinds answer true unless ForceMono is set, and the mono kinds answer false. A machine
// without VGA is taken to be CGA.
TEST(Display, ColourAnswerByAdapterModeAndForceMono) {
  struct Case {
    uint8_t kind, forceMono;
    bool colour;
  };
  const Case cases[] = {
      {formkit::VgaColour, 0, true}, {formkit::VgaColour, 1, false},
      {formkit::Mda, 0, false},      {formkit::McgaMono, 0, false},
      {formkit::EgaMono, 0, false},  {formkit::VgaMono, 0, false},
      {formkit::Cga, 0, true},       {formkit::McgaColour, 0, true},
      {formkit::EgaColour, 0, true},
  };
  for (const Case& c : cases)
    RunToolkit([&] {
      formkit::Display.Kind = c.kind;
      formkit::Display.ForceMono = c.forceMono;
      EXPECT_EQ(formkit::IsColourDisplay(), c.colour) << int(c.kind) << "," << int(c.forceMono);
    });
  RunToolkit([] { EXPECT_EQ(formkit::Display.Kind, formkit::Cga); },
             [](Machine& m) { m.hasVga = false; });
}

}  // namespace
