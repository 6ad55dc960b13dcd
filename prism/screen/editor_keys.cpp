/*
 * Turns the console's key codes into prism's two codings: a first code of 0 announces an extended
 * key whose scan code is the next code read, which ReadCommandKey negates and ReadEditKeyPress
 * shifts by 128. MoveHighlight serves every list, and GetShiftState copies the console's shift
 * byte into named flags.
 */
#include "prism/screen/editor_keys.h"

#include <algorithm>

#include "console/console.h"

int ReadCommandKey() {
  uint8_t code = ReadKeyCode();
  if (code != 0) return code;
  return CommandKeyOf(ReadKeyCode());
}

void MoveHighlight(int key, int& selected, int& top, int count, int rows, int page) {
  switch (key) {
    case CommandKeyUp: selected -= 1; break;
    case CommandKeyDown: selected += 1; break;
    case CommandKeyPgUp: selected -= page; break;
    case CommandKeyPgDn: selected += page; break;
    case CommandKeyHome: selected = 0; break;
    case CommandKeyEnd: selected = count - 1; break;
    default: break;
  }
  // An empty list keeps 0.
  selected = std::max(0, std::min(selected, count - 1));
  // Scrolls only as far as needed: with rows 18, top 0 and selected 20, top becomes 20 - 18 + 1 =
  // 3, so the selection is the last row shown.
  if (selected < top) top = selected;
  if (top + rows - 1 < selected) top = selected - rows + 1;
}

uint8_t ReadEditKey() { return ReadEditKeyPress().code; }

EditKeyPress ReadEditKeyPress() {
  const uint8_t code = ReadKeyCode();
  if (code != 0) return {code, true};
  return {EditKeyOf(ReadKeyCode()), false};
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
