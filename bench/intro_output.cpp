// What the intro sends to a terminal: every frame the intro presents on the
// headless console, turned into terminal bytes by the writer as the terminal
// presenter would (80x25, 24-bit colour). Prints the frames presented, the
// frames that changed the terminal, and the bytes.
//
//   intro_output
#include <cstdio>
#include <string>

#include "console/headless_presenter.h"
#include "console/terminal/terminal_writer.h"
#include "enlist/enlist_main.h"

using namespace console;

namespace {

struct ByteCount : HeadlessPresenter {
  TerminalWriter writer{ColorMode::TrueColor};
  long presented = 0, written = 0, bytes = 0;
  bool menuWaits = false;

  void Wait(uint64_t untilNs, bool untilInput) override {
    if (untilInput) menuWaits = true;  // the intro is over
    if (!menuWaits && TheMachine.DisplayTouched()) {
      std::string out = writer.Update(TextFrameOf(TheMachine), TheMachine.font);
      ++presented;
      written += !out.empty();
      bytes += long(out.size());
    }
    HeadlessPresenter::Wait(untilNs, untilInput);
  }
};

}  // namespace

int main() {
  ByteCount count;
  RunProgram(EnlistMain, count);  // ends while the menu waits for a key
  std::printf("intro to the menu, as terminal bytes (80x25, 24-bit colour)\n");
  std::printf("  frames presented        %6ld\n", count.presented);
  std::printf("  frames that changed it  %6ld\n", count.written);
  std::printf("  bytes                   %6ld (%.1f KiB)\n", count.bytes, count.bytes / 1024.0);
  return 0;
}
