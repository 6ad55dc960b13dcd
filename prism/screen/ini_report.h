// The INI file read at start-up, with its "Reading ..." line and, on any
// error, the report on standard output that ends the program.
#pragma once

#include <string>
#include <string_view>

#include "prism/core/ini_config.h"

// Reads the INI file into the settings; on any error reports it and ends
// the program.
void LoadIniFile(const std::string& path = IniFilePath());

// Ends the "Reading ..." line, prints the report (with `detail` as a line
// of its own after it, when given) and ends with exit code 1.
[[noreturn]] void ReportIniError(std::string_view message, std::string_view detail = {});
