// Where the record panel shows each field of the record and the edit form
// edits it: one place a field, keyed by the SAUCE library's fields (whose
// widths come from the library's table).
#pragma once

#include <string_view>

#include "sauce/record_fields.h"

struct ScreenPlace {
  int row = 0, column = 0;
};

// A field's label stands this many columns left of its value.
constexpr int LabelLead = 9;

struct PanelField {
  sauce::Field field;
  std::string_view label;
  ScreenPlace value;  // where the value (the date's month, the first flag box) starts
};

// In the order the labels are drawn.
inline constexpr PanelField PanelFields[] = {
    {sauce::Field::Title, "Title  :", {5, 26}},
    {sauce::Field::Author, "Author :", {6, 26}},
    {sauce::Field::Group, "Group  :", {6, 59}},
    {sauce::Field::FileSize, "Size   :", {7, 26}},
    {sauce::Field::Date, "Date   :   /  /", {7, 59}},
    {sauce::Field::DataType, "DataTyp:", {8, 26}},
    {sauce::Field::FileType, "FileTyp:", {8, 59}},  // or the width, for "BIN"
    {sauce::Field::TInfo1, "TInfo1 :", {9, 26}},
    {sauce::Field::TInfo2, "TInfo2 :", {9, 59}},
    {sauce::Field::TInfo3, "TInfo3 :", {10, 26}},
    {sauce::Field::TInfo4, "TInfo4 :", {10, 59}},
    {sauce::Field::Flags, "Flags  :", {11, 26}},
};

// Where `field`'s value stands; {0, 0} for a field the panel does not show.
constexpr ScreenPlace PlaceOf(sauce::Field field) {
  for (const PanelField& f : PanelFields)
    if (f.field == field) return f.value;
  return {};
}

constexpr int TextWidth(sauce::Field field) { return sauce::FieldOf(field).width; }

// The date as month/day/year, each part where the label's slashes leave room.
struct DatePart {
  int offset, width;  // in Date (CCYYMMDD)
  ScreenPlace place;
};
inline constexpr DatePart DateParts[] = {
    {4, 2, PlaceOf(sauce::Field::Date)},
    {6, 2, {PlaceOf(sauce::Field::Date).row, PlaceOf(sauce::Field::Date).column + 3}},
    {0, 4, {PlaceOf(sauce::Field::Date).row, PlaceOf(sauce::Field::Date).column + 6}},
};

// TInfo n (0-3) in the order of the record, and its label right of its
// five digits.
constexpr sauce::Field TInfoField(int n) { return sauce::Field(int(sauce::Field::TInfo1) + n); }
constexpr int TInfoLabelLead = 6;

// Flag bit n's box ("X" or blank); "=" right of it, then its name.
constexpr ScreenPlace FlagBox(int bit) {
  return {PlaceOf(sauce::Field::Flags).row, PlaceOf(sauce::Field::Flags).column + 14 * bit};
}

// "Comments" and the ten lines under it.
constexpr ScreenPlace CommentsLabel{12, 17};
constexpr ScreenPlace CommentLine(int line) { return {CommentsLabel.row + 1 + line, CommentsLabel.column}; }
