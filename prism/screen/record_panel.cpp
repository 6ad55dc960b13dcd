#include "prism/screen/record_panel.h"

#include <string>
#include <string_view>

#include "prism/screen/editor_screen.h"
#include "prism/core/ini_config.h"
#include "prism/screen/sauce_record.h"
#include "prism/core/text_ops.h"

std::array<bool, 4> TInfoUsed{};
std::array<bool, 4> FlagUsed{};
bool IsBinType = false;

namespace {

constexpr uint8_t LabelAttr = 0x1F, ValueAttr = 0x17, EditAttr = 0x70, UndefinedAttr = 0x4F,
                  TitleBandAttr = 0x3F, StatusBandAttr = 0x2F;
constexpr char UpperLine = '\x05', LowerLine = '\x06';

using namespace std::string_literals;
// Begins with the ring letter (glyph 0); 62 characters, so it starts at
// column 10.
const std::string RightsNotice = "\0 1996 by Wanderlee of Kelp Productions.  All rights reserved."s;

void DrawFrame() {
  PutString(RepeatChar(UpperLine, 80), 1, 1, TitleBandAttr);
  PutString(RepeatChar(' ', 80), 2, 1, TitleBandAttr);
  PutString(RepeatChar(' ', 80), 3, 1, TitleBandAttr);
  PutCentered("PRISM \x0B V1.10", 2, TitleBandAttr);
  PutCentered(RightsNotice, 3, TitleBandAttr);
  PutString(RepeatChar(LowerLine, 80), 4, 1, TitleBandAttr);
  for (int row = 5; row <= 22; ++row) {
    PutString(RepeatChar(' ', 12) + "\xDE", row, 1, LabelAttr);
    // The scroll bar: corner glyphs 1-4 above and below glyphs 16-31.
    const char left = row == 5 ? '\x01' : row == 22 ? '\x03' : char(row + 10);
    const char right = row == 5 ? '\x02' : row == 22 ? '\x04' : char(row + 10);
    PutString(std::string{left, right}, row, 14, ValueAttr);
    PutString("\xDD" + RepeatChar(' ', 64), row, 16, LabelAttr);
  }
  PutString(RepeatChar(UpperLine, 80), 23, 1, StatusBandAttr);
  PutString(RepeatChar(' ', 80), 24, 1, StatusBandAttr);
  PutString(RepeatChar(LowerLine, 80), 25, 1, StatusBandAttr);
}

void DrawLabels() {
  struct Label {
    int row, column;
    std::string_view text;
  };
  static constexpr Label Labels[] = {
      {5, 17, "Title  :"},
      {6, 17, "Author :"},  {6, 50, "Group  :"},
      {7, 17, "Size   :"},  {7, 50, "Date   :   /  /"},
      {8, 17, "DataTyp:"},  {8, 50, "FileTyp:"},
      {9, 17, "TInfo1 :"},  {9, 50, "TInfo2 :"},
      {10, 17, "TInfo3 :"}, {10, 50, "TInfo4 :"},
      {11, 17, "Flags  :"},
      {12, 17, "Comments \x09\x0A"},  // a bar and an arrow down to the lines
  };
  for (const Label& l : Labels) PutString(l.text, l.row, l.column, LabelAttr);
}

std::string_view Field(const char* field, size_t width) { return {field, width}; }

}  // namespace

void DrawRecordPanel(bool withFrame, bool hasRecord, bool editing) {
  if (withFrame) DrawFrame();
  for (int row = 5; row <= 22; ++row) PutString(RepeatChar(' ', 64), row, 17, LabelAttr);
  if (!hasRecord) {
    PutString("FILE HAS NO SAUCE", 13, 40, LabelAttr);
    return;
  }
  DrawLabels();
  sauce::Record& r = SauceRecord;

  const int infos = FindInfoNames(r.DataType, r.FileType);
  for (size_t n = 0; n < 4; ++n) {
    const int row = 9 + int(n) / 2, column = 32 + 33 * int(n % 2);
    PutString(RepeatChar(' ', 16), row, column, ValueAttr);
    TInfoUsed[n] = infos != -1 && !InfoNamesTable[size_t(infos)].Labels[n].empty();
    if (TInfoUsed[n]) PutString(InfoNamesTable[size_t(infos)].Labels[n], row, column, ValueAttr);
  }
  const int flags = FindFlagNames(r.DataType, r.FileType);
  for (size_t n = 0; n < 4; ++n) {
    const int column = 28 + 14 * int(n);
    PutString(RepeatChar(' ', 11), 11, column, ValueAttr);
    FlagUsed[n] = flags != -1 && !FlagNamesTable[size_t(flags)].Names[n].empty();
    if (FlagUsed[n]) {
      PutString("=", 11, column - 1, LabelAttr);
      PutString(FlagNamesTable[size_t(flags)].Names[n], 11, column, ValueAttr);
    }
  }

  const uint8_t v = editing ? EditAttr : ValueAttr;
  PutString(Field(r.Title, sizeof r.Title), 5, 26, v);
  PutString(Field(r.Author, sizeof r.Author), 6, 26, v);
  PutString(Field(r.Group, sizeof r.Group), 6, 59, v);
  PutString(std::to_string(r.FileSize), 7, 26, ValueAttr);
  PutString(Field(r.Date + 4, 2), 7, 59, v);  // month
  PutString(Field(r.Date + 6, 2), 7, 62, v);  // day
  PutString(Field(r.Date, 4), 7, 65, v);      // year

  const int dataType = FindDataTypeByCode(r.DataType);
  if (dataType == -1)
    PutString("<UNDEFINED>", 8, 26, UndefinedAttr);
  else
    PutString(DataTypeTable[size_t(dataType)].Name, 8, 26, ValueAttr);
  IsBinType = dataType != -1 && UpperText(DataTypeTable[size_t(dataType)].Name) == "BIN";
  if (IsBinType) {
    PutString("Width  :", 8, 50, LabelAttr);
    PutString(NumberText(r.FileType * 2, 3), 8, 59, v);
  } else if (const int fileType = FindFileType(r.DataType, r.FileType); fileType == -1) {
    PutString("<UNDEFINED>", 8, 59, UndefinedAttr);
  } else {
    PutString(FileTypeTable[size_t(fileType)].Name, 8, 59, ValueAttr);
  }

  uint16_t* const tinfo[4] = {&r.TInfo1, &r.TInfo2, &r.TInfo3, &r.TInfo4};
  for (size_t n = 0; n < 4; ++n) {
    if (TInfoUsed[n]) PutString(NumberText(*tinfo[n], 5), 9 + int(n) / 2, n % 2 == 0 ? 26 : 59, v);
  }

  for (int line = 0; line < sauce::ShownCommentLines; ++line)
    PutString(Field(CommentBlock.Lines[line], sauce::CommentLineLength), 13 + line, 17, v);

  for (size_t n = 0; n < 4; ++n) {
    const uint8_t bit = uint8_t(1u << n);
    if (FlagUsed[n]) PutString((r.Flags & bit) ? "X" : " ", 11, 26 + 14 * int(n), v);
  }
}
