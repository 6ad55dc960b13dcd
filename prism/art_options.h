// prism's art options: --view FILE shows a file's art in the terminal,
// --png OUT.png FILE writes the whole art as a picture, without a terminal.
#pragma once

#include <string>

// The usage lines of the options.
extern const char* const ArtOptionsUsage;

// Runs the option `argv` holds and returns the exit code: 0, 1 with
// "prism: FILE: reason" on standard error, 2 for a wrong use. -1 when
// argv holds neither option.
int RunArtOptions(int argc, char** argv);

// Writes the art of `fileName` to `pngPath`; empty on success, else
// "NAME: reason" naming the file that failed.
std::string WriteArtPng(const std::string& pngPath, const std::string& fileName);
