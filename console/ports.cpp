// Port access to the CRT controller, attribute controller, sequencer, DAC
// and the input status register.
#include "console/display_timing.h"
#include "console/machine.h"
#include "console/presenter.h"

using namespace console;

namespace {

// Code between two display waits takes no time on the machine's clock, as
// long as the presenter's clock agrees within a small margin.
constexpr uint64_t InstantNs = 2'000'000;

uint64_t StatusTime() {
  uint64_t now = CurrentPresenter().NowNs();
  uint64_t edge = TheMachine.lastStatusEdgeNs;
  if (edge && now >= edge && now - edge < InstantNs) return edge;
  return now;
}

}  // namespace

void OutPort(uint16_t port, uint8_t value) {
  Machine& m = TheMachine;
  CurrentPresenter().PortWritten(port, value);
  // Selecting an index changes nothing on the display.
  if (port != 0x3D4 && port != 0x3C4 && port != 0x3C7) m.registersTouched = true;
  switch (port) {
    case 0x3D4:
      m.crtc.index = value;
      break;
    case 0x3D5:
      if (m.crtc.index < m.crtc.regs.size()) m.crtc.regs[m.crtc.index] = value;
      break;
    case 0x3C0:
      // One port for index and data, chosen by the toggle.
      if (!m.attr.expectData)
        m.attr.index = value;
      else if ((m.attr.index & 0x1F) < m.attr.regs.size())
        m.attr.regs[m.attr.index & 0x1F] = value;
      m.attr.expectData = !m.attr.expectData;
      break;
    case 0x3C4:
      m.seq.index = value;
      break;
    case 0x3C5:
      if (m.seq.index < m.seq.regs.size()) m.seq.regs[m.seq.index] = value;
      break;
    case 0x3C7:
      m.dac.readIndex = value;
      m.dac.readComponent = 0;
      break;
    case 0x3C8:
      m.dac.writeIndex = value;
      m.dac.writeComponent = 0;
      break;
    case 0x3C9: {
      m.dac.pending[m.dac.writeComponent] = value & 0x3F;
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
    case 0x3DA:
      m.attr.expectData = false;
      return InputStatusAt(StatusTime());
    case 0x3D5:
      return m.crtc.index < m.crtc.regs.size() ? m.crtc.regs[m.crtc.index] : 0xFF;
    case 0x3C1: {
      unsigned i = m.attr.index & 0x1F;
      return i < m.attr.regs.size() ? m.attr.regs[i] : 0xFF;
    }
    case 0x3C5:
      return m.seq.index < m.seq.regs.size() ? m.seq.regs[m.seq.index] : 0xFF;
    case 0x3C9: {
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

void WaitInputStatus(uint8_t mask, uint8_t value) {
  Presenter& p = CurrentPresenter();
  for (;;) {
    uint64_t now = StatusTime();
    if ((InputStatusAt(now) & mask) == value) return;
    uint64_t edge = NextStatusEdge(now);
    p.Wait(edge, false);
    // A polling loop sees every change, however briefly it lasts.
    TheMachine.lastStatusEdgeNs = edge;
    if ((InputStatusAt(edge) & mask) == value) return;
  }
}

void WriteCrtc(uint8_t index, uint8_t value) {
  OutPort(0x3D4, index);
  OutPort(0x3D5, value);
}

uint8_t ReadCrtc(uint8_t index) {
  OutPort(0x3D4, index);
  return InPort(0x3D5);
}

DacColor GetDacColor(int index) {
  OutPort(0x3C7, uint8_t(index));
  uint8_t r = InPort(0x3C9), g = InPort(0x3C9), b = InPort(0x3C9);
  return {r, g, b};
}

void SetDacColor(int index, uint8_t red, uint8_t green, uint8_t blue) {
  OutPort(0x3C8, uint8_t(index));
  OutPort(0x3C9, red);
  OutPort(0x3C9, green);
  OutPort(0x3C9, blue);
}
