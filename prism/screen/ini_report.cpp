/*
 * Reads the INI file at start-up behind a "Reading ..." line. A failed read goes to
 * ReportIniError, which takes the line number and text from IniLineNumber and IniLine and ends the
 * program, so LoadIniFile returns only after a successful read.
 */
#include "prism/screen/ini_report.h"

#include "console/console.h"
#include "prism/core/keyword_parser.h"
#include "prism/core/text_encoding.h"

void LoadIniFile(const std::string& path) {
  ConsoleWrite("Reading " + ReportText(path) + "...");
  const IniFailure failure = ReadIniSettings(path);
  if (failure.result != 0)
    ReportIniError(failure.message, failure.detail.empty() ? std::string() : "  " + failure.detail);
  ConsoleWriteLine();
}

void ReportIniError(std::string_view message, std::string_view detail) {
  ConsoleWriteLine();
  ConsoleWriteLine("  Error in INI File on line " + std::to_string(IniLineNumber));
  ConsoleWriteLine("  " + ReportText(message));
  ConsoleWriteLine("->" + ReportText(IniLine));
  if (!detail.empty()) ConsoleWriteLine(ReportText(detail));
  ConsoleWriteLine();
  // A failure, so the shell must not see success.
  EndProgram(1);
}
