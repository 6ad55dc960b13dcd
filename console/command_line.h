// The options every command-line tool answers, without a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// Reads a program's command line: "--help" prints `usage` and "--version"
// prints `version` on standard output, and the result is exit code 0; an
// unknown option, or more than `maxOperands` operands, prints what was wrong
// ("prism: unknown option -x", "prism: unexpected operand b", named after
// argv[0]'s last component) and the usage on standard error, and the result
// is exit code 2. "--" ends the options.
// Otherwise the result is -1 and `operands` holds the operands.
int ReadCommandLine(int argc, char** argv, std::string_view usage, std::string_view version,
                    size_t maxOperands, std::vector<std::string>& operands);

}  // namespace console
