// The batch command line's values: --set and --fill options of any field
// name (the real ones and others) with any bytes as values, then the whole
// command line as prism reads it before touching a file.
//   - Applying the values to a blank record either succeeds or names the
//     first one that failed ("--set FIELD=VALUE: reason").
//   - After a success every field holds the last value set for it: text as
//     its code page 437 bytes padded with blanks (tinfos with NULs),
//     numbers as given, dates as eight digits of a real month and day or
//     blank; comment lines in order; nothing else changed. A --fill sets
//     its field only while the field is blank, and its comment lines only
//     when no --set comment= is given; its value is checked all the same.
//   - The command line with those options and a file is accepted exactly
//     when the values are; any other command line is accepted, refused
//     with exit code 2 or answers --help and --version, and never throws.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "prism/cli/batch.h"
#include "prism/cli/command_line.h"
#include "prism/core/text_encoding.h"
#include "tests/fuzz/fuzz_support.h"

using fuzz::Require;

namespace {

const char* const Fields[] = {"title",  "author", "group",  "date",   "datatype", "filetype",
                              "tinfo1", "tinfo2", "tinfo3", "tinfo4", "flags",    "tinfos",
                              "comment", "colour", "", "Title"};

struct Text {
  size_t offset, width;
  char pad;
};

const std::map<std::string, Text> TextFields = {
    {"title", {offsetof(sauce::Record, Title), 35, ' '}},
    {"author", {offsetof(sauce::Record, Author), 20, ' '}},
    {"group", {offsetof(sauce::Record, Group), 20, ' '}},
    {"tinfos", {offsetof(sauce::Record, Filler), 22, '\0'}},
};

const std::map<std::string, std::pair<size_t, uint32_t>> NumberFields = {
    {"datatype", {offsetof(sauce::Record, DataType), 255}},
    {"filetype", {offsetof(sauce::Record, FileType), 255}},
    {"tinfo1", {offsetof(sauce::Record, TInfo1), 65535}},
    {"tinfo2", {offsetof(sauce::Record, TInfo2), 65535}},
    {"tinfo3", {offsetof(sauce::Record, TInfo3), 65535}},
    {"tinfo4", {offsetof(sauce::Record, TInfo4), 65535}},
    {"flags", {offsetof(sauce::Record, Flags), 255}},
};

// Digits only (leading zeros too), no sign or blank, and within `most`.
std::optional<uint32_t> Digits(const std::string& text, uint32_t most) {
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + uint64_t(c - '0');
    if (value > most) return std::nullopt;
  }
  return uint32_t(value);
}

