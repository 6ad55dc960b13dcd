// The sixteen screens and the logo's tail: every text, column and attribute
// the program writes over or relies on, the image headers, the colours the display mode allows,
// and the .BIN files the table is built from.
#include "enlist/screen_images.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/screen.h"

using testing_support::AttrAt;
using testing_support::CharAt;
using testing_support::TextAt;

namespace {

// Text-mode attribute bytes: the low nibble is the foreground and the high nibble the background,
// so all three sit on black.
constexpr uint8_t Grey = 0x07, DarkGrey = 0x08, Green = 0x0A;

// A run of cells from (column, row), 1-based: `text` in `attr`.
struct Run {
  int row, column;
  std::string text;
  uint8_t attr;
};
using Runs = std::vector<Run>;

// The cells of a screen image, to read with the screen helpers.
const uint8_t* Cells(ScreenImageIndex image) { return ImageCells(ScreenImages[image]); }

void ExpectRuns(ScreenImageIndex image, const Runs& runs) {
  for (const Run& run : runs) {
    SCOPED_TRACE("row " + std::to_string(run.row) + ", column " + std::to_string(run.column));
    // Fails the whole run if it would pass column 80 instead of reading into the next row.
    ASSERT_LE(run.column - 1 + int(run.text.size()), 80);
    EXPECT_EQ(TextAt(run.column, run.row, int(run.text.size()), Cells(image)), run.text);
    for (int k = 0; k < int(run.text.size()); ++k)
      EXPECT_EQ(AttrAt(run.column + k, run.row, Cells(image)), run.attr) << "at column " << run.column + k;
  }
}

Runs Label(int row, int column, const std::string& text) { return {{row, column, text, Grey}}; }

// "[", `width` dots in dark grey, "]".
Runs Box(int row, int column, int width) {
  return {{row, column, "[", Grey},
          {row, column + 1, std::string(width, '.'), DarkGrey},
          {row, column + width + 1, "]", Grey}};
}

// A three-dot box and then a digits box starting five columns later. PhoneBox(19, 17, 15) gives
// [...] at columns 17 to 21 and the second box at 22 to 38.
Runs PhoneBox(int row, int column, int digits) {
  Runs runs = Box(row, column, 3);
  for (const Run& run : Box(row, column + 5, digits)) runs.push_back(run);
  return runs;
}

Runs Join(std::initializer_list<Runs> parts) {
  Runs all;
  for (const Runs& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Cells holding a space, 0 or 255 all count as empty.
bool Blank(uint8_t character) { return character == ' ' || character == 0 || character == 255; }

// Indexed by ScreenImageIndex, so the 17 names must follow the table's order.
const char* const FileNames[ScreenImageCount] = {
    "MENU",    "LOGO",   "BACKDROP", "GENINFO", "ANSI",   "RIP",    "VGA",     "LOADER",
    "UTILITY", "BBSMOD", "COURIER",  "ESSAY",   "THANKS", "CREDITS", "TELECOM", "MUSICIAN",
    "LOGOTAIL"};

TEST(ScreenImages, TableHoldsTheBinFilesInOrderBehindTheirHeaders) {
  for (int i = 0; i < ScreenImageCount; ++i) {
    SCOPED_TRACE(FileNames[i]);
    const ScreenImage& image = ScreenImages[i];
    // Read as little-endian 16-bit values, the six header bytes give 80, 25 and 4000.
    EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + ScreenImageHeader),
              (std::vector<uint8_t>{80, 0, 25, 0, 0xA0, 0x0F}));
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/enlist/images/" + FileNames[i] + ".BIN",
                     std::ios::binary);
    ASSERT_TRUE(in);
    std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    // The whole .BIN file must equal the 4000 cell bytes, so a file of any other length fails.
    EXPECT_EQ(file, std::vector<uint8_t>(ImageCells(image), ImageCells(image) + 4000));
  }
}

TEST(ScreenImages, AttributesSuitTheBlinkingModeAndItsBackgrounds) {
  for (int i = 0; i < ScreenImageCount; ++i) {
    const uint8_t* cells = ImageCells(ScreenImages[i]);
    for (int k = 1; k < 4000; k += 2) {
      uint8_t attr = cells[k];
      int background = attr >> 4;
      // Attribute bit 7 must be clear and the background nibble must be 0 to 3, 6 or 7.
      ASSERT_LT(attr, 0x80) << FileNames[i] << " cell " << k / 2;
      ASSERT_TRUE(background <= 3 || background == 6 || background == 7)
          << FileNames[i] << " cell " << k / 2 << " background " << background;
    }
  }
}

