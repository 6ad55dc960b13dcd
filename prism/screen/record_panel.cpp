/*
 * Draws prism's fixed frame and the record panel from SauceRecord and CommentBlock, placing every
 * value through the positions in record_layout.h. Each call that shows a record clears the panel,
 * redraws the labels and then works out TInfoUsed, FlagUsed and IsBinType from the INI name
 * tables. Those flags are set before any values are drawn because they decide which TInfo numbers
 * and flag boxes appear. Only the editable values change colour with `editing`; FileSize and the
 * type names always stay in ValueAttr.
 */
#include "prism/screen/record_panel.h"

#include <string>
#include <string_view>

#include "prism/screen/editor_screen.h"
#include "prism/screen/record_layout.h"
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
    // The separator at column 16 and 64 blanks fill the row out to column 80.
    PutString("\xDD" + RepeatChar(' ', 64), row, 16, LabelAttr);
  }
  PutString(RepeatChar(UpperLine, 80), 23, 1, StatusBandAttr);
  PutString(RepeatChar(' ', 80), 24, 1, StatusBandAttr);
  PutString(RepeatChar(LowerLine, 80), 25, 1, StatusBandAttr);
}

void Put(std::string_view text, ScreenPlace at, uint8_t attribute) {
  PutString(text, at.row, at.column, attribute);
}

void DrawLabels() {
  for (const PanelField& f : PanelFields)
    PutString(f.label, f.value.row, f.value.column - LabelLead, LabelAttr);
  Put("Comments \x09\x0A", CommentsLabel, LabelAttr);  // a bar and an arrow down to the lines
}

std::string_view FieldText(const sauce::Record& r, sauce::Field field) {
  return {sauce::FieldBytes(r, field), sauce::FieldOf(field).width};
}

}  // namespace

void DrawRecordPanel(bool withFrame, bool hasRecord, bool editing) {
  if (withFrame) DrawFrame();
  // Columns 17-80 of rows 5-22 are cleared so that nothing of the previous record, or of the
  // no-SAUCE note, remains.
  for (int row = 5; row <= 22; ++row) PutString(RepeatChar(' ', 64), row, 17, LabelAttr);
  if (!hasRecord) {
    PutString("FILE HAS NO SAUCE", 13, 40, LabelAttr);
    // This return comes before TInfoUsed, FlagUsed and IsBinType are recomputed, so they keep the
    // values from the last record drawn.
    return;
  }
  DrawLabels();
  sauce::Record& r = SauceRecord;

  const int infos = FindInfoNames(r.DataType, r.FileType);
  for (size_t n = 0; n < 4; ++n) {
    const ScreenPlace label = {PlaceOf(TInfoField(int(n))).row, PlaceOf(TInfoField(int(n))).column + TInfoLabelLead};
    // The label stands TInfoLabelLead columns right of its value; its 16 columns are blanked first
    // so a shorter label leaves no tail from another type.
    Put(RepeatChar(' ', 16), label, ValueAttr);
    // A result of -1 means the INI file has no names for this DataType and FileType pair; an empty
    // label hides the field as well.
    TInfoUsed[n] = infos != -1 && !InfoNamesTable[size_t(infos)].Labels[n].empty();
    if (TInfoUsed[n]) Put(InfoNamesTable[size_t(infos)].Labels[n], label, ValueAttr);
  }
  const int flags = FindFlagNames(r.DataType, r.FileType);
  for (size_t n = 0; n < 4; ++n) {
    const ScreenPlace box = FlagBox(int(n));
    PutString(RepeatChar(' ', 11), box.row, box.column + 2, ValueAttr);
    FlagUsed[n] = flags != -1 && !FlagNamesTable[size_t(flags)].Names[n].empty();
    if (FlagUsed[n]) {
      PutString("=", box.row, box.column + 1, LabelAttr);
      PutString(FlagNamesTable[size_t(flags)].Names[n], box.row, box.column + 2, ValueAttr);
    }
  }

  const uint8_t v = editing ? EditAttr : ValueAttr;
  for (sauce::Field text : {sauce::Field::Title, sauce::Field::Author, sauce::Field::Group})
    Put(FieldText(r, text), PlaceOf(text), v);
  Put(std::to_string(r.FileSize), PlaceOf(sauce::Field::FileSize), ValueAttr);
  // Date is CCYYMMDD, and DateParts reads the month at offset 4, the day at 6 and the year at 0;
  // "19960315" shows as 03/15/1996 between the label's slashes.
  for (const DatePart& part : DateParts) Put(std::string_view(r.Date + part.offset, size_t(part.width)), part.place, v);

  const ScreenPlace dataTypeAt = PlaceOf(sauce::Field::DataType), fileTypeAt = PlaceOf(sauce::Field::FileType);
  const int dataType = FindDataTypeByCode(r.DataType);
  if (dataType == -1)
    Put("<UNDEFINED>", dataTypeAt, UndefinedAttr);
  else
    Put(DataTypeTable[size_t(dataType)].Name, dataTypeAt, ValueAttr);
  // For a data type named BIN in any case, FileType holds half the width, so the label becomes
  // "Width  :" and a FileType of 80 is shown as 160.
  IsBinType = dataType != -1 && UpperText(DataTypeTable[size_t(dataType)].Name) == "BIN";
  if (IsBinType) {
    PutString("Width  :", fileTypeAt.row, fileTypeAt.column - LabelLead, LabelAttr);
    Put(NumberText(r.FileType * 2, 3), fileTypeAt, v);
  } else if (const int fileType = FindFileType(r.DataType, r.FileType); fileType == -1) {
    Put("<UNDEFINED>", fileTypeAt, UndefinedAttr);
  } else {
    Put(FileTypeTable[size_t(fileType)].Name, fileTypeAt, ValueAttr);
  }

  for (size_t n = 0; n < 4; ++n) {
    const sauce::Field tinfo = TInfoField(int(n));
    // Only TInfo values that have a label are drawn, each as five digits.
    if (TInfoUsed[n]) Put(NumberText(int32_t(sauce::NumberOf(r, tinfo)), 5), PlaceOf(tinfo), v);
  }

  // Each comment line is drawn at its fixed length CommentLineLength, not cut at a terminator.
  for (int line = 0; line < sauce::ShownCommentLines; ++line)
    Put(std::string_view(CommentBlock.Lines[line], sauce::CommentLineLength), CommentLine(line), v);

  for (size_t n = 0; n < 4; ++n) {
    const uint8_t bit = uint8_t(1u << n);
    // Bit n of Flags goes to box n, and only for a named bit; bits 4-7 have no box.
    if (FlagUsed[n]) Put((r.Flags & bit) ? "X" : " ", FlagBox(int(n)), v);
  }
}
