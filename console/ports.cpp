// Port access to the CRT controller, attribute controller, sequencer, DAC
// and the input status register.
#include "console/display_latch.h"
#include "console/display_timing.h"
#include "console/machine.h"
#include "console/presenter.h"

using namespace console;

namespace {

// A polling loop that reached a status edge leaves it in lastStatusEdgeNs. For InstantNs after
// that edge the status time stays pinned to it, so reads and writes that follow see the same
// status the wait returned on, even if the pulse has since ended. An edge of 0, a clock before the
// edge, or a clock past the window gives the presenter's current time.
uint64_t StatusTime() {
  uint64_t now = CurrentPresenter().NowNs();
  uint64_t edge = TheMachine.lastStatusEdgeNs;
  if (edge && now >= edge && now - edge < InstantNs) return edge;
  return now;
}

}  // namespace

void OutPort(uint16_t port, uint8_t value) {
  Machine& m = TheMachine;
  // Latching comes before the register changes, so a retrace that fell before this write copies
  // the old start and panning values.
  LatchAtRetraces(m, StatusTime());  // the retrace took what was there before
  CurrentPresenter().PortWritten(port, value);
  // Selecting an index changes nothing on the display.
  if (port != port::CrtcIndex && port != port::SeqIndex && port != port::DacReadIndex) m.registersTouched = true;
  switch (port) {
    case port::CrtcIndex:
      m.crtc.index = value;
      break;
    case port::CrtcData:
      // A write to an index past the register file is dropped; a read of one gives 0xFF.
      if (m.crtc.index < m.crtc.regs.size()) m.crtc.regs[m.crtc.index] = value;
      break;
    case port::AttrIndexData:
      // One port for index and data, chosen by the toggle.
      if (!m.attr.expectData)
        m.attr.index = value;
      else if ((m.attr.index & AttributeController::IndexMask) < m.attr.regs.size())
        m.attr.regs[m.attr.index & AttributeController::IndexMask] = value;
      // Every write flips between index and data. Only a read of InputStatus forces the next write
      // back to an index. Bits above IndexMask stay in `index` but never select a register.
      m.attr.expectData = !m.attr.expectData;
      break;
    case port::SeqIndex:
      m.seq.index = value;
      break;
    case port::SeqData:
      if (m.seq.index < m.seq.regs.size()) m.seq.regs[m.seq.index] = value;
      break;
    case port::DacReadIndex:
      m.dac.readIndex = value;
      m.dac.readComponent = 0;
      break;
    case port::DacWriteIndex:
      m.dac.writeIndex = value;
      m.dac.writeComponent = 0;
      break;
    case port::DacData: {
      m.dac.pending[m.dac.writeComponent] = value & 0x3F;  // six bits a component
      // The colour lands only on the third component. writeIndex then moves on, so a run of
      // triples fills consecutive entries.
      if (++m.dac.writeComponent == 3) {
        m.dac.colors[m.dac.writeIndex] = {m.dac.pending[0], m.dac.pending[1],
                                          m.dac.pending[2]};
        m.dac.writeComponent = 0;
        ++m.dac.writeIndex;
      }
      break;
    }
    default:
      break;
  }
}

uint8_t InPort(uint16_t port) {
  Machine& m = TheMachine;
  switch (port) {
    case port::InputStatus:
      // Reading status resets the attribute toggle to expect an index, as the index writers below
      // rely on.
      m.attr.expectData = false;
      return InputStatusAt(StatusTime());
    case port::CrtcData:
      return m.crtc.index < m.crtc.regs.size() ? m.crtc.regs[m.crtc.index] : 0xFF;
    case port::AttrRead: {
      unsigned i = m.attr.index & AttributeController::IndexMask;
      return i < m.attr.regs.size() ? m.attr.regs[i] : 0xFF;
    }
    case port::SeqData:
      return m.seq.index < m.seq.regs.size() ? m.seq.regs[m.seq.index] : 0xFF;
    // Reads mirror writes: three reads per entry, red first, then readIndex advances.
    case port::DacData: {
      const DacColor& c = m.dac.colors[m.dac.readIndex];
      uint8_t v = m.dac.readComponent == 0   ? c.red
                  : m.dac.readComponent == 1 ? c.green
                                             : c.blue;
      if (++m.dac.readComponent == 3) {
        m.dac.readComponent = 0;
        ++m.dac.readIndex;
      }
      return v;
    }
    default:
      return 0xFF;
  }
}

// Returns as soon as the masked status equals `value`. Otherwise it sleeps to the next status edge
// and records that edge, so StatusTime pins later reads to it. It then tests the status at the
// edge itself, because a short pulse may already be over when the wait returns.
void WaitInputStatus(uint8_t mask, uint8_t value) {
  Presenter& p = CurrentPresenter();
  for (;;) {
    uint64_t now = StatusTime();
    if ((InputStatusAt(now) & mask) == value) return;
    uint64_t edge = NextStatusEdge(now);
    DisplayWait(p, edge, false);
    // A polling loop sees every change, however briefly it lasts.
    TheMachine.lastStatusEdgeNs = edge;
    if ((InputStatusAt(edge) & mask) == value) return;
  }
}

// The index stays selected afterwards, so a later CrtcData access reaches the same register.
void WriteCrtc(uint8_t index, uint8_t value) {
  OutPort(port::CrtcIndex, index);
  OutPort(port::CrtcData, value);
}

uint8_t ReadCrtc(uint8_t index) {
  OutPort(port::CrtcIndex, index);
  return InPort(port::CrtcData);
}

void WriteSequencer(uint8_t index, uint8_t value) {
  OutPort(port::SeqIndex, index);
  OutPort(port::SeqData, value);
}

uint8_t ReadSequencer(uint8_t index) {
  OutPort(port::SeqIndex, index);
  return InPort(port::SeqData);
}

// The status read resets the toggle so the first write is taken as the index. KeepDisplayOn is set
// along with the index.
void WriteAttributeRegister(uint8_t index, uint8_t value) {
  InPort(port::InputStatus);
  OutPort(port::AttrIndexData, index | AttributeController::KeepDisplayOn);
  OutPort(port::AttrIndexData, value);
}

uint8_t ReadAttributeRegister(uint8_t index) {
  InPort(port::InputStatus);
  OutPort(port::AttrIndexData, index | AttributeController::KeepDisplayOn);
  const uint8_t value = InPort(port::AttrRead);
  InPort(port::InputStatus);  // the index was written: back to expecting one
  return value;
}

// Writing the read index restarts at red, so the three reads return red, green and blue of
// `index`.
DacColor GetDacColor(int index) {
  OutPort(port::DacReadIndex, uint8_t(index));
  uint8_t r = InPort(port::DacData), g = InPort(port::DacData), b = InPort(port::DacData);
  return {r, g, b};
}

// Writing the index restarts at red, and the third write commits the entry.
void SetDacColor(int index, uint8_t red, uint8_t green, uint8_t blue) {
  OutPort(port::DacWriteIndex, uint8_t(index));
  OutPort(port::DacData, red);
  OutPort(port::DacData, green);
  OutPort(port::DacData, blue);
}
