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
      LatchAtRetraces(m, p.NowNs());
      if (early) return;
    }
  }
  p.Wait(untilNs, untilInput);
  LatchAtRetraces(m, p.NowNs());
}

}  // namespace console
