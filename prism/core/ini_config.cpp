/*
 * Holds the INI settings and the handlers that ParseIniFile calls once per entry. ReserveIniTables
 * empties everything, then ReadIniSettings runs the parser over KeywordTable. Each handler checks
 * one value, looks for clashes through the Find lookups, and appends to its table. On a clash or a
 * missing item it sets IniErrorSubject, which IniErrorMessage combines with the parser's
 * IniKeyword. Order in the file matters: a FILETYPE needs its DATATYPE on an earlier line, and
 * FLAGS and INFOS need their FILETYPE earlier.
 */
#include "prism/core/ini_config.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "console/console.h"
#include "prism/core/text_ops.h"

uint8_t FileSortOrder = 0;
std::vector<DataTypeEntry> DataTypeTable;
std::vector<FileTypeEntry> FileTypeTable;
std::vector<AuthorPrefixEntry> AuthorPrefixTable;
std::string GroupName;
std::vector<FlagNamesEntry> FlagNamesTable;
std::vector<InfoNamesEntry> InfoNamesTable;
std::string IniErrorSubject;

// The third column is the parser's MaxCount, equal to each table's reserved capacity, so pushes
// never exceed the reservation. FILESORT and GROUP, at 1, cannot open a block. AUTOINFO is parsed
// and counted but stored nowhere.
const KeywordEntry KeywordTable[8] = {
    {"FILESORT", SetFileSort, 1},
    {"DATATYPE", AddDataType, DataTypeCapacity},
    {"FILETYPE", AddFileType, FileTypeCapacity},
    {"AUTHORPREFIX", AddAuthorPrefix, AuthorPrefixCapacity},
    {"GROUP", SetGroup, 1},
    {"FLAGS", AddFlagNames, FlagNamesCapacity},
    {"INFOS", AddInfoNames, InfoNamesCapacity},
    {"AUTOINFO", IgnoreAutoInfo, 100},
};

namespace {

constexpr size_t MaxNameLength = 20;  // data type, file type, author, group
constexpr size_t MaxExtensionsLength = 50;
constexpr size_t MaxPrefixLength = 8;
constexpr size_t MaxFlagNameLength = 10;
constexpr size_t MaxInfoLabelLength = 16;

template <typename Entry>
bool Reserve(std::vector<Entry>& table, size_t capacity) {
  table.clear();
  // Clearing first means a failed check leaves the table empty and unreserved rather than holding
  // an earlier run's entries.
  if (LargestFreeBlock() < capacity * sizeof(Entry)) return false;
  table.reserve(capacity);
  return true;
}

template <typename Entry>
void Release(std::vector<Entry>& table) {
  // Swapping with an empty vector gives back the capacity, which clear alone would keep.
  std::vector<Entry>().swap(table);
}

template <typename Table, typename Match>
int FindFirst(const Table& table, Match match) {
  for (size_t i = 0; i < table.size(); ++i)
    if (match(table[i])) return int(i);
  return -1;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperKey(uint8_t(a[i])) != UpperKey(uint8_t(b[i]))) return false;
  return true;
}

// Data type and file type names.
bool IsValidName(std::string_view name) {
  return !name.empty() && name.size() <= MaxNameLength && name.find(' ') == std::string_view::npos;
}

// Cuts a value at commas into `count` fields, the last one taking the rest
// with its commas; fields that no comma reaches are empty.
std::array<std::string_view, 5> SplitFields(std::string_view value, int count) {
  std::array<std::string_view, 5> fields{};
  for (int i = 0; i < count; ++i) {
    size_t comma = value.find(',');
    if (i == count - 1 || comma == std::string_view::npos) {
      fields[i] = TrimBlanks(value);
      break;
    }
    fields[i] = TrimBlanks(value.substr(0, comma));
    value.remove_prefix(comma + 1);
  }
  return fields;
}

std::string Quoted(std::string_view what, std::string_view name) {
  return std::string(what) + "\"" + std::string(name) + "\"";
}

