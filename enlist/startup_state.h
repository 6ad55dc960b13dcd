// The console as enlist found it, recorded before anything is drawn, so that
// the cursor and the text colour can be handed back at the end.
#pragma once

#include <cstdint>

struct StartupRecord {
  int cursorColumn = 1, cursorRow = 1;
  uint8_t attribute = 7;
};

extern StartupRecord StartupState;

void RecordStartupState();
