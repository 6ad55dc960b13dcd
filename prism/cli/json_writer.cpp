/*
 * Builds the single JSON line that describes a file. AppendFileJson writes the path, the size, the
 * record's fields in RecordFields order, the comment lines and the problem list. Every string goes
 * through AppendJsonString, which decodes UTF-8 and then escapes each code point with
 * AppendEscaped. AppendNumber and AppendField end each pair with a comma, so the key that follows
 * needs no separator of its own.
 */
#include "prism/cli/json_writer.h"

#include <cstdio>
#include <cstring>

#include "console/cp437.h"
#include "prism/cli/art_facts.h"
#include "prism/core/text_encoding.h"
#include "sauce/record_fields.h"

namespace {

void AppendEscaped(std::string& out, char32_t c) {
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  if (c < 0x20 || c == 0x7F) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(c));
    out += escape;
  } else {
    console::AppendUtf8(out, c);
  }
}

void AppendKey(std::string& out, std::string_view key) {
  out += '"';
  out += key;
  out += "\":";
}

void AppendNumber(std::string& out, std::string_view key, uint64_t value) {
  AppendKey(out, key);
  out += std::to_string(value);
  out += ',';
}

// The field is read by its fixed width, not up to a terminator.
void AppendField(std::string& out, std::string_view key, const char* field, size_t width) {
  AppendKey(out, key);
  AppendJsonString(out, FieldToUtf8(field, width));
  out += ',';
}

// True only when all eight bytes are digits or all eight are blank (space or NUL); digits followed
// by spaces fail both tests.
bool DateLooksRight(const char (&date)[8]) {
  bool digits = true, blank = true;
  for (char c : date) {
    digits = digits && c >= '0' && c <= '9';
    blank = blank && (c == ' ' || c == '\0');
  }
  return digits || blank;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (size_t at = 0; at < text.size();) {
    const std::optional<char32_t> c = console::DecodeUtf8(text, at);
    // A sequence DecodeUtf8 rejects becomes U+FFFD, so the output is always valid UTF-8.
    AppendEscaped(out, c ? *c : 0xFFFD);
  }
  out += '"';
}

std::vector<std::string_view> RecordProblems(const FileReport& report) {
  std::vector<std::string_view> problems;
  // With no record there are no problems: an empty list, not null.
  if (!report.record) return problems;
  const sauce::Record& r = *report.record;
  if (!sauce::FileSizeConsistent(r.FileSize, report.place)) problems.push_back("filesize");
  // The short-circuit keeps report.comments unread when commentPos says the block was not found.
  if (r.Comments > 0 && (report.place.commentPos < 0 || std::memcmp(report.comments->ID, "COMNT", 5) != 0))
    problems.push_back("comments");
  if (!DateLooksRight(r.Date)) problems.push_back("date");
  return problems;
}

void AppendFileJson(std::string& out, const FileReport& report) {
  out += '{';
  AppendKey(out, "path");
  AppendJsonString(out, report.path);
  out += ',';
  // "path_bytes" keeps what U+FFFD lost in "path"; a lone byte 0xE9, for example, appears there as
  // 233.
  if (!console::IsValidUtf8(report.path)) {
    AppendKey(out, "path_bytes");
    out += '[';
    for (size_t i = 0; i < report.path.size(); ++i) {
      if (i) out += ',';
      out += std::to_string(uint8_t(report.path[i]));
    }
    out += "],";
  }
  AppendNumber(out, "size", report.size);
  AppendKey(out, "sauce");
  if (const sauce::Record* r = report.record) {
    out += '{';
    for (const sauce::FieldInfo& f : sauce::RecordFields) {
      // "SAUCE" in every record; the comment lines below stand for their count.
      if (f.field == sauce::Field::ID || f.field == sauce::Field::Comments) continue;
      // Numbers are written bare and texts quoted; each pair ends with a comma, so the comments
      // key can follow it directly.
      if (f.kind == sauce::FieldKind::Number)
        AppendNumber(out, f.name, sauce::NumberOf(*r, f.field));
      else
        AppendField(out, f.name, sauce::FieldBytes(*r, f.field), f.width);
    }
    AppendKey(out, sauce::FieldOf(sauce::Field::Comments).name);
    out += '[';
    // Lines the file does not hold are not shown.
    const int lines = report.place.commentPos >= 0 ? r->Comments : 0;
    for (int n = 0; n < lines; ++n) {
      if (n) out += ',';
      AppendJsonString(out, FieldToUtf8(report.comments->Lines[n], sauce::CommentLineLength));
    }
    out += "]}";
  } else {
    out += "null";
  }
  // This comma ends the sauce value, whether it is an object or null.
  out += ',';
  AppendKey(out, "problems");
  out += '[';
  bool first = true;
  for (std::string_view problem : RecordProblems(report)) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, problem);
  }
  out += ']';
  if (report.art) AppendArtJson(out, *report.art);
  // The newline ends the object, so each file takes exactly one line.
  out += "}\n";
}
