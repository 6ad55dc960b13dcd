// Text display internals shared by the model's units.
#pragma once

#include "console/machine.h"

namespace console {

struct CursorLines {
  uint8_t top, bottom;
  bool operator==(const CursorLines&) const = default;
};

// Start and end lines set for an 8-line cell, scaled to the 16-line cell as
// a VGA BIOS's cursor emulation does: a thin cursor at the foot of the cell
// keeps its thickness at the foot (6-7 is 13-14), a tall one becomes the lower
// half (3-7 is 8-15) or reaches the last line (0-7 is 0-15).
CursorLines ScaledCursorLines(uint8_t top, uint8_t bottom);

// Programs the CRTC's cursor registers from the BIOS cursor record.
void SyncCursorRegisters(Machine& m);

}  // namespace console
