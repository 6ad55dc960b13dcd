// prism's entry: the command line chooses the full-screen program, the
// viewer alone, --png or a batch mode. The only file that joins the
// command line to the screen.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/terminal/terminal_presenter.h"
#include "prism/cli/batch.h"
#include "prism/cli/command_line.h"
#include "prism/cli/png_output.h"
#include "prism/cli/standard_output.h"
#include "prism/core/art_file.h"
#include "prism/core/short_names.h"
#include "prism/screen/art_viewer.h"
#include "prism/screen/prism_main.h"

namespace {

// What --view shows; RunInTerminal takes a plain function.
art::Canvas ViewedCanvas;
std::string ViewedName;

void ViewOne() { ViewArtMain(ViewedCanvas, ViewedName); }

std::string LastComponent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
}

int Fail(const std::string& text, int code) {
  ReportMessage(text);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  if (const int code = ReadCommandLine(argc, argv, line); code >= 0) return code;
  switch (line.mode) {
    case Mode::Screen:
      if (!line.operands.empty() && chdir(line.operands[0].c_str()) != 0)
        return Fail(line.operands[0] + ": " + std::strerror(errno), 2);
      return console::RunInTerminal(PrismMain, "prism");
    case Mode::View: {
      const std::string& file = line.operands[0];
      if (std::string failure = LoadArtFile(file, ViewedCanvas); !failure.empty())
        return Fail(file + ": " + failure, 1);
      ViewedName = ShownText(LastComponent(file));
      return console::RunInTerminal(ViewOne, "prism");
    }
    case Mode::Png: {
      const std::string failure = WriteArtPng(line.pngOut, line.operands[0]);
      if (!failure.empty()) return Fail(failure, 1);
      return OutputFailed() ? 1 : 0;
    }
    default:
      return RunBatch(line);
  }
}
