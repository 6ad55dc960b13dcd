// The display's vertical timing at 70 frames a second: 400 visible lines
// then blanking, with the retrace inside it, as port 0x3DA reports them.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace console {

constexpr uint64_t FrameNs = 1'000'000'000ull / 70;
constexpr int TotalLines = 449;
constexpr int BlankStartLine = 400;
constexpr int RetraceStartLine = 412;
constexpr int RetraceEndLine = 414;

// Code between two display waits takes no time on the machine's clock: a
// wait that ended less than this late counts as ending on time, both for
// the status the program reads and for what the retrace latches.
constexpr uint64_t InstantNs = 2'000'000;

inline uint64_t LineStartNs(int line) { return FrameNs * line / TotalLines; }

// Bit 3 vertical retrace, bit 0 blanking, at time `ns`.
inline uint8_t InputStatusAt(uint64_t ns) {
  uint64_t phase = ns % FrameNs;
  uint8_t status = 0;
  if (phase >= LineStartNs(BlankStartLine)) status |= 0x01;
  if (phase >= LineStartNs(RetraceStartLine) &&
      phase < LineStartNs(RetraceEndLine))
    status |= 0x08;
  return status;
}

// The first time after `ns` at which the status changes.
inline uint64_t NextStatusEdge(uint64_t ns) {
  uint64_t frame = ns - ns % FrameNs;
  uint64_t phase = ns % FrameNs;
  for (int line : {BlankStartLine, RetraceStartLine, RetraceEndLine})
    if (phase < LineStartNs(line)) return frame + LineStartNs(line);
  return frame + FrameNs;
}

}  // namespace console