// FLAGS and INFOS: a file type name and four texts, the first not empty.
template <typename Entry>
int16_t AddNames(std::string_view value, std::vector<Entry>& table,
                 int (*find)(int, int), size_t maxLength) {
  // Fields are file type name, then the four texts. Duplicates are judged by the type's DataType
  // and FileType pair, so a second line for the same file type gives "NAME is already defined as
  // FLAGS".
  auto fields = SplitFields(value, 5);
  int fileType = FindFileTypeByName(fields[0]);
  if (fileType == -1) {
    IniErrorSubject = Quoted("FileType: ", fields[0]);
    return IniNotYetDefined;
  }
  const FileTypeEntry& type = FileTypeTable[fileType];
  if (find(type.DataType, type.FileType) != -1) {
    IniErrorSubject = fields[0];
    return IniAlreadyDefined;
  }
  if (fields[1].empty()) return IniInvalidValue;
  for (int n = 1; n <= 4; ++n)
    if (fields[n].size() > maxLength) return IniInvalidValue;
  table.push_back({type.DataType, type.FileType,
                   {std::string(fields[1]), std::string(fields[2]), std::string(fields[3]),
                    std::string(fields[4])}});
  return 0;
}

// Lower-case letters pass through UpperKey, so "a" gives 10; ParseNumber rejects such digits in
// base 10 by comparing them with the base.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(UpperKey(uint8_t(c)));
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ReserveIniTables() {
  FileSortOrder = 0;
  GroupName.clear();
  IniErrorSubject.clear();
  // Each Reserve sits left of &&, so it runs even after an earlier failure and every table is
  // cleared.
  bool reserved = Reserve(DataTypeTable, DataTypeCapacity);
  reserved = Reserve(FileTypeTable, FileTypeCapacity) && reserved;
  reserved = Reserve(AuthorPrefixTable, AuthorPrefixCapacity) && reserved;
  reserved = Reserve(FlagNamesTable, FlagNamesCapacity) && reserved;
  reserved = Reserve(InfoNamesTable, InfoNamesCapacity) && reserved;
  return reserved;
}

void ReleaseIniTables() {
  Release(DataTypeTable);
  Release(FileTypeTable);
  Release(AuthorPrefixTable);
  Release(FlagNamesTable);
  Release(InfoNamesTable);
}

