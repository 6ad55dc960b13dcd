// The record's fields, one row each: name, offset, width and kind. The
// command line's --set and its usage, the JSON keys and the panel's places
// are all drawn from this table, so a field is described here once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sauce/sauce_record.h"

namespace sauce {

// In the order of the record; the rows of RecordFields follow it.
enum class Field : uint8_t {
  ID, Version, Title, Author, Group, Date, FileSize, DataType, FileType,
  TInfo1, TInfo2, TInfo3, TInfo4, Comments, Flags, TInfoS,
};

enum class FieldKind : uint8_t {
  Fixed,     // the identifier and the version: the format's, not the user's
  Text,      // code page 437, padded with blanks
  Date,      // CCYYMMDD, or eight blanks
  Number,    // unsigned, little-endian, `width` bytes
  FontName,  // code page 437, padded with NULs (TInfoS)
};

struct FieldInfo {
  Field field;
  std::string_view name;  // lower case: the name --set takes and the JSON key
  uint8_t offset, width;  // bytes into the record
  FieldKind kind;
  // FileSize and the comment count follow from the file's layout: the
  // library sets them when it writes, the user never does.
  bool fromLayout;
};

inline constexpr FieldInfo RecordFields[] = {
    {Field::ID, "id", offsetof(Record, ID), 5, FieldKind::Fixed, false},
    {Field::Version, "version", offsetof(Record, Version), 2, FieldKind::Fixed, false},
    {Field::Title, "title", offsetof(Record, Title), 35, FieldKind::Text, false},
    {Field::Author, "author", offsetof(Record, Author), 20, FieldKind::Text, false},
    {Field::Group, "group", offsetof(Record, Group), 20, FieldKind::Text, false},
    {Field::Date, "date", offsetof(Record, Date), 8, FieldKind::Date, false},
    {Field::FileSize, "filesize", offsetof(Record, FileSize), 4, FieldKind::Number, true},
    {Field::DataType, "datatype", offsetof(Record, DataType), 1, FieldKind::Number, false},
    {Field::FileType, "filetype", offsetof(Record, FileType), 1, FieldKind::Number, false},
    {Field::TInfo1, "tinfo1", offsetof(Record, TInfo1), 2, FieldKind::Number, false},
    {Field::TInfo2, "tinfo2", offsetof(Record, TInfo2), 2, FieldKind::Number, false},
    {Field::TInfo3, "tinfo3", offsetof(Record, TInfo3), 2, FieldKind::Number, false},
    {Field::TInfo4, "tinfo4", offsetof(Record, TInfo4), 2, FieldKind::Number, false},
    {Field::Comments, "comments", offsetof(Record, Comments), 1, FieldKind::Number, true},
    {Field::Flags, "flags", offsetof(Record, Flags), 1, FieldKind::Number, false},
    {Field::TInfoS, "tinfos", offsetof(Record, Filler), 22, FieldKind::FontName, false},
};

constexpr const FieldInfo& FieldOf(Field field) { return RecordFields[size_t(field)]; }

// The rows cover the record, in order and without a gap.
constexpr bool FieldsCoverTheRecord() {
  size_t next = 0, row = 0;
  for (const FieldInfo& f : RecordFields) {
    if (size_t(f.field) != row++ || f.offset != next) return false;
    next += f.width;
  }
  return next == sizeof(Record);
}
static_assert(FieldsCoverTheRecord(), "RecordFields describes the record byte for byte");

// A user's field: one --set may change (not the identifier, the version,
// FileSize or the comment count).
constexpr bool Settable(const FieldInfo& f) { return f.kind != FieldKind::Fixed && !f.fromLayout; }

// The row named `name` (exactly, lower case); null for none.
const FieldInfo* FieldNamed(std::string_view name);

// The field's bytes in `record`.
char* FieldBytes(Record& record, Field field);
const char* FieldBytes(const Record& record, Field field);

// A Number field's value, and setting it (cut to its width).
uint32_t NumberOf(const Record& record, Field field);
void SetNumber(Record& record, Field field, uint32_t value);

// The largest value a Number field of `width` bytes holds.
constexpr uint32_t LargestNumber(uint8_t width) {
  return width >= 4 ? UINT32_MAX : (uint32_t(1) << (8 * width)) - 1;
}

}  // namespace sauce