TEST(ScreenImages, LogoAndItsTailAreBlockArtInLightGreyOnly) {
  for (ScreenImageIndex image : {LogoScreen, LogoTail}) {
    SCOPED_TRACE(FileNames[image]);
    int blocks = 0;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(AttrAt(column, row, Cells(image)), Grey) << column << "," << row;
        uint8_t c = CharAt(column, row, Cells(image));
        // Code page 437 shade characters (176 to 178) and block characters (219 to 223).
        if ((c >= 176 && c <= 178) || (c >= 219 && c <= 223)) ++blocks;
      }
    }
    EXPECT_GT(blocks, 200);
  }
}

// ---- Menu -------------------------------------------------------------

TEST(ScreenImages, MenuHelpLineDividerAndEntries) {
  ExpectRuns(MenuScreen, {
      {18, 20, "[", DarkGrey}, {18, 21, "\x1b \x1a", Grey}, {18, 24, "] Selects, [", DarkGrey},
      {18, 36, "CR", Grey}, {18, 38, "] Chooses, [", DarkGrey}, {18, 50, "ESC", Grey},
      {18, 53, "] Exits.", DarkGrey},
      {19, 20, std::string(41, '-'), DarkGrey},
      {20, 10, "  Artist  ", Green}, {20, 21, "  Programmer  ", Green},
      {20, 36, "  Telecommunications  ", Green}, {20, 59, "  Musician  ", Green},
  });
  // Nothing else shares the three rows.
  for (int row = 18; row <= 20; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // Row 20 keeps columns 10 to 70 for the entries; rows 18 and 19 keep columns 20 to 60.
      bool text = row == 20 ? column >= 10 && column <= 70 : column >= 20 && column <= 60;
      if (!text) {
        EXPECT_TRUE(Blank(CharAt(column, row, Cells(MenuScreen)))) << column << "," << row;
      }
    }
  }
  // The single spaces between entries: Artist takes 10 to 19, Programmer 21 to 34,
  // Telecommunications 36 to 57 and Musician 59 to 70.
  for (int column : {20, 35, 58}) EXPECT_EQ(CharAt(column, 20, Cells(MenuScreen)), ' ');
}

TEST(ScreenImages, MenuCarriesArtAndAVersionTag) {
  auto drawn = [](int row) {
    for (int column = 1; column <= 80; ++column)
      if (!Blank(CharAt(column, row, Cells(MenuScreen)))) return true;
    return false;
  };
  int drawnRows = 0;
  for (int row = 1; row <= 17; ++row) drawnRows += drawn(row);
  EXPECT_GE(drawnRows, 12);
  EXPECT_TRUE(drawn(21) || drawn(22));
  // The version tag must be somewhere on row 16, as "v", digits, a dot and digits.
  EXPECT_TRUE(std::regex_search(TextAt(1, 16, 80, Cells(MenuScreen)), std::regex("v[0-9]+\\.[0-9]+")));
}

TEST(ScreenImages, BackdropIsTheMenuWithoutItsRowsEighteenToTwenty) {
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (row >= 18 && row <= 20) {
        // Rows 18 to 20 must be blank; every other cell must equal the menu's in both character
        // and attribute.
        EXPECT_TRUE(Blank(CharAt(column, row, Cells(MenuBackdrop)))) << column << "," << row;
      } else {
        ASSERT_EQ(CharAt(column, row, Cells(MenuBackdrop)), CharAt(column, row, Cells(MenuScreen)))
            << column << "," << row;
        ASSERT_EQ(AttrAt(column, row, Cells(MenuBackdrop)), AttrAt(column, row, Cells(MenuScreen)))
            << column << "," << row;
      }
    }
  }
}

// ---- General Info -------------------------------------------------------

