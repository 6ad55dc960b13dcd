#include "console/display_latch.h"

#include "console/display_timing.h"

namespace console {

namespace {

DisplayLatch LiveValues(const Machine& m) {
  DisplayLatch l = m.latch;
  l.startHigh = m.crtc.regs[Crtc::StartHigh];
  l.startLow = m.crtc.regs[Crtc::StartLow];
  l.presetRowScan = m.crtc.regs[Crtc::PresetRowScan];
  l.panning = m.attr.regs[AttributeController::PixelPanning];
  return l;
}

// Retrace starts from time 0 up to and including `ns`.
uint64_t RetracesUpTo(uint64_t ns) {
  return (ns + FrameNs - LineStartNs(RetraceStartLine)) / FrameNs;
}

// The first retrace start after `ns`.
uint64_t NextRetraceStart(uint64_t ns) {
  return RetracesUpTo(ns) * FrameNs + LineStartNs(RetraceStartLine);
}

bool LatchPending(const Machine& m) {
  DisplayLatch live = LiveValues(m);
  return live.startHigh != m.latch.startHigh || live.startLow != m.latch.startLow ||
         live.presetRowScan != m.latch.presetRowScan || live.panning != m.latch.panning;
}

// When a wait for `untilNs` ended on the machine's clock: a wake-up a little
// late counts as on time, as the port writes that follow it do, so that a
// retrace passed while the presenter overslept takes what the program
// writes right after the wait.
uint64_t WaitEnded(Presenter& p, uint64_t untilNs) {
  uint64_t now = p.NowNs();
  return now > untilNs && now - untilNs < InstantNs ? untilNs : now;
}

}  // namespace

void LatchAtRetraces(Machine& m, uint64_t ns) {
  uint64_t retraces = RetracesUpTo(ns);
  if (retraces <= m.latch.retraces) return;
  m.latch = LiveValues(m);
  m.latch.retraces = retraces;
}

void LatchNow(Machine& m) { m.latch = LiveValues(m); }

void DisplayWait(Presenter& p, uint64_t untilNs, bool untilInput) {
  Machine& m = TheMachine;
  LatchAtRetraces(m, p.NowNs());
  if (LatchPending(m)) {
    uint64_t retrace = NextRetraceStart(p.NowNs());
    if (retrace < untilNs) {
      p.Wait(retrace, untilInput);
      bool early = p.NowNs() < retrace;  // input came first
      LatchAtRetraces(m, WaitEnded(p, retrace));
      if (early) return;
    }
  }
  p.Wait(untilNs, untilInput);
  LatchAtRetraces(m, WaitEnded(p, untilNs));
}

}  // namespace console
