#include "prism/cli/batch.h"

#include <algorithm>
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

namespace {

void Fail(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "prism: %s: %s\n", path.c_str(), reason.c_str());
}

// ---- Setting fields --------------------------------------------------------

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

bool SetDate(char (&date)[8], std::string_view value, std::string& why) {
  if (value.empty()) {
    std::memset(date, ' ', sizeof date);
    return true;
  }
  // The length first: a shorter value has no month or day to take.
  const bool digits = value.size() == 8 && Number(value, 99999999);
  const auto month = digits ? Number(value.substr(4, 2), 99) : std::nullopt;
  const auto day = digits ? Number(value.substr(6, 2), 99) : std::nullopt;
  if (!month || *month < 1 || *month > 12 || !day || *day < 1 || *day > 31) {
    why = "not a date as CCYYMMDD";
    return false;
  }
  std::memcpy(date, value.data(), sizeof date);
  return true;
}

template <typename T>
bool SetNumber(T& field, std::string_view value, std::string& why) {
  constexpr uint32_t most = (uint32_t(1) << (8 * sizeof(T))) - 1;
  const std::optional<uint32_t> number = Number(value, most);
  if (!number) {
    why = "not a number from 0 to " + std::to_string(most);
    return false;
  }
  field = T(*number);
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
  sauce::Record& r = edit.record;
  const std::string_view f = set.field, v = set.value;
  if (f == "title") return SetText(r.Title, sizeof r.Title, ' ', v, why);
  if (f == "author") return SetText(r.Author, sizeof r.Author, ' ', v, why);
  if (f == "group") return SetText(r.Group, sizeof r.Group, ' ', v, why);
  if (f == "date") return SetDate(r.Date, v, why);
  if (f == "datatype") return SetNumber(r.DataType, v, why);
  if (f == "filetype") return SetNumber(r.FileType, v, why);
  if (f == "tinfo1") return SetNumber(r.TInfo1, v, why);
  if (f == "tinfo2") return SetNumber(r.TInfo2, v, why);
  if (f == "tinfo3") return SetNumber(r.TInfo3, v, why);
  if (f == "tinfo4") return SetNumber(r.TInfo4, v, why);
  if (f == "flags") return SetNumber(r.Flags, v, why);
  if (f == "tinfos") return SetText(reinterpret_cast<char*>(r.Filler), sizeof r.Filler, '\0', v, why);
  if (f == "comment") return SetComment(edit, v, why);
  why = "unknown field (title, author, group, date, datatype, filetype, tinfo1-tinfo4, flags, tinfos, comment)";
  return false;
}

}  // namespace

bool ApplyBatchSets(const std::vector<FieldValue>& sets, sauce::Record& record, sauce::CommentBlock& block,
               std::string& why) {
  sauce::CommentBlock comments;
  sauce::Record unused;
  sauce::Blank(unused, comments);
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
  sauce::Record record;
  static sauce::CommentBlock block;
  sauce::Place place;
  const sauce::Result loaded = sauce::Load(path, record, block, place);
  std::string why;
  if (loaded.fault == sauce::Fault::NoRecord) {
    // The first record the edit form would give it.
    if (!IniReady(why)) {
      Fail(path, why);
      return false;
    }
    if (const sauce::Result detected = DetectRecord(path, record, StopOnFailure); !detected) {
      Fail(path, SauceReason(detected));
      return false;
    }
  } else if (!loaded) {
    Fail(path, SauceReason(loaded));
    return false;
  } else if (!sauce::FileSizeConsistent(record.FileSize, place)) {
    Fail(path, "FileSize does not match the file (--fix-filesize mends it)");
    return false;
  }
  if (!ApplyBatchSets(options.sets, record, block, why)) {
    Fail(path, why);
    return false;
  }
  // Without a comment set, the comment lines stay as the record counts them.
  const bool commentSet = std::any_of(options.sets.begin(), options.sets.end(),
                                      [](const FieldValue& set) { return set.field == "comment"; });
  const int lines = loaded && !commentSet && place.commentPos >= 0 ? record.Comments : -1;
  const sauce::Result stored = sauce::Store(path, record, block, nullptr, !options.dryRun, lines);
  if (!stored) {
    Fail(path, SauceReason(stored));
    return false;
  }
  std::printf("%s: %s\n", path.c_str(),
              options.dryRun ? (loaded ? "would write the record" : "would add a record")
                             : (loaded ? "record written" : "record added"));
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
  sauce::Record record;
  static sauce::CommentBlock block;
  sauce::Place place;
  const sauce::Result loaded = sauce::Load(path, record, block, place);
  if (!loaded) {
    Fail(path, SauceReason(loaded));
    return false;
  }
  uint32_t fileSize = 0;
  const sauce::Result result = sauce::RepairFileSize(path, fileSize, !options.dryRun);
  if (!result) {
    Fail(path, SauceReason(result));
    return false;
  }
  if (fileSize != record.FileSize)
    std::printf("%s: %s FileSize %u to %u\n", path.c_str(), options.dryRun ? "would set" : "set",
                unsigned(record.FileSize), unsigned(fileSize));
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
    std::fflush(stdout);
  }
  return ok ? 0 : 1;
}
