// Registers a VGA takes once a frame: the display start address, the preset
// row scan and the pixel panning are read at the vertical retrace, so that a
// program's new start and new panning appear together. Scan-out shows the
// latched values; the model latches whenever its clock has passed a retrace
// start, before a register write and around every wait.
#pragma once

#include <cstdint>

#include "console/machine.h"
#include "console/presenter.h"

namespace console {

// Latches the live registers when a retrace started since the last look.
void LatchAtRetraces(Machine& m, uint64_t ns);
// Latches at once (a mode set restarts the display's timing).
void LatchNow(Machine& m);

// A presenter wait that shows what the display shows: a latch still pending
// when the wait begins is presented at the retrace that takes it.
void DisplayWait(Presenter& p, uint64_t untilNs, bool untilInput);

}  // namespace console
