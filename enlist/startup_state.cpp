/*
 * Copies the console's cursor position and current attribute into the shared StartupState record.
 */
#include "enlist/startup_state.h"

#include "console/console.h"

StartupRecord StartupState;

void RecordStartupState() {
  StartupState.cursorColumn = ReadCursorColumn();
  StartupState.cursorRow = ReadCursorRow();
  StartupState.attribute = CurrentAttr;
}
