#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/command_line.h"
#include "console/terminal/terminal_presenter.h"
#include "prism/art_options.h"
#include "prism/batch.h"
#include "prism/messages.h"
#include "prism/prism_main.h"

namespace {

const std::string Usage = std::string(
    "Usage: prism [DIR]\n"
    "       prism --json [--recursive] PATH...\n"
    "       prism --set FIELD=VALUE [--set FIELD=VALUE]... [--dry-run] FILE...\n"
    "       prism --strip [--dry-run] FILE...\n"
    "       prism --fix-filesize [--dry-run] FILE...\n"
    "       prism --view FILE\n"
    "       prism --png OUT.png FILE\n"
    "Shows, edits, adds and removes the SAUCE records of the files in DIR\n"
    "(the current directory when none is given). Settings come from\n"
    "prism.INI beside the program.\n"
    "\n"
    "Without a terminal, for many files at once:\n"
    "  --json          one JSON object per line for every file named, or found\n"
    "                  in a directory named: path, size, sauce (null without a\n"
    "                  record), problems (\"filesize\", \"comments\", \"date\")\n"
    "  --recursive     with --json: subdirectories too\n"
    "  --set F=V       set a field and write the record (a file without one gets\n"
    "                  the record autodetection gives it): title, author, group\n"
    "                  (code page 437 text), date (CCYYMMDD), datatype, filetype,\n"
    "                  flags (0-255), tinfo1-tinfo4 (0-65535), tinfos (font name),\n"
    "                  comment (one line each time, replacing the comments)\n"
    "  --strip         remove the record, its comments and the end-of-file byte\n"
    "  --fix-filesize  set FileSize to where the file's SAUCE data begins\n"
    "  --dry-run       say what would change and change nothing\n"
    "Failures are reported as \"prism: PATH: reason\" and the run goes on; the\n"
    "exit code is 0 when every file succeeded, 1 when any failed, 2 for a\n"
    "usage error.\n"
    "\n"
    "Example, an art pack:\n"
    "  prism --json --recursive pack/ > pack.jsonl\n"
    "  find pack -type f -exec prism --fix-filesize {} +\n"
    "  prism --strip pack/*.ans\n"
    "\n"
    "The art itself (F3 in the list shows the highlighted file's):\n") + ArtOptionsUsage +
    "\n"
    "  --help               show this text\n"
    "  --version            show the version\n";

}  // namespace

int main(int argc, char** argv) {
  if (IsBatchCommandLine(argc, argv)) return RunBatch(argc, argv);
  if (int code = RunArtOptions(argc, argv); code >= 0) return code;
  std::vector<std::string> operands;
  const std::string version(VersionLine);
  if (int code = console::ReadCommandLine(argc, argv, Usage, version, 1, operands); code >= 0)
    return code;
  if (!operands.empty() && chdir(operands[0].c_str()) != 0) {
    std::fprintf(stderr, "prism: %s: %s\n", operands[0].c_str(), std::strerror(errno));
    return 2;
  }
  return console::RunInTerminal(PrismMain, "prism");
}