std::string ProgramPath() {
  std::error_code error;
  // The error_code form does not throw; on failure it yields an empty path, which IniPathFor turns
  // into an empty INI path.
  return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

size_t ExeInProgramName(const std::string& programPath) {
  // A ".EXE" in a directory's name would put files somewhere else than
  // beside the program.
  const size_t nameStart = programPath.rfind('/') + 1;  // 0 without a "/"
  return programPath.find(".EXE", nameStart);
}

std::string IniPathFor(const std::string& programPath) {
  // Without the program's path the name would be taken from the current
  // directory, where the art is.
  if (programPath.empty()) return {};
  // "/opt/PRISM.EXE" gives "/opt/PRISM.INI"; "/opt/prism" has no ".EXE" (the match is
  // case-sensitive), so substr takes it all and gives "/opt/prism.INI".
  return programPath.substr(0, ExeInProgramName(programPath)) + ".INI";
}

std::string IniFilePath() { return IniPathFor(ProgramPath()); }

IniFailure ReadIniSettings(const std::string& path) {
  IniFailure failure;
  // ParseIniFile takes the last row's index inclusively, here 7.
  failure.result = ParseIniFile(path, KeywordTable, uint8_t(std::size(KeywordTable) - 1));
  if (failure.result == 0) return failure;
  failure.message = IniErrorMessage(failure.result);
  // IniOpenError is only meaningful for IniCantOpen, so detail stays empty for every other result.
  if (failure.result == IniCantOpen) {
    // Where it looked and why it found nothing there.
    failure.detail = path + ": " +
                     (IniOpenError == IniNotRegularFile ? "not a regular file" : std::strerror(IniOpenError));
  }
  return failure;
}

std::string IniErrorMessage(int16_t result) {
  switch (result) {
    case IniCantOpen: return "Can't open INI File";
    case IniReadFailed: return "Error reading INI File";
    case IniNoEqualsSign: return "Invalid keyword or invalid characters in line";
    case IniUnknownKeyword: return "Unknown keyword (" + IniKeyword + ")";
    case IniBlockNotAllowed: return "Subscript on non-array (" + IniKeyword + ")";
    case IniTooManyEntries: return "Too many " + IniKeyword + " entries";
    case IniMissingClosingBrace: return "Missing closing } on " + IniKeyword;
    case IniLineTooLong: return "Line is too long";
    case IniInvalidValue: return "Invalid parameter(s)";
    case IniAlreadyDefined: return IniErrorSubject + " is already defined as " + IniKeyword;
    case IniNotYetDefined: return IniErrorSubject + " is not yet defined";
    case IniUselessPrefix:
      return "Previously defined prefix \"" + IniErrorSubject + "\" makes this prefix useless";
  }
  return {};  // no other result is returned by the parser or the handlers
}

int16_t SetFileSort(std::string_view value) {
  // The stored order is the index plus one, so 0 stays directory order; "DEN" gives 3 + 1 = 4. The
  // match is exact after trimming, so "den" is rejected.
  static constexpr std::string_view Orders[] = {"NE", "EN", "DNE", "DEN", "NED", "END"};
  value = TrimBlanks(value);
  for (size_t i = 0; i < std::size(Orders); ++i)
    if (value == Orders[i]) {
      FileSortOrder = uint8_t(i + 1);
      return 0;
    }
  return IniInvalidValue;
}

int16_t AddDataType(std::string_view value) {
  auto fields = SplitFields(value, 2);
  std::string_view name = fields[1];
  int32_t code = ParseNumber(fields[0]);
  // ParseNumber returns -1 for bad text, so the code < 0 test covers parse failures too; "$3E8" is
  // 1000 and is accepted.
  if (code < 0 || code > 1000 || !IsValidName(name)) return IniInvalidValue;
  // The code is checked before the name, so a line clashing on both reports the code.
  if (FindDataTypeByCode(code) != -1) {
    IniErrorSubject = std::to_string(code);
    return IniAlreadyDefined;
  }
  if (FindDataTypeByName(name) != -1) {
    IniErrorSubject = name;
    return IniAlreadyDefined;
  }
  DataTypeTable.push_back({int16_t(code), std::string(name)});
  return 0;
}

int16_t AddFileType(std::string_view value) {
  auto fields = SplitFields(value, 4);
  std::string_view name = fields[2];
  // The data type is resolved before the number is parsed, so an unknown data type is reported as
  // not yet defined even when the number is also bad.
  int dataType = FindDataTypeByName(fields[0]);
  if (dataType == -1) {
    IniErrorSubject = Quoted("DataType: ", fields[0]);
    return IniNotYetDefined;
  }
  int32_t fileType = ParseNumber(fields[1]);
  if (fileType < 0 || fileType > 1000 || !IsValidName(name)) return IniInvalidValue;
  const DataTypeEntry& type = DataTypeTable[dataType];
  if (FindFileType(type.Code, fileType) != -1) {
    IniErrorSubject = type.Name + "," + std::to_string(fileType);
    return IniAlreadyDefined;
  }
  if (FindFileTypeByName(name) != -1) {
    IniErrorSubject = name;
    return IniAlreadyDefined;
  }
  FileTypeTable.push_back({type.Code, int16_t(fileType), std::string(name),
                           std::string(fields[3].substr(0, MaxExtensionsLength))});
  return 0;
}

int16_t AddAuthorPrefix(std::string_view value) {
  auto fields = SplitFields(value, 2);
  std::string_view prefix = fields[0], author = fields[1];
  if (prefix.empty() || prefix.size() > MaxPrefixLength ||
      prefix.find_first_of(" .") != std::string_view::npos || author.empty() ||
      author.size() > MaxNameLength)
    return IniInvalidValue;
  // FindAuthorPrefix matches an earlier prefix that begins this one. After "AB", both "AB" and
  // "ABC" are refused, since "AB" would already match every name they would. "ABC" followed by
  // "AB" is accepted.
  if (int earlier = FindAuthorPrefix(prefix); earlier != -1) {
    IniErrorSubject = AuthorPrefixTable[earlier].Prefix + "," + AuthorPrefixTable[earlier].Author;
    return IniUselessPrefix;
  }
  AuthorPrefixTable.push_back({std::string(prefix), std::string(author)});
  return 0;
}

int16_t SetGroup(std::string_view value) {
  // An over-long group is cut to 20 characters rather than rejected; only an all-blank value
  // fails.
  std::string_view group = TrimBlanks(value).substr(0, MaxNameLength);
  if (group.empty()) return IniInvalidValue;
  GroupName = group;
  return 0;
}

int16_t AddFlagNames(std::string_view value) {
  return AddNames(value, FlagNamesTable, FindFlagNames, MaxFlagNameLength);
}

int16_t AddInfoNames(std::string_view value) {
  return AddNames(value, InfoNamesTable, FindInfoNames, MaxInfoLabelLength);
}

// Its entries are still counted against the keyword's MaxCount.
int16_t IgnoreAutoInfo(std::string_view) { return 0; }

int FindDataTypeByCode(int code) {
  return FindFirst(DataTypeTable, [&](const DataTypeEntry& e) { return e.Code == code; });
}

int FindDataTypeByName(std::string_view name) {
  // Stored names have at most 20 characters, so the query is cut to 20 as well: a 25-character
  // name matches the entry named by its first 20.
  name = name.substr(0, MaxNameLength);
  return FindFirst(DataTypeTable,
                   [&](const DataTypeEntry& e) { return SameIgnoringCase(e.Name, name); });
}

int FindFileType(int dataType, int fileType) {
  return FindFirst(FileTypeTable, [&](const FileTypeEntry& e) {
    return e.DataType == dataType && e.FileType == fileType;
  });
}

int FindFileTypeByName(std::string_view name) {
  name = name.substr(0, MaxNameLength);
  return FindFirst(FileTypeTable,
                   [&](const FileTypeEntry& e) { return SameIgnoringCase(e.Name, name); });
}

int FindAuthorPrefix(std::string_view prefix) {
  prefix = prefix.substr(0, MaxPrefixLength);
  return FindFirst(AuthorPrefixTable, [&](const AuthorPrefixEntry& e) {
    // The entry's prefix must fit inside the query and equal its start: "AB" matches "abcdef",
    // while "ABCDEFGH" does not match "ABC".
    return e.Prefix.size() <= prefix.size() &&
           SameIgnoringCase(e.Prefix, prefix.substr(0, e.Prefix.size()));
  });
}

int FindFlagNames(int dataType, int fileType) {
  return FindFirst(FlagNamesTable, [&](const FlagNamesEntry& e) {
    return e.DataType == dataType && e.FileType == fileType;
  });
}

int FindInfoNames(int dataType, int fileType) {
  return FindFirst(InfoNamesTable, [&](const InfoNamesEntry& e) {
    return e.DataType == dataType && e.FileType == fileType;
  });
}

int32_t ParseNumber(std::string_view text) {
  // min turns npos, meaning an all-blank text, into an empty view, which then returns -1. Trailing
  // blanks are not skipped; HexDigit rejects them.
  text = text.substr(std::min(text.find_first_not_of(' '), text.size()));
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text[0] == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty()) return -1;
  int64_t number = 0;
  for (char c : text) {
    int digit = HexDigit(c);
    if (digit < 0 || digit >= base) return -1;
    number = number * base + digit;
    // Accumulating in 64 bits and checking after each digit stops overflow, so any value above
    // INT32_MAX gives -1.
    if (number > INT32_MAX) return -1;
  }
  // "-0" and "-$0" give 0; every other negative number gives -1, which callers treat as invalid.
  return negative && number != 0 ? -1 : int32_t(number);
}
