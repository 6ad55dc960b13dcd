// Autodetection: the first record of a file that has none, from the INI
// settings, the file's size and date, its contents, and an optional
// detector program for its extension.
#pragma once

#include <string>

#include "sauce/sauce_file.h"
#include "sauce/sauce_record.h"

// Fills the in-memory SauceRecord for `fileName` (a file of the current
// directory without a record) with the notice on the status line. Writes
// nothing to the file.
void Autodetect(const std::string& fileName);

// What `onOpenFailure` hears when the file cannot be opened for writing
// (detection goes on without size, date and contents) or its size or date
// cannot be read (detection ends). Return false to stop detecting.
using DetectionFailure = bool (*)(const std::string& fileName, const SauceResult& result);

// The same without the screen, for the file at `path` (the prefixes and
// the extension are its name's): blanks `record` and fills it. Open, Stat
// and Date failures go to `onFailure`; the result is the last of them, or
// success.
SauceResult DetectRecord(const std::string& path, SauceRecordData& record,
                         DetectionFailure onFailure);

// The ExtensionDetector for `fileName` beside the program at
// `programPath`: the extension (the text after the name's first ".")
// inserted before a ".EXE" that ends the program's name, else appended.
// Empty when there is none: no extension, no program path, or a ".EXE"
// inside the name.
std::string DetectorPath(const std::string& programPath, const std::string& fileName);

// The program whose neighbours are the detectors; empty means the running
// program itself. Tests point it elsewhere.
extern std::string DetectorHome;
