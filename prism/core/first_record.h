// The first record of a file that has none, from the INI settings, the
// file's size and date, its contents, and an optional detector program for
// its extension. Knows no screen: failures go to the caller.
#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <string>

#include "sauce/sauce_file.h"
#include "sauce/sauce_record.h"

// What `onOpenFailure` hears when the file cannot be opened for writing
// (detection goes on without size, date and contents) or its size or date
// cannot be read (detection ends). Return false to stop detecting.
using DetectionFailure = bool (*)(const std::string& fileName, const sauce::Result& result);

// The first record for the file at `path` (the prefixes and
// the extension are its name's): blanks `record` and fills it. Open, Stat
// and Date failures go to `onFailure`; the result is the last of them, or
// success.
sauce::Result DetectRecord(const std::string& path, sauce::Record& record,
                         DetectionFailure onFailure);
// A file open for writing, with its size and date as already looked at,
// and its first bytes when they were read already.
struct FileFacts {
  int fd;
  int64_t size;
  time_t modified;
  std::span<const uint8_t> start = {};
};

// The same for a file already open (null: one that cannot be opened for
// writing, which gets no size, date or contents).
sauce::Result DetectRecord(const FileFacts* file, const std::string& path, sauce::Record& record,
                           DetectionFailure onFailure);

// The runnable detector for `fileName` (see DetectorPath), empty when there
// is none. Each detector path is looked up once a run: a file whose
// extension has no detector costs a table lookup, not a program start.
const std::string& FindDetector(const std::string& fileName);

// The ExtensionDetector for `fileName` beside the program at
// `programPath`: the extension (the text after the name's first ".")
// inserted before a ".EXE" that ends the program's name, else appended.
// Empty when there is none: no extension, no program path, or a ".EXE"
// inside the name.
std::string DetectorPath(const std::string& programPath, const std::string& fileName);

// The program whose neighbours are the detectors; empty means the running
// program itself. Tests point it elsewhere.
extern std::string DetectorHome;