bool IsDate(const std::string& v) {
  if (v.empty()) return true;
  if (v.size() != 8 || !Digits(v, 99999999)) return false;
  const int month = std::stoi(v.substr(4, 2)), day = std::stoi(v.substr(6, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// What the values make of a blank record, worked out field by field; the
// reason is not modelled, only whether one value fails.
bool BlankBytes(const char* bytes, size_t width) {
  for (size_t i = 0; i < width; ++i)
    if (bytes[i] != ' ' && bytes[i] != '\0') return false;
  return true;
}

bool Expected(const std::vector<FieldValue>& sets, sauce::Record& r, sauce::CommentBlock& block) {
  // The block starts blank: --fill comment= lines are taken unless a --set
  // comment= is given.
  bool setComments = false;
  for (const FieldValue& set : sets) setComments = setComments || (set.field == "comment" && !set.fill);
  int comments = 0, filled = 0;
  sauce::CommentBlock lines;
  sauce::Record unused;
  sauce::Blank(unused, lines);
  for (const FieldValue& set : sets) {
    auto* bytes = reinterpret_cast<char*>(&r);
    if (const auto text = TextFields.find(set.field); text != TextFields.end()) {
      std::string why;
      const std::optional<std::string> cp437 = Utf8ToCp437(set.value, why);
      if (!cp437 || cp437->size() > text->second.width) return false;
      if (set.fill && !BlankBytes(bytes + text->second.offset, text->second.width)) continue;
      std::memset(bytes + text->second.offset, text->second.pad, text->second.width);
      std::memcpy(bytes + text->second.offset, cp437->data(), cp437->size());
    } else if (const auto number = NumberFields.find(set.field); number != NumberFields.end()) {
      const auto [offset, most] = number->second;
      const std::optional<uint32_t> value = Digits(set.value, most);
      if (!value) return false;
      const bool zero = bytes[offset] == 0 && (most <= 255 || bytes[offset + 1] == 0);
      if (set.fill && !zero) continue;
      bytes[offset] = char(*value & 0xFF);
      if (most > 255) bytes[offset + 1] = char(*value >> 8);
    } else if (set.field == "date") {
      if (!IsDate(set.value)) return false;
      if (set.fill && !BlankBytes(r.Date, 8)) continue;
      std::memcpy(r.Date, set.value.empty() ? "        " : set.value.data(), 8);
    } else if (set.field == "comment") {
      std::string why;
      const std::optional<std::string> cp437 = Utf8ToCp437(set.value, why);
      int& count = set.fill && setComments ? filled : comments;
      if (count == sauce::MaxCommentLines || !cp437 || cp437->size() > size_t(sauce::CommentLineLength)) return false;
      if (&count == &filled) {
        ++filled;  // checked, not taken
        continue;
      }
      std::memset(lines.Lines[comments], ' ', sauce::CommentLineLength);
      std::memcpy(lines.Lines[comments], cp437->data(), cp437->size());
      ++comments;
    } else {
      return false;
    }
  }
  if (comments > 0) std::memcpy(block.Lines, lines.Lines, sizeof block.Lines);
  return true;
}

// Mostly UTF-8 text with digits, blanks and the odd invalid byte.
std::string Value(fuzz::Reader& in) {
  std::string value = in.Bytes(48);
  for (char& c : value)
    if (c == '\0') c = '0';
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Reader in{data, size};
  std::vector<FieldValue> sets(size_t(in.Below(12)));
  for (FieldValue& set : sets) {
    set.field = Fields[in.Below(int(std::size(Fields)))];
    set.value = Value(in);
    set.fill = in.Below(4) == 0;
  }

  sauce::Record record, expected;
  sauce::CommentBlock block, expectedBlock;
  sauce::Blank(record, block);
  sauce::Blank(expected, expectedBlock);
  std::string why;
  const bool applied = ApplyBatchSets(sets, record, block, why);
  const bool fits = Expected(sets, expected, expectedBlock);
  Require(applied == fits, "the values are taken exactly when each fits its field");
  if (applied) {
    Require(std::memcmp(&record, &expected, sizeof record) == 0, "the record holds the last value of each field");
    Require(std::memcmp(&block, &expectedBlock, sizeof block) == 0, "the comment lines in order");
  } else {
    bool named = false;
    for (const FieldValue& set : sets)
      named = named || why.starts_with((set.fill ? "--fill " : "--set ") + set.field + "=" + set.value + ": ");
    Require(named, "a refusal names the value");
  }

  // The same values on a command line, with a file.
  std::vector<std::string> arguments = {"prism"};
  for (const FieldValue& set : sets) {
    const std::string option = set.fill ? "--fill" : "--set";
    if (in.Next() & 1) {
      arguments.push_back(option);
      arguments.push_back(set.field + "=" + set.value);
    } else {
      arguments.push_back(option + "=" + set.field + "=" + set.value);
    }
  }
  // The rest of the input: more arguments, split at NUL bytes.
  const bool plain = in.Next() & 1;
  if (plain) arguments.push_back("ART.ANS");
  std::string rest(reinterpret_cast<const char*>(data + in.at), size - in.at);
  if (!plain) {
    for (size_t start = 0, end; start <= rest.size(); start = end + 1) {
      end = std::min(rest.find('\0', start), rest.size());
      arguments.push_back(rest.substr(start, end - start));
    }
  }
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  CommandLine line;
  const int code = ReadCommandLine(int(arguments.size()), argv.data(), line);
  bool asksHelp = false;
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    asksHelp = asksHelp || argument == "--help" || argument == "--version";
  }
  Require(code == -1 || code == 2 || (asksHelp && code == 0),
          "accepted, refused as a usage error, or answered --help or --version");
  if (plain && !sets.empty())
    Require((code == -1) == applied, "the command line is taken exactly when its values are");
  return 0;
}
