// A table-driven reader of keyword files: lines "keyword = value" and
// braced blocks that give one keyword an entry per line. The table's
// handlers store the settings; the parser only counts entries and returns a
// result code, and the caller words every message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Stores one entry's value (at most 255 characters, blanks kept as in the
// file); 0 when accepted, anything else ends the parse with that value.
using KeywordHandler = int16_t (*)(std::string_view value);

// One row of a keyword table. A keyword table is an array of these rows,
// numbered from 0.
struct KeywordEntry {
  std::string_view Name;  // upper case, at most 15 characters
  KeywordHandler Handler;
  uint16_t MaxCount;  // entries per file; 0 or 1 cannot open a block
};

// Results of ParseIniFile besides 0 and the handlers' own codes.
constexpr int16_t IniCantOpen = -1;
constexpr int16_t IniReadFailed = -2;
constexpr int16_t IniNoEqualsSign = -3;
constexpr int16_t IniUnknownKeyword = -4;
constexpr int16_t IniBlockNotAllowed = -5;
constexpr int16_t IniTooManyEntries = -6;
constexpr int16_t IniMissingClosingBrace = -7;
constexpr int16_t IniLineTooLong = -8;

constexpr size_t MaxIniLine = 255;      // longer lines are cut to this on reading
constexpr size_t MaxKeywordLength = 15;

// The parser's state, kept after a parse for the caller's report.
extern int32_t IniLineNumber;  // lines read; after an error the faulty one
extern std::string IniKeyword;  // keyword being processed, upper case
extern uint8_t IniKeywordIndex;  // its row in the table
extern std::string IniLine;  // the line last read; a keyword line without leading blanks
// Why the file could not be opened (IniCantOpen): an errno value, or
// IniNotRegularFile for a directory, a pipe or a device.
extern int IniOpenError;
constexpr int IniNotRegularFile = -1;

// The text without the blanks at both ends; the only blank is the space
// (tabs are ordinary characters).
std::string_view TrimBlanks(std::string_view text);

// Parses `fileName` against rows 0 to `lastIndex` of `table`.
int16_t ParseIniFile(std::string_view fileName, const KeywordEntry* table, uint8_t lastIndex);

// The next line of the file being parsed that is not a comment. For
// ParseIniFile only: it reads the file that ParseIniFile has open.
bool ReadIniLine(std::string& line);
