#include "prism/screen/edit_record.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "prism/screen/autodetect.h"
#include "prism/screen/editor_keys.h"
#include "prism/screen/editor_screen.h"
#include "prism/core/ini_config.h"
#include "prism/core/sauce_words.h"
#include "prism/screen/messages.h"
#include "prism/screen/record_layout.h"
#include "prism/screen/record_panel.h"
#include "prism/screen/sauce_record.h"
#include "prism/core/text_ops.h"
#include "prism/screen/window_stack.h"

int FormField = 0;

namespace {

constexpr uint8_t EditAttr = 0x70, StatusAttr = 0x2F, ListAttr = 0x3F,
                  PickAttr = 0x5F;
constexpr uint8_t FieldFilled = 0;
constexpr int ListRows = 18, ListPage = 7;
constexpr uint8_t AspectLegacyBit = 0x08, AspectSquareBit = 0x10;

const CharSet EndingKeys = {EditKeyTab,  EditKeyEnter, EditKeyCtrlO, EditKeyEsc,
                            EditKeyF2,   EditKeyF10,   EditKeyUp,    EditKeyDown};
const CharSet Digits = CharSet::Range('0', '9');

// One part of Date: month, day or year. Only digits can be typed; a space
// left in it becomes "0".
uint8_t EditDatePart(const DatePart& part) {
  char* text = SauceRecord.Date + part.offset;
  const uint8_t key = EditTextField(text, part.width, part.place.column, part.place.row, Digits);
  std::replace(text, text + part.width, ' ', '0');
  PutString(std::string_view(text, size_t(part.width)), part.place.row, part.place.column, EditAttr);
  return key;
}

uint8_t EditFlag(int bit) {
  const uint8_t mask = uint8_t(1u << bit);
  char box = (SauceRecord.Flags & mask) ? 'X' : ' ';
  const ScreenPlace at = FlagBox(bit);
  const uint8_t key = EditTextField(&box, 1, at.column, at.row);
  if (box == ' ')
    SauceRecord.Flags &= uint8_t(~mask);
  else
    SauceRecord.Flags |= mask;
  KeepAspectRatioValid();
  PutString((SauceRecord.Flags & mask) ? "X" : " ", at.row, at.column, EditAttr);
  return key;
}

uint8_t EditText(sauce::Field field) {
  const ScreenPlace at = PlaceOf(field);
  return EditTextField(sauce::FieldBytes(SauceRecord, field), sauce::FieldOf(field).width, at.column, at.row);
}

// Edits field `field` of the table below; a field that is not available
// now returns `key` as it was.
//
//   0 Title  1 Author  2 Group  3 month  4 day  5 year  6 width (BIN only)
//   7-10 TInfo1-4 (with a label)  11-14 flag bits 0-3 (with a name)
//   15-24 comment lines 1-10
uint8_t EditField(int field, uint8_t key) {
  sauce::Record& r = SauceRecord;
  switch (field) {
    case 0: return EditText(sauce::Field::Title);
    case 1: return EditText(sauce::Field::Author);
    case 2: return EditText(sauce::Field::Group);
    case 3: case 4: case 5: return EditDatePart(DateParts[field - 3]);
    case 6: {
      if (!IsBinType) return key;
      // FileType is half the width: 511 is the widest that fits its byte.
      const ScreenPlace at = PlaceOf(sauce::Field::FileType);
      uint16_t width = uint16_t(r.FileType * 2);
      key = EditNumberField(width, 3, at.column, at.row, 511);
      r.FileType = uint8_t(width / 2);
      PutString(NumberText(r.FileType * 2, 3), at.row, at.column, EditAttr);
      return key;
    }
    case 7: case 8: case 9: case 10: {
      const int n = field - 7;
      if (!TInfoUsed[size_t(n)]) return key;
      const sauce::Field tinfo = TInfoField(n);
      const ScreenPlace at = PlaceOf(tinfo);
      uint16_t value = uint16_t(sauce::NumberOf(r, tinfo));
      key = EditNumberField(value, 5, at.column, at.row);
      sauce::SetNumber(r, tinfo, value);
      return key;
    }
    case 11: case 12: case 13: case 14:
      return FlagUsed[size_t(field - 11)] ? EditFlag(field - 11) : key;
    default: {
      const ScreenPlace at = CommentLine(field - 15);
      return EditTextField(CommentBlock.Lines[field - 15], sauce::CommentLineLength, at.column, at.row);
    }
  }
}

bool AnsiFlagsType() {
  const uint8_t dataType = SauceRecord.DataType, fileType = SauceRecord.FileType;
  constexpr uint8_t Character = 1, BinaryText = 5;
  return (dataType == Character && fileType <= 2) || dataType == BinaryText;
}

}  // namespace

void KeepAspectRatioValid() {
  if (AnsiFlagsType() && (SauceRecord.Flags & AspectLegacyBit))
    SauceRecord.Flags &= uint8_t(~AspectSquareBit);
}

uint8_t EditTextField(char* field, int width, int column, int row, const CharSet& accepted) {
  std::string text(field, size_t(width));
  text = StripTrailing(StripTrailing(text, ' '), '\0');
  const uint8_t key = EditLine(text, width, column, row, EditAttr, true, accepted, EndingKeys);
  text.resize(size_t(width), ' ');
  std::memcpy(field, text.data(), size_t(width));
  return key;
}

