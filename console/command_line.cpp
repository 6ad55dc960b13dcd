/*
 * Reads a tool's arguments from left to right. The first --help, --version or unknown option
 * decides the result at once. --help and --version go to standard output with code 0; errors go to
 * standard error with code 2; -1 tells the caller to go on with the operands.
 */
#include "console/command_line.h"

#include <cstdio>
#include <string>

namespace console {

namespace {

// Writes and flushes, then returns `code`, so callers can return the exit code in one step.
int Print(std::FILE* stream, std::string_view text, int code) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
  return code;
}

// What was wrong, on a line of its own before the usage.
int Refuse(const char* program, const std::string& problem, std::string_view usage) {
  // A null argv[0] gives an empty name and no "name: " prefix. A path is cut to its last
  // component: "/usr/bin/prism" becomes "prism".
  std::string_view name = program ? program : "";
  if (const size_t slash = name.rfind('/'); slash != std::string_view::npos)
    name.remove_prefix(slash + 1);
  const std::string line = std::string(name) + (name.empty() ? "" : ": ") + problem + "\n";
  Print(stderr, line, 2);
  return Print(stderr, usage, 2);
}

}  // namespace

int ReadCommandLine(int argc, char** argv, std::string_view usage, std::string_view version,
                    size_t maxOperands, std::vector<std::string>& operands) {
  operands.clear();
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (options && argument == "--") {
      options = false;
    } else if (options && argument == "--help") {
      return Print(stdout, usage, 0);
    } else if (options && argument == "--version") {
      return Print(stdout, version, 0);
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      return Refuse(argv[0], "unknown option " + std::string(argument), usage);
    } else {
      operands.emplace_back(argument);
    }
  }
  // All operands are collected first, and the first surplus one is named. With maxOperands 1 and
  // operands "a b c", the message is "unexpected operand b".
  if (operands.size() > maxOperands)
    return Refuse(argv[0], "unexpected operand " + operands[maxOperands], usage);
  return -1;
}

}  // namespace console
