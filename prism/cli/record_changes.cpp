/*
 * Renders records as the indented lines a writing option prints. ChangedFields compares two
 * records field by field in RecordFields order and then compares their comment lines; WholeRecord
 * lists a single record. Both skip Fixed fields and format values through ValueOf, with texts
 * quoted via FieldToUtf8 and numbers in decimal. LineOf gives each comment line, or "(none)" past
 * the record's count.
 */
#include "prism/cli/record_changes.h"

#include <algorithm>
#include <cstring>

#include "prism/core/text_encoding.h"
#include "sauce/record_fields.h"

namespace {

std::string Quoted(const char* bytes, size_t width) { return "\"" + FieldToUtf8(bytes, width) + "\""; }

std::string ValueOf(const sauce::Record& record, const sauce::FieldInfo& f) {
  if (f.kind == sauce::FieldKind::Number) return std::to_string(sauce::NumberOf(record, f.field));
  return Quoted(sauce::FieldBytes(record, f.field), f.width);
}

std::string LineOf(const RecordLines& r, int n) {
  return n < r.lines ? Quoted(r.block.Lines[n], sauce::CommentLineLength) : "(none)";
}

}  // namespace

std::string ChangedFields(const RecordLines& before, const RecordLines& after) {
  std::string text;
  for (const sauce::FieldInfo& f : sauce::RecordFields) {
    if (f.kind == sauce::FieldKind::Fixed) continue;
    // The bytes decide: a text padded with NULs and the same text padded
    // with blanks read alike and are still a change.
    if (std::memcmp(sauce::FieldBytes(before.record, f.field), sauce::FieldBytes(after.record, f.field), f.width) == 0)
      continue;
    text += "  " + std::string(f.name) + ": " + ValueOf(before.record, f) + " -> " + ValueOf(after.record, f) + "\n";
  }
  for (int n = 0; n < std::max(before.lines, after.lines); ++n) {
    // A line is the same only when both sides hold it and its bytes match.
    const bool same = n < before.lines && n < after.lines &&
                      std::memcmp(before.block.Lines[n], after.block.Lines[n], sauce::CommentLineLength) == 0;
    const std::string old = LineOf(before, n), now = LineOf(after, n);
    if (!same) text += "  comment " + std::to_string(n + 1) + ": " + old + " -> " + now + "\n";
  }
  return text;
}

std::string WholeRecord(const RecordLines& r) {
  std::string text;
  for (const sauce::FieldInfo& f : sauce::RecordFields)
    if (f.kind != sauce::FieldKind::Fixed) text += "  " + std::string(f.name) + ": " + ValueOf(r.record, f) + "\n";
  for (int n = 0; n < r.lines; ++n) text += "  comment " + std::to_string(n + 1) + ": " + LineOf(r, n) + "\n";
  return text;
}
