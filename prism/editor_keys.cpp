/*
 * Wraps the console's key reading. A code of 0 means an extended key whose second code follows:
 * command keys return it negated and edit keys return it plus 128, so each read gives one value.
 */
#include "prism/editor_keys.h"

#include "console/console.h"

int ReadCommandKey() {
  uint8_t code = ReadKeyCode();
  if (code != 0) return code;
  return -int(ReadKeyCode());
}

uint8_t ReadEditKey() {
  uint8_t code = ReadKeyCode();
  if (code != 0) return code;
  return uint8_t(ReadKeyCode() + 128);
}

KeyboardFlags GetShiftState() {
  uint8_t s = ShiftState();
  KeyboardFlags f;
  f.rightShift = s & ShiftRight;
  f.leftShift = s & ShiftLeft;
  f.ctrl = s & ShiftCtrl;
  f.alt = s & ShiftAlt;
  f.scrollLock = s & ShiftScrollLock;
  f.numLock = s & ShiftNumLock;
  f.capsLock = s & ShiftCapsLock;
  f.insert = s & ShiftInsert;
  return f;
}

void FieldBeep() {
  Tone(200);
  PauseMs(200);
  Silence();
}
