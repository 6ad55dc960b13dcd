#include "console/command_line.h"

#include <cstdio>

namespace console {

namespace {

int Print(std::FILE* stream, std::string_view text, int code) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
  return code;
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
      return Print(stderr, usage, 2);
    } else {
      operands.emplace_back(argument);
    }
  }
  return operands.size() > maxOperands ? Print(stderr, usage, 2) : -1;
}

}  // namespace console
