// The intro's pace. Designed: the sum of its pauses and display waits on the
// headless console's virtual clock. Real: the time a user waits for the menu
// when enlist runs in a terminal (tmux), a few runs. Also the processor time
// enlist uses while the menu waits for a key.
//
//   intro_pace [runs [enlist binary]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "console/display_timing.h"
#include "console/headless_presenter.h"
#include "enlist/enlist_main.h"
#include "tests/support/tmux_session.h"

using namespace console;
using testing_support::TmuxSession;

namespace {

using Clock = std::chrono::steady_clock;

// Sorts every wait of the program into a pause or a wait for the display,
// and notes when the menu first shows and when the program first waits for
// a key.
struct PaceWatch : HeadlessPresenter {
  uint64_t pauseNs = 0, displayWaitNs = 0, menuShownNs = 0, keyWaitNs = 0;
  int displayWaits = 0;

  void Wait(uint64_t untilNs, bool untilInput) override {
    uint64_t now = NowNs();
    if (!menuShownNs && MenuOnDisplay()) menuShownNs = now;
    if (untilInput) {
      if (!keyWaitNs) keyWaitNs = now;
    } else if (untilNs == NextStatusEdge(now)) {
      displayWaitNs += untilNs - now;
      ++displayWaits;
    } else {
      pauseNs += untilNs - now;
    }
    HeadlessPresenter::Wait(untilNs, untilInput);
  }

  static bool MenuOnDisplay() {
    TextFrame f = TextFrameOf(TheMachine);
    std::string row;
    for (const TextCell& c : f.cells[19]) row += char(c.character);
    return row.find("Telecommunications") != std::string::npos;
  }
};

double Seconds(uint64_t ns) { return double(ns) / 1e9; }
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::string ColouredRow(TmuxSession& tmux, int row) {
  std::istringstream in(tmux.Capture(true));
  std::string line;
  for (int i = 0; i < row && std::getline(in, line);) ++i;
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  std::string enlist = argc > 2 ? argv[2] : ENLIST_PATH;

  PaceWatch watch;
  RunProgram(EnlistMain, watch);  // ends while the menu waits for a key
  std::printf("designed (virtual clock, headless console)\n");
  std::printf("  menu on display after   %6.3f s\n", Seconds(watch.menuShownNs));
  std::printf("  menu ready for keys at  %6.3f s (the fade from white done)\n",
              Seconds(watch.keyWaitNs));
  std::printf("    pauses                %6.3f s\n", Seconds(watch.pauseNs));
  std::printf("    display waits         %6.3f s (%d waits, %.1f frames)\n",
              Seconds(watch.displayWaitNs), watch.displayWaits,
              double(watch.displayWaitNs) / double(FrameNs));

  // One run to learn the menu's settled colours, then the timed runs.
  std::printf("real (enlist in an 80x25 tmux pane)\n");
  std::string settled;
  double sumShown = 0, sumReady = 0;
  int measured = 0;
  for (int run = 0; run <= runs; ++run) {
    TmuxSession tmux(80, 25);
    Clock::time_point start = Clock::now();
    tmux.Run(enlist);
    if (!tmux.WaitForText("Telecommunications", 120000)) {
      std::printf("  run %d: no menu within 120 s\n", run);
      continue;
    }
    double shown = Since(start);
    double ready = 0;
    if (run == 0) {
      // Settled: the entries' colours unchanged for five seconds.
      Clock::time_point changed = Clock::now();
      settled = ColouredRow(tmux, 20);
      while (Since(changed) < 5 && Since(start) < 300) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::string now = ColouredRow(tmux, 20);
        if (now != settled) {
          settled = now;
          changed = Clock::now();
        }
      }
      // Processor time while the menu waits for a key.
      int pid = tmux.CommandPid();
      long before = testing_support::ProcessCpuTicks(pid);
      std::this_thread::sleep_for(std::chrono::seconds(3));
      long used = testing_support::ProcessCpuTicks(pid) - before;
      std::printf("  idle in the menu: %ld ticks (10 ms each) of processor time in 3 s\n", used);
    } else {
      while (ColouredRow(tmux, 20) != settled && Since(start) < 180)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ready = Since(start);
      std::printf("  run %d: menu on display after %6.3f s, ready at %6.3f s\n", run, shown, ready);
      sumShown += shown;
      sumReady += ready;
      ++measured;
    }
    tmux.SendKeys({"Escape"});
    tmux.WaitForText("wanderlee", 10000);
    tmux.SendKeys({"Enter"});
    tmux.WaitForExit(10000);
  }
  if (!measured) return 1;
  double ready = sumReady / measured, designed = Seconds(watch.keyWaitNs);
  std::printf("  mean: menu on display after %6.3f s, ready at %6.3f s (%.0f%% of designed)\n",
              sumShown / measured, ready, 100 * ready / designed);
  const char* verdict = ready < 0.8 * designed   ? "faster than designed: retrace waits were dropped"
                        : ready <= 1.3 * designed ? "as designed: retrace waits and pauses kept"
                                                  : "slower than designed: waits overshoot or the terminal lags";
  std::printf("  %s\n", verdict);
  return 0;
}
