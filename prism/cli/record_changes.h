// What a writing option changes in a record, as it prints it: one line a
// field, "  field: old -> new", or for a first record "  field: value" for
// the whole record. Texts are quoted as the screen shows them (code page
// 437 as UTF-8, trailing blanks and NULs left out), numbers in decimal.
#pragma once

#include <string>

#include "sauce/sauce_record.h"

// A record with the comment lines the file holds (or will hold).
struct RecordLines {
  const sauce::Record& record;
  const sauce::CommentBlock& block;
  int lines;  // how many of the block's lines belong to the record
};

// The fields that differ, in the record's order, then the comment lines
// ("  comment 2: \"old\" -> \"new\"", "(none)" for a line one side lacks).
// Empty when nothing differs.
std::string ChangedFields(const RecordLines& before, const RecordLines& after);

// Every field of a record (not the identifier or the version) and its
// comment lines.
std::string WholeRecord(const RecordLines& record);
