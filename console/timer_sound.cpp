// Timer ticks, pauses and the speaker.
#include "console/display_latch.h"
#include "console/machine.h"
#include "console/presenter.h"

using namespace console;

uint32_t TickCount() {
  // The PC timer runs at 1193182 / 65536 ticks a second.
  uint64_t ns = CurrentPresenter().NowNs();
  return uint32_t((unsigned __int128)ns * 1193182 / 65536 / 1'000'000'000);
}

void PauseMs(unsigned milliseconds) {
  Presenter& p = CurrentPresenter();
  DisplayWait(p, p.NowNs() + uint64_t(milliseconds) * 1'000'000, false);
}

void Tone(unsigned hertz) {
  TheMachine.speaker.hertz = hertz;
  CurrentPresenter().Bell();
}

void Silence() { TheMachine.speaker.hertz = 0; }
