#include "prism/cli/batch.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "prism/cli/json_lister.h"
#include "prism/core/first_record.h"
#include "prism/core/ini_config.h"
#include "prism/core/keyword_parser.h"
#include "prism/core/sauce_words.h"
#include "prism/core/text_encoding.h"
#include "sauce/record_fields.h"

namespace {

// Standard output is written as it fills (a line at a time on a terminal);
// a failure's message comes after the lines before it.
void Fail(const std::string& path, const std::string& reason) {
  std::fflush(stdout);
  std::fprintf(stderr, "prism: %s: %s\n", path.c_str(), reason.c_str());
}

// ---- Setting fields --------------------------------------------------------

// The comment lines are not a field of the record: each --set comment=
// adds one line.
constexpr std::string_view CommentField = "comment";

// The record being set and the comment lines replacing the old ones.
struct Edit {
  sauce::Record& record;
  sauce::CommentBlock& block;
  int commentLines;  // set so far with --set comment=
};

std::optional<uint32_t> Number(std::string_view text, uint32_t most) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > most)
    return std::nullopt;
  return value;
}

// A text field: code page 437, padded with `pad`.
bool SetText(char* field, size_t width, char pad, std::string_view value, std::string& why) {
  const std::optional<std::string> bytes = Utf8ToCp437(value, why);
  if (!bytes) return false;
  if (bytes->size() > width) {
    why = "longer than " + std::to_string(width) + " characters";
    return false;
  }
  std::memset(field, pad, width);
  std::memcpy(field, bytes->data(), bytes->size());
  return true;
}

bool SetDate(char* date, std::string_view value, std::string& why) {
  constexpr size_t Width = 8;  // CCYYMMDD
  if (value.empty()) {
    std::memset(date, ' ', Width);
    return true;
  }
  // The length first: a shorter value has no month or day to take.
  const bool digits = value.size() == Width && Number(value, 99999999);
  const auto month = digits ? Number(value.substr(4, 2), 99) : std::nullopt;
  const auto day = digits ? Number(value.substr(6, 2), 99) : std::nullopt;
  if (!month || *month < 1 || *month > 12 || !day || *day < 1 || *day > 31) {
    why = "not a date as CCYYMMDD";
    return false;
  }
  std::memcpy(date, value.data(), Width);
  return true;
}

bool SetNumberField(sauce::Record& record, const sauce::FieldInfo& f, std::string_view value, std::string& why) {
  const uint32_t most = sauce::LargestNumber(f.width);
  const std::optional<uint32_t> number = Number(value, most);
  if (!number) {
    why = "not a number from 0 to " + std::to_string(most);
    return false;
  }
  sauce::SetNumber(record, f.field, *number);
  return true;
}

bool SetComment(Edit& edit, std::string_view value, std::string& why) {
  if (edit.commentLines == sauce::MaxCommentLines) {
    why = "more than " + std::to_string(sauce::MaxCommentLines) + " comment lines";
    return false;
  }
  return SetText(edit.block.Lines[edit.commentLines++], sauce::CommentLineLength, ' ', value, why);
}

// Applies one --set to `edit`; false with the reason for a value that does
// not fit its field, or an unknown field.
bool SetField(Edit& edit, const FieldValue& set, std::string& why) {
  if (set.field == CommentField) return SetComment(edit, set.value, why);
  const sauce::FieldInfo* f = sauce::FieldNamed(set.field);
  if (!f || !sauce::Settable(*f)) {
    why = "unknown field (" + SetFieldNames() + ")";
    return false;
  }
  char* bytes = sauce::FieldBytes(edit.record, f->field);
  switch (f->kind) {
    case sauce::FieldKind::Text: return SetText(bytes, f->width, ' ', set.value, why);
    case sauce::FieldKind::FontName: return SetText(bytes, f->width, '\0', set.value, why);
    case sauce::FieldKind::Date: return SetDate(bytes, set.value, why);
    case sauce::FieldKind::Number: return SetNumberField(edit.record, *f, set.value, why);
    case sauce::FieldKind::Fixed: break;
  }
  return false;
}

// ---- The fields as the usage names them ------------------------------------

