// The console as the toolkit found it, and the one operation that brings all
// of the toolkit's globals into being in their fixed order.
#pragma once

#include <cstdint>

namespace formkit {

struct StartupRecord {
  int CursorCol, CursorRow;
  uint8_t Attr;
};
extern StartupRecord StartupState;

// Records StartupState, then fills Display, starts the beep, CharSet, Mouse,
// Keyboard, binds MainScreen, fills ScrollChars, FieldLook and NumberFormat.
// Globals do no work in their constructors (they would run before the
// console exists); this runs once at program start and again as the reset
// between runs in tests.
void StartToolkit();

}  // namespace formkit
