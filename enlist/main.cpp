/*
 * Reads the command line and picks what enlist does. The group options are taken out here, both as
 * "--name VALUE" and as "--name=VALUE", and everything else goes to console::ReadCommandLine,
 * which handles help, version and errors. A pack named by --group is then loaded and put in use.
 * With --export-group, the pack in use is written out and the program ends. Otherwise the form
 * runs in the terminal. It exits with 2 for a missing option value or a pack that fails to load,
 * and with 1 for a failed export.
 */
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line.h"
#include "console/terminal/terminal_presenter.h"
#include "enlist/enlist_main.h"
#include "enlist/group_file.h"
#include "enlist/group_pack.h"

namespace {

constexpr const char* Usage =
    "Usage: enlist\n"
    "       enlist --group DIR\n"
    "       enlist [--group DIR] --export-group NEWDIR\n"
    "Fills in an application to Kelp Productions, or to the group of the pack in\n"
    "DIR, and writes it to <abbreviation>-KELP.APP (the pack's file name) in the\n"
    "current directory.\n\n"
    "  --group DIR           the group pack in DIR: its GROUP.TXT and its screens\n"
    "                        (*.BIN); Kelp's stands in for a missing screen\n"
    "  --export-group NEWDIR writes the pack in use (Kelp's without --group) into\n"
    "                        NEWDIR, made when missing, for a group to start from\n"
    "  --help                show this text\n"
    "  --version             show the version\n";

// Every message starts with the program name and ends with a newline, so the caller passes bare
// text.
void Say(std::FILE* stream, const std::string& line) {
  std::fputs(("enlist: " + line + "\n").c_str(), stream);
}

// "--name VALUE" or "--name=VALUE" at argv[i]; moves i past what it took.
bool TakeOption(int argc, char** argv, int& i, std::string_view name, std::string& value,
                bool& missing) {
  const std::string_view argument = argv[i];
  if (argument == name) {
    // A bare option name as the last argument still counts as taken, with missing set, so main
    // reports it instead of passing it on as an operand.
    if (i + 1 >= argc) {
      missing = true;
      return true;
    }
    value = argv[++i];
    return true;
  }
  // The '=' check stops a longer option that only starts with the same name from matching. For
  // example, "--group=DIR" with name "--group" (7 characters) takes the text after position 7.
  // "--groupx" is not taken.
  if (argument.size() > name.size() && argument.substr(0, name.size()) == name &&
      argument[name.size()] == '=') {
    value = std::string(argument.substr(name.size() + 1));
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // The group options are taken out first; the rest is the usual command line.
  std::string group, exportTo;
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    bool missing = false;
    // After "--" nothing is taken as a group option; "--" and all that follows go to
    // ReadCommandLine unchanged.
    if (std::string_view(argv[i]) == "--") {
      for (; i < argc; ++i) rest.push_back(argv[i]);
      break;
    }
    if (TakeOption(argc, argv, i, "--group", group, missing) ||
        TakeOption(argc, argv, i, "--export-group", exportTo, missing)) {
      if (missing) {
        Say(stderr, std::string(argv[i]) + " needs a directory");
        std::fputs(Usage, stderr);
        return 2;
      }
      continue;
    }
    rest.push_back(argv[i]);
  }
  std::vector<std::string> operands;
  // A non-negative result is an exit code to return at once, as after --help or a bad option.
  if (int code = console::ReadCommandLine(int(rest.size()), rest.data(), Usage, "enlist 1.0\n", 0,
                                          operands);
      code >= 0)
    return code;

  if (!group.empty()) {
    GroupLoad load = LoadGroupPack(group);
    // Problems are printed even when loading fails, so the user sees why before the exit with 2.
    // Notes are printed only for a pack that loaded.
    for (const std::string& problem : load.problems) Say(stderr, problem);
    if (!load.pack) return 2;
    for (const std::string& note : load.notes) Say(stderr, note);
    UseGroup(load.pack);
  }
  if (!exportTo.empty()) {
    // Group() is the pack in use: the one loaded above, or Kelp's when --group was not given.
    if (std::string why = ExportGroupPack(Group(), exportTo); !why.empty()) {
      Say(stderr, why);
      return 1;
    }
    std::printf("Wrote the group pack of %s into %s: %s and its screens.\n",
                Group().name.c_str(), exportTo.c_str(), GroupFileName);
    return 0;
  }
  return console::RunInTerminal(EnlistMain, "enlist");
}
