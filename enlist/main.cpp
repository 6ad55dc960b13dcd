#include "console/command_line.h"
#include "console/terminal/terminal_presenter.h"
#include "enlist/enlist_main.h"

int main(int argc, char** argv) {
  std::vector<std::string> operands;
  const char* usage =
      "Usage: enlist\n"
      "Fills in an application to Kelp Productions and writes it to\n"
      "<abbreviation>-KELP.APP in the current directory.\n\n"
      "  --help     show this text\n"
      "  --version  show the version\n";
  if (int code = console::ReadCommandLine(argc, argv, usage, "enlist 1.0\n", 0, operands); code >= 0)
    return code;
  return console::RunInTerminal(EnlistMain, "enlist");
}