// What a value of the field looks like.
std::string ValueForm(const sauce::FieldInfo& f) {
  switch (f.kind) {
    case sauce::FieldKind::Text: return "code page 437 text";
    case sauce::FieldKind::Date: return "CCYYMMDD";
    case sauce::FieldKind::FontName: return "font name";
    default: return "0-" + std::to_string(sauce::LargestNumber(f.width));
  }
}

// "tinfo2" follows "tinfo1": the same name with the next digit.
bool Follows(std::string_view before, std::string_view name) {
  if (name.empty() || name.size() != before.size()) return false;
  const size_t stem = name.size() - 1;
  return name.substr(0, stem) == before.substr(0, stem) && std::isdigit(uint8_t(before.back())) &&
         name.back() == before.back() + 1;
}

// The names joined by ", ", a run of numbered ones as "tinfo1-tinfo4".
std::string NameList(const std::vector<std::string_view>& names) {
  std::string text;
  for (size_t first = 0; first < names.size();) {
    size_t last = first;
    while (last + 1 < names.size() && Follows(names[last], names[last + 1])) ++last;
    if (!text.empty()) text += ", ";
    text += names[first];
    if (last > first) text += "-" + std::string(names[last]);
    first = last + 1;
  }
  return text;
}

}  // namespace

std::string SetFieldNames() {
  std::vector<std::string_view> names;
  for (const sauce::FieldInfo& f : sauce::RecordFields)
    if (sauce::Settable(f)) names.push_back(f.name);
  names.push_back(CommentField);
  return NameList(names);
}

std::string SetFieldList() {
  // Fields whose values look alike are named together, in the order the
  // first of each kind stands in the record.
  std::vector<std::pair<std::string, std::vector<std::string_view>>> forms;
  for (const sauce::FieldInfo& f : sauce::RecordFields) {
    if (!sauce::Settable(f)) continue;
    const std::string form = ValueForm(f);
    auto same = std::find_if(forms.begin(), forms.end(), [&](const auto& entry) { return entry.first == form; });
    if (same == forms.end()) same = forms.insert(forms.end(), {form, {}});
    same->second.push_back(f.name);
  }
  std::string text;
  for (const auto& [form, names] : forms) text += NameList(names) + " (" + form + "), ";
  return text + std::string(CommentField) + " (one line each time, replacing the comments)";
}

bool ApplyBatchSets(const std::vector<FieldValue>& sets, sauce::Record& record, sauce::CommentBlock& block,
               std::string& why) {
  // The lines --set comment= gives, blank beyond them; made only when one does.
  sauce::CommentBlock comments;
  if (std::any_of(sets.begin(), sets.end(), [](const FieldValue& set) { return set.field == CommentField; }))
    std::memset(comments.Lines, ' ', sizeof comments.Lines);
  Edit edit{record, comments, 0};
  for (const FieldValue& set : sets)
    if (!SetField(edit, set, why)) {
      why = "--set " + set.field + "=" + set.value + ": " + why;
      return false;
    }
  if (edit.commentLines > 0) std::memcpy(block.Lines, comments.Lines, sizeof block.Lines);
  return true;
}

