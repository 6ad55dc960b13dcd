// Text display internals shared by the model's units.
#pragma once

#include "console/machine.h"

namespace console {

// Programs the CRTC's cursor registers from the BIOS cursor record.
void SyncCursorRegisters(Machine& m);

}  // namespace console
