// prism's command line: one table of options, one parser for every mode
// (the full-screen program, the batch, the viewer alone and --png).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class Mode : uint8_t { Screen, Json, Set, Strip, FixFileSize, View, Png };

struct FieldValue {
  std::string field, value;
  bool fill = false;  // --fill: only where the field is blank
};

struct CommandLine {
  Mode mode = Mode::Screen;
  bool recursive = false, dryRun = false;
  bool art = false;              // --json --art
  std::vector<FieldValue> sets;  // --set and --fill, in order
  std::string pngOut;            // --png OUT
  std::vector<std::string> operands;
};

// The usage text --help prints.
const std::string& UsageText();

// Reads argv into `line`. --help and --version answer on standard output
// wherever they stand (before "--"), with result 0 (1 when standard
// output cannot take them). A wrong command line
// (an unknown option, an option that does not go with the chosen mode, a
// --set value that does not fit its field, too few or too many operands)
// is named on standard error with the usage lines, result 2. Otherwise -1:
// run it.
int ReadCommandLine(int argc, char** argv, CommandLine& line);
