#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/command_line.h"
#include "console/terminal/terminal_presenter.h"
#include "prism/art_options.h"
#include "prism/messages.h"
#include "prism/prism_main.h"

namespace {

const std::string Usage = std::string(
    "Usage: prism [DIR]\n"
    "       prism --view FILE\n"
    "       prism --png OUT.png FILE\n"
    "Shows, edits, adds and removes the SAUCE records of the files in DIR\n"
    "(the current directory when none is given). Settings come from\n"
    "prism.INI beside the program.\n"
    "\n"
    "F3 in the list shows the highlighted file's art.\n"
    "\n") + ArtOptionsUsage +
    "  --help               show this text\n"
    "  --version            show the version\n";

}  // namespace

int main(int argc, char** argv) {
  if (int code = RunArtOptions(argc, argv); code >= 0) return code;
  std::vector<std::string> operands;
  const std::string version = std::string(BannerLine) + "\n";
  if (int code = console::ReadCommandLine(argc, argv, Usage, version, 1, operands); code >= 0)
    return code;
  if (!operands.empty() && chdir(operands[0].c_str()) != 0) {
    std::fprintf(stderr, "prism: %s: %s\n", operands[0].c_str(), std::strerror(errno));
    return 2;
  }
  return console::RunInTerminal(PrismMain, "prism");
}
