/*
 * Runs prism's batch command line. ReadBatchOptions turns the arguments into one action with its
 * paths and --set values, and checks every value on a blank record first. RunBatch then hands each
 * path to SetFile, StripFile or FixFile, or to a JsonLister for --json. ApplyBatchSets is the one
 * place --set values reach a record, both for that check and for each file. A failing file prints
 * its reason on standard error and the run goes on; the INI settings that first-record detection
 * needs are read at most once, on first need.
 */
#include "prism/batch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "prism/autodetect.h"
#include "prism/ini_config.h"
#include "prism/json_writer.h"
#include "prism/keyword_parser.h"
#include "prism/sauce_record.h"
#include "prism/text_encoding.h"

namespace {

constexpr std::string_view BatchOptionNames[] = {"--json", "--set", "--strip", "--fix-filesize",
                                                 "--recursive", "--dry-run"};

// Matches the bare name or the NAME=... form; when the argument starts with the name without being
// equal it is longer, so argument[name.size()] is in range.
bool IsBatchOption(std::string_view argument) {
  for (std::string_view name : BatchOptionNames)
    if (argument == name || (argument.starts_with(name) && argument[name.size()] == '=')) return true;
  return false;
}

// Returns 2, the usage-error exit code, so callers can return its result directly.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "prism: %s\nTry 'prism --help' for more.\n", message.c_str());
  return 2;
}

void Fail(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "prism: %s: %s\n", path.c_str(), reason.c_str());
}

// ---- Setting fields --------------------------------------------------------

// The record being set and the comment lines replacing the old ones.
struct Edit {
  SauceRecordData& record;
  CommentBlockData& block;
  // Also the index in block.Lines that the next comment line fills, which SetComment keeps from
  // passing MaxCommentLines.
  int commentLines;  // set so far with --set comment=
};

// Parses all of text as a decimal uint32_t no greater than most. Empty text, a sign, a leading
// space, any trailing character or overflow gives nullopt. Example: "255" with most 255 gives 255,
// while "256" or "25x" gives nullopt.
std::optional<uint32_t> Number(std::string_view text, uint32_t most) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > most)
    return std::nullopt;
  return value;
}

// A text field: code page 437, padded with `pad`.
bool SetText(char* field, size_t width, char pad, std::string_view value, std::string& why) {
  // Utf8ToCp437 fills why when the text has no code page 437 form. The width is checked on the
  // converted single-byte text, so a character taking several UTF-8 bytes counts once.
  const std::optional<std::string> bytes = Utf8ToCp437(value, why);
  if (!bytes) return false;
  if (bytes->size() > width) {
    why = "longer than " + std::to_string(width) + " characters";
    return false;
  }
  // The whole field is padded first so a shorter value leaves no old bytes behind; no terminator
  // is written, so a value of exactly width bytes fills the field.
  std::memset(field, pad, width);
  std::memcpy(field, bytes->data(), bytes->size());
  return true;
}

bool SetDate(char (&date)[8], std::string_view value, std::string& why) {
  // An empty value gives the blank date of eight spaces.
  if (value.empty()) {
    std::memset(date, ' ', sizeof date);
    return true;
  }
  // The length first: a shorter value has no month or day to take.
  const bool digits = value.size() == 8 && Number(value, 99999999);
  // digits holds only for exactly eight decimal digits, since Number must consume its whole text;
  // the month is then characters 4-5 and the day 6-7. Example: "19991231" gives month 12 and day
  // 31, and "199912" fails on its length.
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
  // The largest value a field of that size holds: 255 for a one-byte field, 65535 for a two-byte
  // one.
  constexpr uint32_t most = (uint32_t(1) << (8 * sizeof(T))) - 1;
  const std::optional<uint32_t> number = Number(value, most);
  if (!number) {
    why = "not a number from 0 to " + std::to_string(most);
    return false;
  }
  // The range check above makes this narrowing keep the value.
  field = T(*number);
  return true;
}

