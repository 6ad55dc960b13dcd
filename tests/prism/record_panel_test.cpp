// The frame and the record panel: layout, colours, names from the INI
// tables, and what showing a record keeps and drops.
#include "prism/screen/record_panel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/headless_presenter.h"
#include "prism/screen/editor_screen.h"
#include "prism/core/ini_config.h"
#include "prism/screen/messages.h"
#include "prism/screen/sauce_record.h"
#include "tests/support/headless.h"
#include "tests/support/screen.h"

using namespace console;
using testing_support::AttrAt;
using testing_support::RunHeadless;
using testing_support::TextAt;

namespace {

// Columns 17-80 of a panel row: `pieces` of text at their columns.
std::string PanelRow(std::initializer_list<std::pair<int, std::string>> pieces) {
  // The panel covers columns 17 to 80, so a row starts as 64 blanks. Each piece goes in at offset
  // column−17; for example {26, "City"} starts at index 9.
  std::string row(64, ' ');
  // replace() swaps text.size() characters for the same number of characters, so the row stays 64
  // long as long as every piece ends by column 80.
  for (const auto& [column, text] : pieces) row.replace(size_t(column - 17), text.size(), text);
  return row;
}

// Blanks the whole fixed-width field first, then copies the text without a terminator, as record
// fields are space-padded; the text is expected to fit in `width`.
void Fill(char* field, size_t width, const std::string& text) {
  std::memset(field, ' ', width);
  std::memcpy(field, text.data(), text.size());
}

// Settings as the INI file would give them.
struct Settings {
  // Only the data types 1 and 5, the file-type pairs (1,1) and (5,40), and names for the pair
  // (1,1) exist. Empty name strings mark flag bits and TInfo slots that have no name, so any other
  // pair gets no names at all.
  Settings() {
    DataTypeTable = {{1, "Character"}, {5, "bin"}};
    FileTypeTable = {{1, 1, "ANSi", ".ANS"}, {5, 40, "Width80", ".BIN"}};
    FlagNamesTable = {{1, 1, {"iCE colour", "", "9px font", ""}}};
    InfoNamesTable = {{1, 1, {"Character width", "Number of lines", "", ""}}};
  }
  // The tables are globals shared by every test in the process, so they are emptied here;
  // FrameAndNoRecord, which makes no Settings, then sees no names.
  ~Settings() {
    DataTypeTable.clear();
    FileTypeTable.clear();
    FlagNamesTable.clear();
    InfoNamesTable.clear();
  }
};

// An ANSi record with every field set.
void SetUpRecord() {
  // Clearing first gives every field not set below its blank-record value.
  ClearSauce();
  sauce::Record& r = SauceRecord;
  Fill(r.Title, sizeof r.Title, "City at night");
  Fill(r.Author, sizeof r.Author, "Wanderlee");
  Fill(r.Group, sizeof r.Group, "Kelp");
  std::memcpy(r.Date, "19960704", 8);
  // Above INT32_MAX, so the panel must show it as unsigned: "4000000000".
  r.FileSize = 4000000000u;
  r.DataType = 1;
  r.FileType = 1;
  r.TInfo1 = 80;
  // The largest uint16_t value, which exactly fills the five-column value field.
  r.TInfo2 = 65535;
  r.TInfo3 = 7;    // no label
  r.TInfo4 = 9;    // no label
  // Only bits 0 and 2 have names for (1,1), so bit 0 shows an X, bit 2 shows a blank, and bits 1,
  // 3 and 4 are not shown at all.
  r.Flags = 0x1B;  // bits 0, 1, 3 and the aspect-ratio bit 4
  r.Comments = 12;
  Fill(CommentBlock.Lines[0], sauce::CommentLineLength, "First line");
  Fill(CommentBlock.Lines[9], sauce::CommentLineLength, "Tenth line");
  Fill(CommentBlock.Lines[10], sauce::CommentLineLength, "Eleventh line");
}

// Also fails the test when the headless run ends with a non-zero status; the EXPECTs inside `body`
// report on their own.
void OnConsole(const std::function<void()>& body) { EXPECT_EQ(RunHeadless(body), 0); }

// No Settings here: the frame and the no-record panel must come out right with empty name tables.
TEST(RecordPanel, FrameAndNoRecord) {
  OnConsole([] {
    SetUpScreenWriter();
    DrawRecordPanel(true, false, false);
    EXPECT_EQ(TextAt(1, 1, 80), std::string(80, '\x05'));
    // 33 + 13 + 34 = 80, so the 13-character title sits centred on row 2.
    EXPECT_EQ(TextAt(1, 2, 80), std::string(33, ' ') + "PRISM \x0B V1.10" + std::string(34, ' '));
    // "--version" names the version shown here.
    const std::string_view version = VersionLine.substr(VersionLine.find(' '));
    // The part of VersionLine after its first word, with its last character dropped and a space
    // added, must appear on row 2, which keeps the frame and --version in step.
    EXPECT_TRUE(TextAt(1, 2, 80).find(std::string(version.substr(0, version.size() - 1)) + " ") !=
                std::string::npos)
        << VersionLine;
    // Row 3 holds a 62-cell line at columns 10 to 71 whose first cell is NUL, with nine blanks on
    // either side.
    EXPECT_EQ(TextAt(10, 3, 1), std::string(1, '\0'));
    EXPECT_EQ(TextAt(1, 3, 9) + TextAt(72, 3, 9), std::string(18, ' '));
    EXPECT_NE(TextAt(71, 3, 1), " ");  // 62 characters from column 10
    EXPECT_NE(TextAt(11, 3, 61).find("1996"), std::string::npos);
    EXPECT_NE(TextAt(11, 3, 61).find("Wanderlee"), std::string::npos);
    EXPECT_NE(TextAt(11, 3, 61).find("Kelp"), std::string::npos);
    // Rows 1, 4, 23 and 25 are each one repeated character, while row 24 is blank.
    EXPECT_EQ(TextAt(1, 4, 80), std::string(80, '\x06'));
    EXPECT_EQ(TextAt(1, 23, 80), std::string(80, '\x05'));
    EXPECT_EQ(TextAt(1, 24, 80), std::string(80, ' '));
    EXPECT_EQ(TextAt(1, 25, 80), std::string(80, '\x06'));
    // ASSERT stops at the first wrong cell, so one bad colour gives one failure and not eighty.
    for (int c = 1; c <= 80; ++c) {
      for (int row : {1, 2, 3, 4}) ASSERT_EQ(AttrAt(c, row), 0x3F) << c << "," << row;
      for (int row : {23, 24, 25}) ASSERT_EQ(AttrAt(c, row), 0x2F) << c << "," << row;
    }
    for (int row = 5; row <= 22; ++row) {
      // Columns 14 and 15 form a bar whose two cells differ only on rows 5 and 22. Row 5 gives
      // '\x01' then '\x02', row 22 gives '\x03' then '\x04', and row 6 gives char(16) twice.
      const char bar = row == 5 ? '\x01' : row == 22 ? '\x03' : char(row + 10);
      EXPECT_EQ(TextAt(1, row, 16),
                std::string(12, ' ') + "\xDE" + bar + char(bar + (row == 5 || row == 22)) + "\xDD")
          << row;
      // Columns 1 to 13 and 16 are 0x1F, and the two bar cells are 0x17.
      EXPECT_EQ(AttrAt(1, row), 0x1F);
      EXPECT_EQ(AttrAt(13, row), 0x1F);
      EXPECT_EQ(AttrAt(14, row), 0x17);
      EXPECT_EQ(AttrAt(15, row), 0x17);
      EXPECT_EQ(AttrAt(16, row), 0x1F);
      // With no record, "FILE HAS NO SAUCE" starts at column 40 of row 13, and every other panel
      // row is blank.
      EXPECT_EQ(TextAt(17, row, 64),
                row == 13 ? PanelRow({{40, "FILE HAS NO SAUCE"}}) : std::string(64, ' '));
      for (int c = 17; c <= 80; ++c) ASSERT_EQ(AttrAt(c, row), 0x1F);
    }
  });
}

TEST(RecordPanel, ShowsTheRecordWithItsNames) {
  Settings settings;
  OnConsole([] {
    SetUpScreenWriter();
    // The no-record panel is drawn first, so the record drawing after it must overwrite the "FILE
    // HAS NO SAUCE" row.
    DrawRecordPanel(true, false, false);
    SetUpRecord();
    DrawRecordPanel(false, true, false);
    // TInfo values are right-aligned in five columns with their name after them. TInfo3 and TInfo4
    // have no name, so their values 7 and 9 are not shown. The date 19960704 (YYYYMMDD) is shown
    // month/day/year.
    const std::string expected[] = {
        PanelRow({{17, "Title  :"}, {26, "City at night"}}),
        PanelRow({{17, "Author :"}, {26, "Wanderlee"}, {50, "Group  :"}, {59, "Kelp"}}),
        PanelRow({{17, "Size   :"}, {26, "4000000000"}, {50, "Date   : 07/04/1996"}}),
        PanelRow({{17, "DataTyp:"}, {26, "Character"}, {50, "FileTyp:"}, {59, "ANSi"}}),
        PanelRow({{17, "TInfo1 :    80 Character width"}, {50, "TInfo2 : 65535 Number of lines"}}),
        PanelRow({{17, "TInfo3 :"}, {50, "TInfo4 :"}}),
        PanelRow({{17, "Flags  : X=iCE colour"}, {55, "=9px font"}}),
        PanelRow({{17, "Comments \x09\x0A"}}),
        PanelRow({{17, "First line"}}),
    };
    for (int i = 0; i < 9; ++i) EXPECT_EQ(TextAt(17, 5 + i, 64), expected[i]) << "row " << 5 + i;
    for (int row = 14; row <= 21; ++row) EXPECT_EQ(TextAt(17, row, 64), std::string(64, ' '));
    EXPECT_EQ(TextAt(17, 22, 64), PanelRow({{17, "Tenth line"}}));
    EXPECT_EQ(TextAt(1, 23, 1), "\x05");  // line 11 is not shown

    // Labels white on blue, values light grey on blue.
    for (auto [column, row] :
         {std::pair{17, 5}, {50, 6}, {50, 7}, {61, 7}, {17, 11}, {27, 11}, {55, 11}})
      EXPECT_EQ(AttrAt(column, row), 0x1F) << column << "," << row;
    // Value cells are light grey, including the TInfo names after the numbers and the comment area
    // right out to column 80.
    for (auto [column, row] : {std::pair{26, 5},
                               {59, 6},
                               {26, 7},
                               {59, 7},
                               {65, 7},
                               {26, 8},
                               {59, 8},
                               {30, 9},
                               {32, 9},
                               {26, 11},
                               {28, 11},
                               {17, 13},
                               {80, 22}})
      EXPECT_EQ(AttrAt(column, row), 0x17) << column << "," << row;

    // What has no label or name is not shown, and stays in the record.
    EXPECT_EQ(SauceRecord.TInfo1, 80);
    // Drawing must not clear values it cannot name.
    EXPECT_EQ(SauceRecord.TInfo3, 7);
    EXPECT_EQ(SauceRecord.TInfo4, 9);
    EXPECT_EQ(SauceRecord.Flags, 0x1B);
    // FlagUsed follows the name table and not the bits set in Flags: bit 2 is clear in 0x1B but
    // counts as used because it has a name.
    EXPECT_EQ(TInfoUsed, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_EQ(FlagUsed, (std::array<bool, 4>{true, false, true, false}));
    // "Character" is not "bin", so this is not the binary-text case.
    EXPECT_FALSE(IsBinType);

    // In the edit form the editable values are black on grey.
    DrawRecordPanel(false, true, true);
    // Editable cells span the whole field: Author from 26 to 45 (20 characters), the three date
    // parts at 59, 62 and 65, both TInfo values, and the flag markers at columns 26 and 54.
    for (auto [column, row] : {std::pair{26, 5},
                               {45, 6},
                               {59, 6},
                               {59, 7},
                               {62, 7},
                               {65, 7},
                               {26, 9},
                               {59, 9},
                               {26, 11},
                               {54, 11},
                               {17, 13},
                               {80, 22}})
      EXPECT_EQ(AttrAt(column, row), 0x70) << column << "," << row;
    // Size, data type, file type, the TInfo name after a value and a flag's name keep the view
    // colour, because they are not editable.
    for (auto [column, row] : {std::pair{26, 7}, {26, 8}, {59, 8}, {32, 9}, {28, 11}})
      EXPECT_EQ(AttrAt(column, row), 0x17) << column << "," << row;

    // Back to no record: the area is blank again.
    DrawRecordPanel(false, false, false);
    // Drawing without a record must blank every row the record used, including the comment rows.
    for (int row = 5; row <= 22; ++row)
      EXPECT_EQ(TextAt(17, row, 64),
                row == 13 ? PanelRow({{40, "FILE HAS NO SAUCE"}}) : std::string(64, ' '));
  });
}

// Codes missing from the tables show <UNDEFINED> in white on red. For data type "bin", FileType is
// shown as a width of twice its value, so 40 gives " 80" and 0 gives "  0".
TEST(RecordPanel, UndefinedCodesAndBinaryWidth) {
  Settings settings;
  struct Case {
    uint8_t dataType, fileType;
    std::string row8;
    bool bin;
  } cases[] = {
      {9, 1,
       PanelRow({{17, "DataTyp:"}, {26, "<UNDEFINED>"}, {50, "FileTyp:"}, {59, "<UNDEFINED>"}}),
       false},
      {1, 99,
       PanelRow({{17, "DataTyp:"}, {26, "Character"}, {50, "FileTyp:"}, {59, "<UNDEFINED>"}}),
       false},
      // "bin" in any case is the binary-text type: FileType is half the width.
      {5, 40, PanelRow({{17, "DataTyp:"}, {26, "bin"}, {50, "Width  :"}, {59, " 80"}}), true},
      {5, 0, PanelRow({{17, "DataTyp:"}, {26, "bin"}, {50, "Width  :"}, {59, "  0"}}), true},
  };
  // Each case gets its own headless console and a freshly built record, and only the two codes are
  // then changed.
  for (const Case& c : cases) {
    OnConsole([&] {
      SetUpScreenWriter();
      SetUpRecord();
      SauceRecord.DataType = c.dataType;
      SauceRecord.FileType = c.fileType;
      DrawRecordPanel(true, true, false);
      EXPECT_EQ(TextAt(17, 8, 64), c.row8) << int(c.dataType) << "/" << int(c.fileType);
      EXPECT_EQ(IsBinType, c.bin);
      // The data-type cell turns red only for data type 9, the one missing from the table.
      EXPECT_EQ(AttrAt(26, 8), c.dataType == 9 ? 0x4F : 0x17);
      // The file-type cell is red unless the pair is (1,1) or the data type is bin, where a width
      // is shown in its place.
      EXPECT_EQ(AttrAt(59, 8), c.bin || (c.fileType == 1 && c.dataType == 1) ? 0x17 : 0x4F);
      EXPECT_EQ(AttrAt(50, 8), 0x1F);
      // No names for these pairs: no TInfo value or flag bit is shown, and
      // the record keeps them all.
      if (c.dataType != 1 || c.fileType != 1) {
        EXPECT_EQ(TextAt(17, 9, 64), PanelRow({{17, "TInfo1 :"}, {50, "TInfo2 :"}}));
        EXPECT_EQ(TextAt(17, 11, 64), PanelRow({{17, "Flags  :"}}));
        EXPECT_EQ(SauceRecord.TInfo2, 65535);
        EXPECT_EQ(SauceRecord.Flags, 0x1B);
      }
    });
  }
}

}  // namespace
