// prism's settings, read once at start from the INI file beside the
// program: the sort order of the file list, the names of data types, file
// types, flag bits and TInfo fields, the author prefixes and the group.
// The tables keep the order of the file and never lose an entry.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "prism/core/keyword_parser.h"

struct DataTypeEntry {
  int16_t Code;      // 0-1000, a value of the record's DataType
  std::string Name;  // at most 20, no blank, unique whatever the case
};

struct FileTypeEntry {
  int16_t DataType;        // a Code of DataTypeTable
  int16_t FileType;        // 0-1000
  std::string Name;        // at most 20, no blank, unique over the table
  std::string Extensions;  // at most 50: ".ANS.ans", searched as text
};

struct AuthorPrefixEntry {
  std::string Prefix;  // at most 8, no blank, no "."
  std::string Author;  // at most 20
};

struct FlagNamesEntry {
  int16_t DataType, FileType;
  std::array<std::string, 4> Names;  // bits 0-3, at most 10; empty: not offered
};

struct InfoNamesEntry {
  int16_t DataType, FileType;
  std::array<std::string, 4> Labels;  // TInfo1-4, at most 16; empty: not offered
};

constexpr uint16_t DataTypeCapacity = 100;
constexpr uint16_t FileTypeCapacity = 250;
constexpr uint16_t AuthorPrefixCapacity = 100;
constexpr uint16_t FlagNamesCapacity = 50;
constexpr uint16_t InfoNamesCapacity = 100;

// 0 directory order; 1 NE, 2 EN, 3 DNE, 4 DEN, 5 NED, 6 END.
extern uint8_t FileSortOrder;
extern std::vector<DataTypeEntry> DataTypeTable;
extern std::vector<FileTypeEntry> FileTypeTable;
extern std::vector<AuthorPrefixEntry> AuthorPrefixTable;
extern std::string GroupName;
extern std::vector<FlagNamesEntry> FlagNamesTable;
extern std::vector<InfoNamesEntry> InfoNamesTable;

// The clashing or missing item of a handler's results 2 to 4.
extern std::string IniErrorSubject;

// Handler results besides 0.
constexpr int16_t IniInvalidValue = 1;
constexpr int16_t IniAlreadyDefined = 2;
constexpr int16_t IniNotYetDefined = 3;
constexpr int16_t IniUselessPrefix = 4;

extern const KeywordEntry KeywordTable[8];

// Empties the settings and reserves the five tables at full capacity, each
// one only when the largest free block holds it. False when any was not.
bool ReserveIniTables();
// Frees the tables; for the exit handler.
void ReleaseIniTables();

// The running program's own path (/proc/self/exe).
std::string ProgramPath();
// Where the first ".EXE" of the file name in `programPath` starts (one in
// a directory's name does not count); npos without one.
size_t ExeInProgramName(const std::string& programPath);
// The INI file of the program at `programPath`: its path up to the first
// ".EXE" of its file name, or all of it, with ".INI" appended. Empty
// without a program path.
std::string IniPathFor(const std::string& programPath);
// IniPathFor the running program.
std::string IniFilePath();

// What reading the INI file met: `result` is ParseIniFile's, 0 when the
// settings were read; `message` the words for it; `detail`, for a file
// that could not be opened, "PATH: reason". The line number and the line
// are the parser's IniLineNumber and IniLine.
struct IniFailure {
  int16_t result = 0;
  std::string message, detail;
};

// Reads the INI file at `path` into the settings (reserved or emptied
// first by ReserveIniTables).
IniFailure ReadIniSettings(const std::string& path);

// The words for a result of ParseIniFile.
std::string IniErrorMessage(int16_t result);

int16_t SetFileSort(std::string_view value);
int16_t AddDataType(std::string_view value);
int16_t AddFileType(std::string_view value);
int16_t AddAuthorPrefix(std::string_view value);
int16_t SetGroup(std::string_view value);
int16_t AddFlagNames(std::string_view value);
int16_t AddInfoNames(std::string_view value);
int16_t IgnoreAutoInfo(std::string_view value);

// Lookups: the index of the first match in file order, or -1.
int FindDataTypeByCode(int code);
int FindDataTypeByName(std::string_view name);  // a-z as A-Z
int FindFileType(int dataType, int fileType);
int FindFileTypeByName(std::string_view name);  // a-z as A-Z
// The first entry whose prefix begins `prefix`, a-z as A-Z.
int FindAuthorPrefix(std::string_view prefix);
int FindFlagNames(int dataType, int fileType);
int FindInfoNames(int dataType, int fileType);

// Blanks, an optional sign, then decimal digits or "$" and hexadecimal
// digits, and nothing after; -1 for anything else or a negative number.
int32_t ParseNumber(std::string_view text);