TEST(ScreenImages, GeneralInfoForm) {
  EXPECT_EQ(TextAt(71, 2, 7, Cells(GeneralInfoScreen)), "general");
  EXPECT_EQ(TextAt(70, 3, 8, Cells(GeneralInfoScreen)), "infoform");
  ExpectRuns(GeneralInfoScreen, Join({
      Label(16, 8, "Handle :"), Box(16, 17, 26),
      Label(16, 46, "Age          :"), Box(16, 61, 3),
      Label(17, 2, "Abbreviation :"), Box(17, 17, 2),
      Label(17, 46, "Years BBSing :"), Box(17, 61, 3),
      Label(18, 5, "Real Name :"), Box(18, 17, 26),
      Label(18, 46, "Are you a SysOp?"), Box(18, 63, 1),
      Label(19, 3, "Voice Phone :"), PhoneBox(19, 17, 15),
      Label(19, 46, "Board Name   :"), Box(19, 61, 17),
      Label(20, 4, "Data Phone :"), PhoneBox(20, 17, 15),
      Label(20, 46, "Board Number :"), PhoneBox(20, 61, 12),
      Label(21, 1, "Daytime Phone :"), PhoneBox(21, 17, 15),
      Label(21, 46, "Previous group experience :"),
      Label(22, 1, "Email Address :"), Box(22, 17, 26), Box(22, 46, 32),
      Label(23, 3, "City, State :"), Box(23, 17, 26), Box(23, 46, 32),
      Label(24, 1, "Additional Comments :"), Box(24, 23, 55),
  }));
}

// ---- Category forms -----------------------------------------------------

struct ShortQuestion {
  int row;
  std::string label;
  // A box of 4 dots ends with "]" at column 61, and one of 22 ends at column 79.
  int width;  // 4 or 22
};
struct LongQuestion {
  int row;
  std::string label;
  // The rows holding the answer boxes, inclusive; each gets a full-width box.
  int firstAnswer, lastAnswer;
};
struct CategoryForm {
  ScreenImageIndex image;
  std::string title;
  std::vector<ShortQuestion> shortQuestions;
  std::vector<LongQuestion> longQuestions;
};

const std::string TimeOne = "How much time does it take you to complete one ";
const std::string PerMonth = "How many pieces can you produce per month for Kelp";
const std::string BestAt = "What are you best at (Logos, Pics, Original Art, Other) :";
const std::string Comments = "Additional Comments :";
const std::string Languages = "What programming languages are you fluent in :";