uint8_t EditNumberField(uint16_t& value, int digits, int column, int row, uint16_t most) {
  std::string text = value > 0 ? std::to_string(value) : std::string();
  const uint8_t key = EditLine(text, digits, column, row, EditAttr, true, Digits, EndingKeys);
  long number = text.empty() ? 0 : std::stol(text);
  value = uint16_t(std::min(number, long(most)));
  PutString(NumberText(value, digits), row, column, EditAttr);
  return key;
}

void PickFileType() {
  const int count = int(FileTypeTable.size());
  if (count == 0) {
    ShowError("No file types in the INI file");
    return;
  }
  const int rows = std::min(count, ListRows);
  if (!OpenWindow(18, 4, 62, rows + 5, ListAttr)) {
    ShowError("Insufficient memory to start list");
    return;
  }
  // The list opens on the record's own pair, in the middle of the window
  // where the list allows; on the first entry for a pair it does not name.
  int selected = 0, key = 0;
  while (selected < count && (FileTypeTable[size_t(selected)].DataType != SauceRecord.DataType ||
                              FileTypeTable[size_t(selected)].FileType != SauceRecord.FileType))
    ++selected;
  if (selected == count) selected = 0;
  int top = std::clamp(selected - rows / 2, 0, count - rows);
  for (;;) {
    for (int i = 0; i < rows; ++i) {
      const FileTypeEntry& e = FileTypeTable[size_t(top + i)];
      PutString(RepeatChar(' ', 43), i + 5, 19, ListAttr);
      if (const int type = FindDataTypeByCode(e.DataType); type != -1)
        PutString(DataTypeTable[size_t(type)].Name, i + 5, 20, ListAttr);
      PutString(e.Name, i + 5, 41, ListAttr);
    }
    // Arrows in the last column where entries lie beyond the window.
    if (top > 0) PutString("\x07", 5, 61, ListAttr);
    if (top + rows < count) PutString("\x08", rows + 4, 61, ListAttr);
    const int row = selected - top + 5;
    PaintAttribute(43, row, 19, PickAttr);
    key = ReadCommandKey();
    PaintAttribute(43, row, 19, ListAttr);
    MoveHighlight(key, selected, top, count, rows, ListPage);
    if (key == CommandKeyEsc) break;
    if (key == CommandKeyEnter) {
      const FileTypeEntry& e = FileTypeTable[size_t(selected)];
      if (e.DataType <= 255 && e.FileType <= 255) break;
      FieldBeep();  // codes that do not fit the record's bytes
    }
  }
  CloseWindow();
  if (key != CommandKeyEnter) return;
  const FileTypeEntry& e = FileTypeTable[size_t(selected)];
  SauceRecord.DataType = uint8_t(e.DataType);
  SauceRecord.FileType = uint8_t(e.FileType);
  SauceRecord.Flags = 0;
  DrawRecordPanel(false, true, true);
  // Values the new pair gives no label are not kept.
  uint16_t* const tinfo[4] = {&SauceRecord.TInfo1, &SauceRecord.TInfo2, &SauceRecord.TInfo3,
                              &SauceRecord.TInfo4};
  for (size_t n = 0; n < 4; ++n)
    if (!TInfoUsed[n]) *tinfo[n] = 0;
}

void EditRecord(const std::string& fileName) {
  PutString(RepeatChar(' ', 80), StatusLine, 1, StatusAttr);
  PutString("F2 for selecting DataType/FileType, F10 to save", StatusLine, 2, StatusAttr);
  // The check reads the record as well: RecordPos tells whether there is one.
  if (!RemoveSauce(fileName, true)) return;
  // F10 writes into this file or nowhere, whatever the name leads to by
  // then. A name that leads to no file now matches none later.
  sauce::FileIdentity opened;
  struct stat status;
  const bool found = stat(fileName.c_str(), &status) == 0 && S_ISREG(status.st_mode);
  if (found) opened = {status.st_dev, status.st_ino};
  const bool firstRecord = RecordPos < 0;
  if (firstRecord) Autodetect(fileName);
  DrawRecordPanel(false, true, true);

  FormField = 0;
  uint8_t key = ' ';  // moves nowhere
  for (;;) {
    if (key == EditKeyCtrlO || key == EditKeyUp) {
      FormField = (FormField + FormFieldCount - 1) % FormFieldCount;
    } else if (key == FieldFilled || key == EditKeyTab || key == EditKeyEnter ||
               key == EditKeyDown) {
      FormField = (FormField + 1) % FormFieldCount;
    } else if (key == EditKeyF2) {
      PickFileType();
      // Should the field have gone with the new pair, the form moves on
      // rather than opening the list again.
      key = EditKeyTab;
    }
    ShowNormalCursor();
    key = EditField(FormField, key);
    HideCursor();
    if (key == EditKeyEsc) break;
    if (key != EditKeyF10) continue;
    KeepAspectRatioValid();
    // A first record's FileSize is the length the file had when the form
    // opened, also when autodetection could not open it (a read-only file
    // the user has since made writable). The write checks it still has.
    if (firstRecord && found) SauceRecord.FileSize = uint32_t(status.st_size);
    if (WriteSauce(fileName, &opened)) break;
    // The form stays as typed: the user can mend the cause and save again.
    ShowError(WithReason("Error adding SAUCE", SauceReason(LastSauceResult)));
    key = ' ';
  }
  DrawRecordPanel(false, ReadSauce(fileName), false);
}
