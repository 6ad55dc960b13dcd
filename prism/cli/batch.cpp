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

#include "prism/cli/file_walk.h"
#include "prism/cli/json_lister.h"
#include "prism/cli/record_changes.h"
#include "prism/cli/standard_output.h"
#include "prism/core/escaped_text.h"
#include "prism/core/first_record.h"
#include "prism/core/ini_config.h"
#include "prism/core/keyword_parser.h"
#include "prism/core/sauce_words.h"
#include "prism/core/text_encoding.h"
#include "sauce/record_fields.h"

namespace {

// Standard output is written as it fills (a line at a time on a terminal);
// a failure's message comes after the lines before it.
void Fail(const std::string& path, const std::string& reason) { ReportFailure(path, reason); }

// What a writing option prints for a file it changed (or would change).
// `fields` is lines, each escaped on its own.
void Say(const std::string& path, std::string_view what, std::string_view fields = {}) {
  std::string text = EscapedForMessage(path) + ": " + std::string(what) + "\n";
  for (size_t at = 0, end; at < fields.size(); at = end + 1) {
    end = std::min(fields.find('\n', at), fields.size());
    text += EscapedForMessage(fields.substr(at, end - at)) + "\n";
  }
  PutOut(text);
}

// ---- Setting fields --------------------------------------------------------

// The comment lines are not a field of the record: each --set comment=
// adds one line.
constexpr std::string_view CommentField = "comment";

// The record being set and the comment lines replacing the old ones.
struct Edit {
  sauce::Record& record;
  sauce::CommentBlock& block;
  int commentLines;  // set so far with --set comment= (or --fill comment=)
};

bool Blank(const char* bytes, size_t width) {
  for (size_t i = 0; i < width; ++i)
    if (bytes[i] != ' ' && bytes[i] != '\0') return false;
  return true;
}

// Whether --fill may set the field: it is blank (texts and the date all
// blanks or NULs, numbers 0).
bool FieldIsBlank(const sauce::Record& record, const sauce::FieldInfo& f) {
  if (f.kind == sauce::FieldKind::Number) return sauce::NumberOf(record, f.field) == 0;
  return Blank(sauce::FieldBytes(record, f.field), f.width);
}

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
// A --fill that finds its field set leaves it (the value was checked).
bool SetField(Edit& edit, const FieldValue& set, std::string& why) {
  if (set.field == CommentField) return SetComment(edit, set.value, why);
  const sauce::FieldInfo* f = sauce::FieldNamed(set.field);
  if (!f || !sauce::Settable(*f)) {
    why = "unknown field (" + SetFieldNames() + ")";
    return false;
  }
  if (set.fill && !FieldIsBlank(edit.record, *f)) {
    sauce::Record scratch;
    sauce::Blank(scratch);
    Edit check{scratch, edit.block, 0};
    return SetField(check, {set.field, set.value, false}, why);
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
  // The lines --set comment= gives, blank beyond them; made only when one
  // does. --fill comment= gives its lines only to a record without any,
  // and not beside --set comment=.
  const auto comments = [&](bool fill) {
    return std::any_of(sets.begin(), sets.end(),
                       [&](const FieldValue& set) { return set.field == CommentField && set.fill == fill; });
  };
  const bool setComments = comments(false);
  const bool fillComments = !setComments && comments(true) && sauce::UsedCommentLines(block) == 0;
  static sauce::CommentBlock lines;  // large: kept out of the stack
  if (setComments || fillComments) std::memset(lines.Lines, ' ', sizeof lines.Lines);
  Edit edit{record, lines, 0};
  static sauce::CommentBlock unused;
  Edit skipped{record, unused, 0};  // comment lines checked, not taken
  for (const FieldValue& set : sets) {
    const bool taken = set.field != CommentField || !set.fill || fillComments;
    if (!SetField(taken ? edit : skipped, set, why)) {
      why = (set.fill ? "--fill " : "--set ") + set.field + "=" + set.value + ": " + why;
      return false;
    }
  }
  if (edit.commentLines > 0) std::memcpy(block.Lines, lines.Lines, sizeof block.Lines);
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

// A file a writing option works on: the name it is reported by, and the
// name it is opened by (the same, or the walk's own descriptor of it as
// /proc/self/fd/N, so that the file the walk found is the one changed).
struct Target {
  const std::string& path;
  std::string open;
};

std::string OpenFailure(const sauce::Result& result) {
  // A directory named without --recursive: its files are not changed unasked.
  if (result.fault == sauce::Fault::Open && result.error == EISDIR)
    return SauceReason(result) + " (--recursive changes the files in it)";
  return SauceReason(result);
}

bool SetFile(const Target& target, const CommandLine& options) {
  const std::string& path = target.path;
  // One open, one lock: the record is read, edited and written while no
  // other writer can change the file.
  static sauce::CommentBlock block, before;  // large: kept out of the stack
  sauce::RecordFile file;
  const sauce::Result opened = file.Open(
      target.open, options.dryRun ? sauce::RecordFile::Intent::Rehearse : sauce::RecordFile::Intent::Change, &block);
  if (!opened) {
    Fail(path, OpenFailure(opened));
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
  // The comment lines the file holds (none when the record's block is not
  // there); without a comment set they stay, with one the lines given count.
  const int heldLines = file.FoundPlace().commentPos >= 0 ? record.Comments : 0;
  sauce::Record old = record;
  std::memcpy(&before, &block, sizeof block);
  if (!ApplyBatchSets(options.sets, record, block, why)) {
    Fail(path, why);
    return false;
  }
  const bool linesGiven = std::memcmp(before.Lines, block.Lines, sizeof block.Lines) != 0;
  const int lines = linesGiven ? sauce::UsedCommentLines(block) : heldLines;
  record.Comments = uint8_t(lines);
  const std::string changes = found ? ChangedFields({old, before, heldLines}, {record, block, lines})
                                    : WholeRecord({record, block, lines});
  // A record that would come out as it is needs no write (a --fill that
  // found every field set).
  if (changes.empty()) return true;
  const sauce::Result stored = file.Write(record, block, lines);
  if (!stored) {
    Fail(path, SauceReason(stored));
    return false;
  }
  Say(path,
      options.dryRun ? (found ? "would write the record" : "would add a record")
                     : (found ? "record written" : "record added"),
      changes);
  return true;
}

bool StripFile(const Target& target, const CommandLine& options) {
  const std::string& path = target.path;
  sauce::Record record;
  static sauce::CommentBlock block;
  sauce::Place place;
  const sauce::Result result = sauce::Strip(target.open, record, block, place, !options.dryRun);
  if (result.fault == sauce::Fault::NoRecord) return true;  // nothing to strip is no failure
  if (!result) {
    Fail(path, result.fault == sauce::Fault::FileSizeMismatch
                   ? "FileSize does not match the file (--fix-filesize mends it)"
                   : OpenFailure(result));
    return false;
  }
  Say(path, std::string(options.dryRun ? "would remove " : "removed ") +
                std::to_string(long(place.recordPos + long(sizeof record) - long(record.FileSize))) +
                " bytes of SAUCE data");
  return true;
}

bool FixFile(const Target& target, const CommandLine& options) {
  const std::string& path = target.path;
  sauce::RecordFile file;
  const sauce::Result opened =
      file.Open(target.open, options.dryRun ? sauce::RecordFile::Intent::Look : sauce::RecordFile::Intent::Change);
  if (!opened) {
    Fail(path, OpenFailure(opened));
    return false;
  }
  // Nothing to mend is no failure, as with --strip.
  if (!file.HasRecord()) return true;
  const sauce::Record before = file.FoundRecord();
  uint32_t fileSize = 0;
  const sauce::Result result = file.RepairFileSize(fileSize);
  if (!result) {
    Fail(path, SauceReason(result));
    return false;
  }
  if (fileSize != before.FileSize) {
    sauce::Record after = before;
    after.FileSize = fileSize;
    static sauce::CommentBlock noLines;
    Say(path, options.dryRun ? "would repair FileSize" : "FileSize repaired",
        ChangedFields({before, noLines, 0}, {after, noLines, 0}));
  }
  return true;
}

bool ChangeFile(const Target& target, const CommandLine& line) {
  switch (line.mode) {
    case Mode::Set: return SetFile(target, line);
    case Mode::Strip: return StripFile(target, line);
    default: return FixFile(target, line);
  }
}

// --recursive: the walk --json takes (name order, links and special files
// inside a directory passed over), each file changed through the walk's
// own descriptor of it.
bool ChangeWalked(const CommandLine& line) {
  FileWalk walk;
  walk.recursive = true;
  walk.file = [&](int fd, const std::string& path, const struct stat&) {
    const bool ok = ChangeFile({path, "/proc/self/fd/" + std::to_string(fd)}, line);
    FlushOut();
    return ok;
  };
  walk.failure = [](const std::string& path, const std::string& reason) { Fail(path, reason); };
  walk.stop = [] { return OutputFailed(); };
  return WalkFiles(line.operands, walk);
}

}  // namespace

bool RefuseArchiveMember(const std::string& memberPath) {
  Fail(memberPath, "read-only (a member of an archive)");
  return false;
}

bool CheckBatchSets(const std::vector<FieldValue>& sets, std::string& why) {
  sauce::Record record;
  static sauce::CommentBlock block;
  sauce::Blank(record, block);
  return ApplyBatchSets(sets, record, block, why);
}

int RunBatch(const CommandLine& line) {
  EndQuietlyOnClosedPipe();
  if (line.mode == Mode::Json) return ListJson(line.operands, line.recursive, line.art) ? 0 : 1;
  bool ok = true;
  if (line.recursive) {
    ok = ChangeWalked(line);
  } else {
    for (const std::string& path : line.operands) {
      if (OutputFailed()) break;
      ok = ChangeFile({path, path}, line) && ok;
    }
  }
  FlushOut();
  return ok && !OutputFailed() ? 0 : 1;
}