// The essay form has no questions here, so for it the shared test checks only the rules and the
// title. Byte 255 inside two telecom labels is a cell that Blank treats as empty.
const std::vector<CategoryForm> CategoryForms = {
    {AnsiScreen, "Ansi Artist Infoform.",
     {{5, "Years drawing Ansi", 4}, {6, "Number of pieces produced (approx.)", 4},
      {7, "How many lines is your largest Ansi (approx.)", 4}, {8, TimeOne + "Ansi", 22},
      {9, PerMonth, 4}, {10, "Favorite drawing program", 22},
      {11, "Best drawing mode (80x25, 80x50, etc)", 22}},
     {{13, BestAt, 14, 14}, {16, "Favorite ANSI Artists :", 17, 17}, {19, Comments, 20, 23}}},
    {RipScreen, "RIPscrip Artist Infoform.",
     {{5, "Years drawing RIP", 4}, {6, "Number of pieces produced (approx.)", 4},
      {7, TimeOne + "RIP", 22}, {8, PerMonth, 4}, {9, "Favorite drawing program", 22}},
     {{11, BestAt, 12, 12}, {14, "Favorite RIP Artists :", 15, 15}, {17, Comments, 18, 21}}},
    {VgaScreen, "VGA Artist Infoform.",
     {{5, "Years drawing VGA", 4}, {6, "Number of pieces produced (approx.)", 4},
      {7, TimeOne + "VGA", 22}, {8, PerMonth, 4}, {9, "Favorite drawing programs", 22},
      {11, "Best drawing mode (640x480, 320x200, etc)", 22}},
     {{13, BestAt, 14, 14}, {16, "Favorite VGA Artists :", 17, 17}, {19, Comments, 20, 23}}},
    {LoaderCoderScreen, "Loader/Demo Coder Infoform.",
     {{5, "Years Coding", 4}, {6, "Number of programs produced (approx.)", 4},
      {7, "How much time does it take you to code something", 22},
      {8, "How often can you produce a loader or demo for Kelp", 22},
      {9, "How small can you usually crunch a loader or demo", 22},
      {10, "What video modes can you code in (320x200, etc)", 22}},
     {{12, Languages, 13, 14},
      {16, "What kind of effects can you code (Scrolling, Morphing, Vectors, etc) :", 17, 19},
      {21, Comments, 22, 23}}},
    {UtilityCoderScreen, "Application/Utility Coder Infoform.",
     {{5, "Years Coding", 4}, {6, "Number of programs produced (approx.)", 4},
      {7, "How much time does it take you to code something", 22},
      {8, "How often can you produce an app or util for Kelp", 22},
      {9, "What OS's can you code under (DOS, Windows, etc)", 22}},
     {{11, Languages, 12, 13},
      {15, "What kind of programs can you develop/wish to develop under Kelp :", 16, 18},
      {20, Comments, 21, 23}}},
    {BbsModScreen, "BBS Modifications (Brinic) Infoform.",
     {{5, "Years Modding", 4}, {6, "Number of mods done (approx.)", 4},
      {7, "How much time does it take you to mod something", 22},
      {8, "How often can you produce a mod for Brinic", 22},
      {9, "What BBS Softwares can you mod (OBV/2, PCB, etc)", 22}},
     {{11, "Describe some BBS modifications you have done in the past :", 12, 14},
      {16, "What kind of modifications can you develop/wish to develop under Brinic :", 17, 19},
      {21, Comments, 22, 23}}},
    {CourierScreen, "Courier Infoform.",
     {{5, "Are you willing to make calls around the clock", 4},
      {6, "Are you willing to receive calls around the clock", 4},
      {7, "How many boards can you u/l the pack to each month", 4},
      {8, "What is the best time to reach you (give time zone)", 22}},
     {{10, "What are your fields of expertise (codes, cells, etc.)", 11, 14},
      {16, Comments, 17, 23}}},
    {TelecomScreen, "Telecom Infoform.",
     {{5, "Years working in Telecom", 4}, {6, "Can you make cards?", 4},
      {7, "Can you make conferences?", 4}, {8, "Can you set up VMB's?", 4},
      {9, "How often (if at all) can you make conferences?", 22},
      {10, "How often (if at all)\xff" "can you make cards?", 22},
      {11, "What kind of cards can you set up?", 22}},
     {{13, "Describe shortly any other skills you have that Kelp\xff" "Telecom may be after :", 14,
       14},
      {16, "Describe shortly your previous telecom experience (if any) :", 17, 19},
      {21, Comments, 22, 23}}},
    {MusicianScreen, "Musician Artist InfoForm.",
     {{5, "Years tracking music", 4}, {6, "Number of songs composed", 4},
      {7, "How long is your largest tune, in minutes (approx.)", 4},
      {8, "How long does it take you to complete one song", 22},
      {9, "How many songs can you compose for Kelp/Sluice", 4},
      {10, "Favorite tracking program", 22}},
     {{12, "Preferred music style :", 13, 13}, {15, "Favorite computer musicians :", 16, 16},
      {18, "What would you consider your strongest/weakest points :", 19, 19},
      {21, Comments, 22, 23}}},
    {EssayScreen, "Essay.", {}, {}},
};

TEST(ScreenImages, CategoryFormsShareRulesTitleAndQuestionLayout) {
  for (const CategoryForm& form : CategoryForms) {
    SCOPED_TRACE(FileNames[form.image]);
    for (int row : {1, 3, 24}) {
      for (int column = 1; column <= 80; ++column) {
        uint8_t c = CharAt(column, row, Cells(form.image));
        // Rows 1, 3 and 24 must be filled edge to edge with character 196 or '-', all in grey.
        EXPECT_TRUE(c == 196 || c == '-') << "rule row " << row << ", column " << column;
        EXPECT_EQ(AttrAt(column, row, Cells(form.image)), Grey) << "rule row " << row;
      }
    }
    Runs runs = Label(2, 1, form.title);
    for (const ShortQuestion& q : form.shortQuestions) {
      // Labels are right-aligned so that label plus " : " ends at column 55, just before the box
      // at 56. For example, "Years drawing Ansi" has 18 characters and starts at column 35.
      int start = 53 - int(q.label.size());
      // The cell before the label must be blank, so the label is not the tail of a longer text.
      EXPECT_TRUE(Blank(CharAt(start - 1, q.row, Cells(form.image)))) << "before the label of row " << q.row;
      runs = Join({runs, Label(q.row, start, q.label + " : "), Box(q.row, 56, q.width)});
    }
    for (const LongQuestion& q : form.longQuestions) {
      runs = Join({runs, Label(q.row, 1, q.label)});
      // Box(row, 1, 77) spans columns 1 to 79.
      for (int row = q.firstAnswer; row <= q.lastAnswer; ++row) runs = Join({runs, Box(row, 1, 77)});
    }
    ExpectRuns(form.image, runs);
  }
}