namespace {

// ---- The INI settings, read when autodetection first needs them ------------

bool IniReady(std::string& why) {
  static int state = 0;  // 0 unread, 1 read, -1 failed
  static std::string failure;
  if (state == 0) {
    const std::string path = IniFilePath();
    ReserveIniTables();
    const IniFailure read = ReadIniSettings(path);
    state = read.result == 0 ? 1 : -1;
    if (read.result != 0)
      failure = "cannot detect a first record: " + path + " line " + std::to_string(IniLineNumber) + ": " +
                read.message;
  }
  why = failure;
  return state > 0;
}

bool StopOnFailure(const std::string&, const sauce::Result&) { return false; }

// ---- One file --------------------------------------------------------------

bool SetFile(const std::string& path, const CommandLine& options) {
  // One open, one lock: the record is read, edited and written while no
  // other writer can change the file.
  static sauce::CommentBlock block;
  sauce::RecordFile file;
  const sauce::Result opened =
      file.Open(path, options.dryRun ? sauce::RecordFile::Intent::Rehearse : sauce::RecordFile::Intent::Change, &block);
  if (!opened) {
    Fail(path, SauceReason(opened));
    return false;
  }
  sauce::Record record = file.FoundRecord();
  const bool found = file.HasRecord();
  std::string why;
  if (!found) {
    // A file that cannot take a record is not detected for nothing.
    if (!file.Access()) {
      Fail(path, SauceReason(file.Access()));
      return false;
    }
    // The first record the edit form would give it.
    if (!IniReady(why)) {
      Fail(path, why);
      return false;
    }
    const FileFacts facts{file.Descriptor(), file.Length(), file.ModifiedTime(), file.FirstBytes()};
    if (const sauce::Result detected = DetectRecord(&facts, path, record, StopOnFailure); !detected) {
      Fail(path, SauceReason(detected));
      return false;
    }
  } else if (!sauce::FileSizeConsistent(record.FileSize, file.FoundPlace())) {
    Fail(path, "FileSize does not match the file (--fix-filesize mends it)");
    return false;
  }
  if (!ApplyBatchSets(options.sets, record, block, why)) {
    Fail(path, why);
    return false;
  }
  // Without a comment set, the comment lines stay as the record counts them
  // (none when the file holds none); with one, the lines given are counted.
  const bool commentSet = std::any_of(options.sets.begin(), options.sets.end(),
                                      [](const FieldValue& set) { return set.field == CommentField; });
  const int lines = commentSet ? -1 : file.FoundPlace().commentPos >= 0 ? record.Comments : 0;
  const sauce::Result stored = file.Write(record, block, lines);
  if (!stored) {
    Fail(path, SauceReason(stored));
    return false;
  }
  std::printf("%s: %s\n", path.c_str(),
              options.dryRun ? (found ? "would write the record" : "would add a record")
                             : (found ? "record written" : "record added"));
  return true;
}

bool StripFile(const std::string& path, const CommandLine& options) {
  sauce::Record record;
  static sauce::CommentBlock block;
  sauce::Place place;
  const sauce::Result result = sauce::Strip(path, record, block, place, !options.dryRun);
  if (result.fault == sauce::Fault::NoRecord) return true;  // nothing to strip is no failure
  if (!result) {
    Fail(path, result.fault == sauce::Fault::FileSizeMismatch
                   ? "FileSize does not match the file (--fix-filesize mends it)"
                   : SauceReason(result));
    return false;
  }
  std::printf("%s: %s %ld bytes of SAUCE data\n", path.c_str(), options.dryRun ? "would remove" : "removed",
              long(place.recordPos + long(sizeof record) - long(record.FileSize)));
  return true;
}

bool FixFile(const std::string& path, const CommandLine& options) {
  sauce::RecordFile file;
  const sauce::Result opened =
      file.Open(path, options.dryRun ? sauce::RecordFile::Intent::Look : sauce::RecordFile::Intent::Change);
  if (!opened || !file.HasRecord()) {
    Fail(path, SauceReason(opened ? sauce::Result{sauce::Fault::NoRecord} : opened));
    return false;
  }
  const uint32_t before = file.FoundRecord().FileSize;
  uint32_t fileSize = 0;
  const sauce::Result result = file.RepairFileSize(fileSize);
  if (!result) {
    Fail(path, SauceReason(result));
    return false;
  }
  if (fileSize != before)
    std::printf("%s: %s FileSize %u to %u\n", path.c_str(), options.dryRun ? "would set" : "set", unsigned(before),
                unsigned(fileSize));
  return true;
}

}  // namespace

bool CheckBatchSets(const std::vector<FieldValue>& sets, std::string& why) {
  sauce::Record record;
  static sauce::CommentBlock block;
  sauce::Blank(record, block);
  return ApplyBatchSets(sets, record, block, why);
}

int RunBatch(const CommandLine& line) {
  bool ok = true;
  if (line.mode == Mode::Json) return ListJson(line.operands, line.recursive) ? 0 : 1;
  for (const std::string& path : line.operands) {
    switch (line.mode) {
      case Mode::Set: ok = SetFile(path, line) && ok; break;
      case Mode::Strip: ok = StripFile(path, line) && ok; break;
      default: ok = FixFile(path, line) && ok; break;
    }
  }
  std::fflush(stdout);
  return ok ? 0 : 1;
}
