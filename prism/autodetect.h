// Autodetection: the first record of a file that has none, from the INI
// settings, the file's size and date, its contents, and an optional
// detector program for its extension.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Fills the in-memory SauceRecord for `fileName` (a file of the current
// directory without a record). Writes nothing to the file.
void Autodetect(const std::string& fileName);

// Picture sizes read from GIF, XBIN and JPEG headers and the fixed sizes of
// ANSI, RIPscrip and binary-text files, by the name's extension.
void DetectByContent(const std::string& fileName);

// The JPEG scan over the first bytes of a file: a JFIF start within the
// first 1024 positions, then the frame header's marker 0xFF 0xC0 with its
// 0xC0 within the first 1025. False when either is missing.
bool ScanJpeg(const uint8_t* bytes, size_t count, uint16_t& width, uint16_t& height);

// The ExtensionDetector for `fileName` beside the program at
// `programPath`: the extension (the text after the name's first ".")
// inserted before a ".EXE" that ends the program's name, else appended.
// Empty when there is none: no extension, no program path, or a ".EXE"
// inside the name.
std::string DetectorPath(const std::string& programPath, const std::string& fileName);

// The program whose neighbours are the detectors; empty means the running
// program itself. Tests point it elsewhere.
extern std::string DetectorHome;

// Runs the detector at `path` on `fileName`: the record goes to it in a
// temporary file of 128 bytes, named as its second argument, and comes back
// when the detector has exited and left exactly 128 bytes there. A detector
// that is missing, cannot start or is killed changes nothing. No shell is
// involved, and the detector gets no terminal: its standard input and
// output are /dev/null.
void RunDetector(const std::string& path, const std::string& fileName);