bool SetComment(Edit& edit, std::string_view value, std::string& why) {
  // Once MaxCommentLines lines are set, a further comment is refused; otherwise the next line is
  // filled and padded with blanks to CommentLineLength.
  if (edit.commentLines == MaxCommentLines) {
    why = "more than " + std::to_string(MaxCommentLines) + " comment lines";
    return false;
  }
  return SetText(edit.block.Lines[edit.commentLines++], CommentLineLength, ' ', value, why);
}

// Applies one --set to `edit`; false with the reason for a value that does
// not fit its field, or an unknown field.
bool SetField(Edit& edit, const FieldValue& set, std::string& why) {
  SauceRecordData& r = edit.record;
  const std::string_view f = set.field, v = set.value;
  // Names match exactly, in lower case, and each goes to its own setter.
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
  // tinfos writes the Filler bytes as text padded with NULs, not blanks.
  if (f == "tinfos") return SetText(reinterpret_cast<char*>(r.Filler), sizeof r.Filler, '\0', v, why);
  if (f == "comment") return SetComment(edit, v, why);
  why = "unknown field (title, author, group, date, datatype, filetype, tinfo1-tinfo4, flags, tinfos, comment)";
  return false;
}

}  // namespace

bool ApplyBatchSets(const std::vector<FieldValue>& sets, SauceRecordData& record, CommentBlockData& block,
               std::string& why) {
  // Comment lines are gathered in a fresh block that BlankSauce blanks (with a throwaway record),
  // so lines the file already held never mix with the new ones.
  CommentBlockData comments;
  SauceRecordData unused;
  BlankSauce(unused, comments);
  // Other fields are written straight into record in command-line order, so a later --set of the
  // same field wins; after a failure the earlier ones stay applied.
  Edit edit{record, comments, 0};
  for (const FieldValue& set : sets)
    if (!SetField(edit, set, why)) {
      // The right side is built before the assignment, so the field's own reason is kept, prefixed
      // with the option as typed.
      why = "--set " + set.field + "=" + set.value + ": " + why;
      return false;
    }
  // block changes only when at least one comment line was set; then every line is replaced, those
  // not set by the blank lines BlankSauce gave.
  if (edit.commentLines > 0) std::memcpy(block.Lines, comments.Lines, sizeof block.Lines);
  return true;
}