TEST(ScreenImages, VgaFormHasASecondProgramBoxWithoutLabel) {
  // Row 10 of the VGA form has a box at column 56 with nothing in columns 1 to 55; the table lists
  // no question for that row.
  ExpectRuns(VgaScreen, Box(10, 56, 22));
  for (int column = 1; column <= 55; ++column)
    EXPECT_TRUE(Blank(CharAt(column, 10, Cells(VgaScreen)))) << column;
}

TEST(ScreenImages, EssayTextAndFifteenFullWidthBoxes) {
  Runs runs = {
      {4, 1, "Below, explain why you feel you should be accepted to Kelp, including how you", Grey},
      {5, 1, "plan to contribute if accepted.  Touch upon previous experience, give some", Grey},
      {6, 1, "references, etc.", Grey},
  };
  // Box(row, 1, 78) fills all 80 columns.
  for (int row = 8; row <= 22; ++row) runs = Join({runs, Box(row, 1, 78)});
  ExpectRuns(EssayScreen, runs);
}

// ---- Thanks and credits -------------------------------------------------

TEST(ScreenImages, ThanksTextsInsideTheirBlockFrame) {
  ExpectRuns(ThanksScreen, {
      {3, 22, "Thank you for applying to Kelp (tm).", Grey},
      {9, 17, "Along with your application file, please include", Grey},
      {10, 17, "samples of your work, if you're a coder or artist.", Grey},
      {12, 17, "Upload this application to the Oriel, respective", Grey},
      {13, 17, "Coordinator, or Kelp Member nearest you, requesting", Grey},
      {14, 17, "that it be forwarded to Wanderlee or the appropriate", Grey},
      {15, 17, "team leader.  (Archived in the .ZIP format.)", Grey},
  });
  for (int column = 13; column <= 70; ++column)
    EXPECT_TRUE(Blank(CharAt(column, 16, Cells(ThanksScreen)))) << "row 16, column " << column;

  auto isBlock = [](uint8_t c) { return (c >= 176 && c <= 178) || (c >= 219 && c <= 223); };
  auto expectFrame = [&](int column, int row) {
    EXPECT_TRUE(isBlock(CharAt(column, row, Cells(ThanksScreen)))) << column << "," << row;
    EXPECT_EQ(AttrAt(column, row, Cells(ThanksScreen)), DarkGrey) << column << "," << row;
  };
  // The frame runs along rows 4 and 19 and columns 9 and 72, every cell a block or shade character
  // in dark grey.
  for (int column = 9; column <= 72; ++column) expectFrame(column, 4), expectFrame(column, 19);
  for (int row = 4; row <= 19; ++row) expectFrame(9, row), expectFrame(72, row);
}

TEST(ScreenImages, CreditsArtAboveThreeCentredLines) {
  auto rowText = [](int row) {
    std::string text = TextAt(1, row, 80, Cells(CreditsScreen));
    for (char& c : text)
      if (Blank(uint8_t(c))) c = ' ';
    return text;
  };
  int drawnRows = 0;
  for (int row = 1; row <= 15; ++row) drawnRows += rowText(row).find_first_not_of(' ') != std::string::npos;
  EXPECT_GE(drawnRows, 10);
  for (int row = 18; row <= 20; ++row) {
    std::string text = rowText(row);
    size_t first = text.find_first_not_of(' ');
    ASSERT_NE(first, std::string::npos) << "row " << row;
    // Counts the blank columns after the last drawn one; a line is centred when this differs from
    // the blank columns before it by at most one.
    size_t after = 80 - text.find_last_not_of(' ') - 1;
    EXPECT_LE(first > after ? first - after : after - first, 1u) << "row " << row;
  }
  for (int row : {16, 17, 21, 22, 23, 24, 25})
    EXPECT_EQ(rowText(row), std::string(80, ' ')) << "row " << row;
}

}  // namespace
