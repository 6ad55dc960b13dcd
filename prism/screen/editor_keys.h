// prism's two key readers, the keyboard flags and the field beep.
#pragma once

#include <cstdint>

// Waits for a key: its character code (1-255) for an ordinary key, minus
// its scan code for an extended key.
int ReadCommandKey();

// Codes of ReadCommandKey.
constexpr int CommandKeyHome = -71, CommandKeyUp = -72, CommandKeyPgUp = -73,
              CommandKeyEnd = -79, CommandKeyDown = -80, CommandKeyPgDn = -81,
              CommandKeyDel = -83, CommandKeyEnter = 13, CommandKeyEsc = 27,
              CommandKeyF3 = -61, CommandKeyLeft = -75, CommandKeyRight = -77;

// Moves a list's highlight `selected` among `count` entries by command key
// `key` (the arrows, the page keys by `page`, Home, End) and scrolls `top`
// so that it stays within the `rows` shown. Other keys move nothing.
void MoveHighlight(int key, int& selected, int& top, int count, int rows, int page);

// Waits for a key: its character code for an ordinary key, scan code + 128
// (8 bits, wrapping) for an extended key.
uint8_t ReadEditKey();

// ReadEditKey's code and whether it is a typed character: codes 128-255 are
// characters of code page 437 as well as extended keys.
struct EditKeyPress {
  uint8_t code = 0;
  bool typed = false;
};
EditKeyPress ReadEditKeyPress();

// Codes of ReadEditKey.
constexpr uint8_t EditKeyBackspace = 8, EditKeyTab = 9, EditKeyEnter = 13, EditKeyCtrlO = 15,
                  EditKeyCtrlY = 25, EditKeyEsc = 27, EditKeyF2 = 188, EditKeyF10 = 196,
                  EditKeyHome = 199, EditKeyUp = 200, EditKeyLeft = 203, EditKeyRight = 205,
                  EditKeyEnd = 207, EditKeyDown = 208, EditKeyIns = 210, EditKeyDel = 211,
                  EditKeyCtrlLeft = 243, EditKeyCtrlRight = 244;
// The key with scan code 0: a character typed in the terminal that code page
// 437 lacks.
constexpr uint8_t EditKeyUntypable = 128;

// The keyboard flags: the keys held and the keyboard's own toggle states.
struct KeyboardFlags {
  bool rightShift = false, leftShift = false, ctrl = false, alt = false;
  bool scrollLock = false, numLock = false, capsLock = false, insert = false;
  bool operator==(const KeyboardFlags&) const = default;
};
KeyboardFlags GetShiftState();

// A 200 Hz tone for 200 ms: the answer to a refused keystroke.
void FieldBeep();
