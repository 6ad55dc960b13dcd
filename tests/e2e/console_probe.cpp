// A small program on the console for the end-to-end tests: it prints to the
// normal screen, draws, and ends in the way the key it gets asks for.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/terminal/terminal_presenter.h"

namespace {

std::string mode;

void Put(int column, int row, uint8_t attr, const char* text) {
  uint8_t* cell = VideoPages() + (row - 1) * 160 + (column - 1) * 2;
  for (size_t i = 0; text[i]; ++i) {
    cell[i * 2] = uint8_t(text[i]);
    cell[i * 2 + 1] = attr;
  }
}

void Probe() {
  ConsoleWriteLine("probe banner");
  if (mode == "pipe") {
    ConsoleWriteLine("  Error in INI File on line 3");
    ConsoleWriteLine("->bad line");
    EndProgram(1);
  }
  SetTextMode();
  SetCursorLines(0x20, 0);
  Put(1, 1, 0x1F, "PROBE READY");
  Put(1, 2, 0x4E, "esc\x1b[2Jhere");  // an escape in video memory is only a glyph
  Put(80, 25, 0x2F, "Z");
  std::string stray;  // keys that have no part here
  for (;;) {
    switch (int key = ReadKeyCode()) {
      case 'q':
        SetTextMode();
        ConsoleWriteLine("Done.");
        if (!stray.empty()) ConsoleWriteLine("Stray keys:" + stray);
        return;
      case 'e':
        EndProgram(3);
      case 'r':
        RunTimeErrorStop(5);
      case 'c':
        std::abort();
      case 'i':
        // A mode reset in the middle of an effect, then more drawing.
        SetTextMode();
        Put(1, 1, 0x1F, "AFTER RESET");
        break;
      default:
        stray += " " + std::to_string(key);
        break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  mode = argc > 1 ? argv[1] : "";
  return console::RunInTerminal(Probe, "console_probe");
}