namespace {

// ---- The INI settings, read when autodetection first needs them ------------

bool IniReady(std::string& why) {
  // state and failure last for the whole run, so the INI file is parsed at most once and a failed
  // parse gives every later file the same message.
  static int state = 0;  // 0 unread, 1 read, -1 failed
  static std::string failure;
  if (state == 0) {
    const std::string path = IniFilePath();
    ReserveIniTables();
    const int16_t result = ParseIniFile(path, KeywordTable, uint8_t(std::size(KeywordTable) - 1));
    state = result == 0 ? 1 : -1;
    if (result != 0)
      failure = "cannot detect a first record: " + path + " line " + std::to_string(IniLineNumber) + ": " +
                IniErrorMessage(result);
  }
  why = failure;
  return state > 0;
}

// DetectRecord's callback for SetFile; it returns false for each failure it is handed.
bool StopOnFailure(const std::string&, const SauceResult&) { return false; }

// ---- One file --------------------------------------------------------------

// The report of one open regular file.
void ReportOpenFile(int fd, const std::string& path, off_t size, std::string& out) {
  SauceRecordData record;
  // Shared by every call, so calls must not overlap.
  static CommentBlockData block;  // large: kept out of the stack
  FileReport report{path, uint64_t(size), nullptr, nullptr, {}};
  // When FindSauce finds no record, record and comments stay null in the report, and
  // AppendFileJson still writes the file's line.
  if (FindSauce(fd, size, record, &block, report.place)) {
    report.record = &record;
    report.comments = &block;
  }
  AppendFileJson(out, report);
}

bool SetFile(const std::string& path, const BatchOptions& options) {
  SauceRecordData record;
  static CommentBlockData block;
  SaucePlace place;
  const SauceResult loaded = LoadSauce(path, record, block, place);
  std::string why;
  // A file without a record is not a failure for --set: it first gets the record the edit form
  // would detect, which needs the INI settings.
  if (loaded.fault == SauceFault::NoRecord) {
    // The first record the edit form would give it.
    if (!IniReady(why)) {
      Fail(path, why);
      return false;
    }
    if (const SauceResult detected = DetectRecord(path, record, StopOnFailure); !detected) {
      Fail(path, SauceReason(detected));
      return false;
    }
  } else if (!loaded) {
    Fail(path, SauceReason(loaded));
    return false;
  } else if (!FileSizeConsistent(record.FileSize, place)) {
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
  // The record's own count goes to StoreSauce only for a loaded record whose comment block was
  // found and when no comment was set; every other case passes -1.
  const int lines = loaded && !commentSet && place.commentPos >= 0 ? record.Comments : -1;
  // The write flag is !dryRun, so a dry run still calls StoreSauce, with writing off.
  const SauceResult stored = StoreSauce(path, record, block, nullptr, !options.dryRun, lines);
  if (!stored) {
    Fail(path, SauceReason(stored));
    return false;
  }
  std::printf("%s: %s\n", path.c_str(),
              options.dryRun ? (loaded ? "would write the record" : "would add a record")
                             : (loaded ? "record written" : "record added"));
  return true;
}

bool StripFile(const std::string& path, const BatchOptions& options) {
  SauceRecordData record;
  static CommentBlockData block;
  SaucePlace place;
  const SauceResult result = StripSauce(path, record, block, place, !options.dryRun);
  if (result.fault == SauceFault::NoRecord) return true;  // nothing to strip is no failure
  if (!result) {
    Fail(path, result.fault == SauceFault::FileSizeMismatch
                   ? "FileSize does not match the file (--fix-filesize mends it)"
                   : SauceReason(result));
    return false;
  }
  // The count runs from FileSize to the record's end. Example: FileSize 1000 and recordPos 1134
  // give 134 plus sizeof record.
  std::printf("%s: %s %ld bytes of SAUCE data\n", path.c_str(), options.dryRun ? "would remove" : "removed",
              long(place.recordPos + long(sizeof record) - long(record.FileSize)));
  return true;
}

bool FixFile(const std::string& path, const BatchOptions& options) {
  SauceRecordData record;
  static CommentBlockData block;
  SaucePlace place;
  const SauceResult loaded = LoadSauce(path, record, block, place);
  // Unlike --strip, a file without a record fails here, since there is no FileSize to mend.
  if (!loaded) {
    Fail(path, SauceReason(loaded));
    return false;
  }
  uint32_t fileSize = 0;
  const SauceResult result = RepairFileSize(path, fileSize, !options.dryRun);
  if (!result) {
    Fail(path, SauceReason(result));
    return false;
  }
  // A line is printed only when the value changed; a file already right succeeds silently.
  if (fileSize != record.FileSize)
    std::printf("%s: %s FileSize %u to %u\n", path.c_str(), options.dryRun ? "would set" : "set",
                unsigned(record.FileSize), unsigned(fileSize));
  return true;
}

// ---- Walking the paths -----------------------------------------------------

class JsonLister {
 public:
  // Reserved beyond FlushAt, since File flushes only after a report has taken out_ past it.
  explicit JsonLister(bool recursive) : recursive_(recursive) { out_.reserve(FlushAt + 4096); }
  // Writes whatever is still buffered when the lister leaves scope at the end of RunBatch's --json
  // loop.
  ~JsonLister() { Flush(); }

  // stat follows links, so a named link to a file or directory is listed, unlike links met inside
  // a directory. A named directory is always listed one level deep; recursive_ only decides
  // whether its subdirectories are entered.
  bool Path(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return Failed(path, std::strerror(errno));
    if (S_ISDIR(status.st_mode)) return Directory(path);
    if (!S_ISREG(status.st_mode)) return Failed(path, "not a regular file");
    // O_NONBLOCK keeps the open from waiting if the name has become a FIFO since stat; File checks
    // the kind again on the descriptor.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    return fd >= 0 ? File(fd, path) : Failed(path, std::strerror(errno));
  }

 private:
  // 64 KiB of JSON lines build up before they are written out.
  static constexpr size_t FlushAt = 1 << 16;
  bool recursive_;
  std::string out_;

  bool Failed(const std::string& path, const std::string& reason) {
    Flush();  // the lines before it come first
    Fail(path, reason);
    return false;
  }

  void Flush() {
    std::fwrite(out_.data(), 1, out_.size(), stdout);
    std::fflush(stdout);
    out_.clear();
  }

  // A name that was a regular file when looked at may have been swapped.
  bool File(int fd, const std::string& path) {
    struct stat status;
    // The kind is decided on the open descriptor: only a regular file is reported, and the
    // descriptor is closed either way.
    bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (ok) ReportOpenFile(fd, path, status.st_size, out_);
    close(fd);
    if (!ok) return Failed(path, "not a regular file");
    if (out_.size() >= FlushAt) Flush();
    return true;
  }

  // Files in name order (by bytes); links and other kinds are passed over.
  bool Directory(const std::string& path) {
    // The descriptor serves fstatat and openat below, so entries are looked up in this directory
    // itself; fdopendir takes it over and closedir closes it.
    const int dirFd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = dirFd >= 0 ? fdopendir(dirFd) : nullptr;
    if (!dir) {
      // When fdopendir fails, the descriptor is still this code's to close.
      if (dirFd >= 0) close(dirFd);
      return Failed(path, std::strerror(errno));
    }
    struct Entry {
      std::string name;
      unsigned char type;
    };
    std::vector<Entry> entries;
    // Every name is read before any is handled, so they can be sorted.
    while (const dirent* e = readdir(dir)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      entries.push_back({e->d_name, e->d_type});
    }
    // std::string compares bytes, so "B" comes before "a".
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    // Example: "art" and "art/" both give "art/name".
    const std::string prefix = path.ends_with('/') ? path : path + "/";
    bool ok = true;
    for (Entry& entry : entries) {
      // Where d_type is unknown, fstatat without following links finds the kind. An entry that
      // cannot be stat'ed is skipped without a message, and anything neither a file nor a
      // directory becomes DT_LNK so it is passed over.
      if (entry.type == DT_UNKNOWN) {
        struct stat status;
        if (fstatat(dirFd, entry.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        entry.type = S_ISREG(status.st_mode) ? DT_REG : S_ISDIR(status.st_mode) ? DT_DIR : DT_LNK;
      }
      if (entry.type == DT_REG) {
        // O_NOFOLLOW makes an entry that became a link since the listing fail to open rather than
        // be followed.
        const int fd = openat(dirFd, entry.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        // The call comes before && ok, so every entry is still handled after a failure.
        ok = (fd >= 0 ? File(fd, prefix + entry.name) : Failed(prefix + entry.name, std::strerror(errno))) && ok;
      } else if (entry.type == DT_DIR && recursive_) {
        ok = Directory(prefix + entry.name) && ok;
      }
    }
    closedir(dir);
    return ok;
  }
};

// ---- The command line ------------------------------------------------------

}  // namespace

int ReadBatchOptions(int argc, char** argv, BatchOptions& options) {
  // Lets one action be given any number of times but refuses a second, different one.
  auto take = [&](BatchAction action) {
    if (options.action != BatchAction::None && options.action != action) return false;
    options.action = action;
    return true;
  };
  bool operandsOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Any argument not starting with "--", such as "-x", is a path, as is every argument after
    // "--".
    if (operandsOnly || !argument.starts_with("--") || argument == "-") {
      options.paths.emplace_back(argument);
    } else if (argument == "--") {
      operandsOnly = true;
    } else if (argument == "--json" || argument == "--strip" || argument == "--fix-filesize") {
      const BatchAction action = argument == "--json"    ? BatchAction::Json
                            : argument == "--strip" ? BatchAction::Strip
                                                    : BatchAction::FixFileSize;
      if (!take(action)) return UsageError("choose one of --json, --set, --strip and --fix-filesize");
    } else if (argument == "--set" || argument.starts_with("--set=")) {
      // "--set=" is six characters, so the assignment starts at index 6; plain "--set" takes the
      // next argument instead.
      std::string_view assignment = argument.size() > 5 ? argument.substr(6) : std::string_view();
      if (argument == "--set") {
        if (++i == argc) return UsageError("--set needs FIELD=VALUE");
        assignment = argv[i];
      }
      // Splits at the first '=', so the value may hold more: "title=a=b" sets title to "a=b".
      const size_t equals = assignment.find('=');
      if (equals == std::string_view::npos) return UsageError("--set needs FIELD=VALUE, not '" + std::string(assignment) + "'");
      if (!take(BatchAction::Set)) return UsageError("choose one of --json, --set, --strip and --fix-filesize");
      options.sets.push_back({std::string(assignment.substr(0, equals)), std::string(assignment.substr(equals + 1))});
    } else if (argument == "--recursive") {
      options.recursive = true;
    } else if (argument == "--dry-run") {
      options.dryRun = true;
    } else {
      return UsageError("unknown option " + std::string(argument));
    }
  }
  // The combinations are checked once every argument is read, so their order on the line does not
  // matter.
  if (options.action == BatchAction::None) return UsageError("--recursive and --dry-run go with another option");
  if (options.recursive && options.action != BatchAction::Json) return UsageError("--recursive goes with --json");
  if (options.dryRun && options.action == BatchAction::Json) return UsageError("--dry-run goes with a writing option");
  if (options.paths.empty()) return UsageError("name at least one file");
  if (options.action == BatchAction::Set) {
    // Every value is checked once before any file is touched.
    SauceRecordData record;
    static CommentBlockData block;
    BlankSauce(record, block);
    std::string why;
    // A bad value or unknown field ends the run with 2 before any file is opened.
    if (!ApplyBatchSets(options.sets, record, block, why)) return UsageError(why);
  }
  // -1 tells RunBatch to go on; any other return is an exit code.
  return -1;
}

bool IsBatchCommandLine(int argc, char** argv) {
  // Arguments after "--" are operands, so a file named --json there does not count. A NAME=...
  // form does count, and ReadBatchOptions then refuses it as unknown for all but --set.
  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i)
    if (IsBatchOption(argv[i])) return true;
  return false;
}

int RunBatch(int argc, char** argv) {
  BatchOptions options;
  // A usage error returns 2 here, before any file is touched.
  if (const int code = ReadBatchOptions(argc, argv, options); code >= 0) return code;
  bool ok = true;
  if (options.action == BatchAction::Json) {
    // The lister lives only for the loop, so its destructor writes the last buffered lines before
    // the exit code is returned.
    JsonLister lister(options.recursive);
    for (const std::string& path : options.paths) ok = lister.Path(path) && ok;
  } else {
    for (const std::string& path : options.paths) {
      switch (options.action) {
        // Each call comes before && ok, so a failing path does not stop the rest.
        case BatchAction::Set: ok = SetFile(path, options) && ok; break;
        case BatchAction::Strip: ok = StripFile(path, options) && ok; break;
        default: ok = FixFile(path, options) && ok; break;
      }
      // Flushing after each file keeps standard output in step with the failure messages on
      // standard error.
      std::fflush(stdout);
    }
  }
  return ok ? 0 : 1;
}
