// prism's two key readers, the keyboard flags and the field beep.
#pragma once

#include <cstdint>

#include "console/scan_codes.h"

// Waits for a key: its character code (1-255) for an ordinary key, minus
// its scan code for an extended key.
int ReadCommandKey();

// ReadCommandKey's code of an extended key.
constexpr int CommandKeyOf(uint8_t scanCode) { return -int(scanCode); }

// Codes of ReadCommandKey.
constexpr int CommandKeyEnter = 13, CommandKeyEsc = 27;
constexpr int CommandKeyHome = CommandKeyOf(console::scan::Home),    // -71
              CommandKeyUp = CommandKeyOf(console::scan::Up),        // -72
              CommandKeyPgUp = CommandKeyOf(console::scan::PgUp),    // -73
              CommandKeyEnd = CommandKeyOf(console::scan::End),      // -79
              CommandKeyDown = CommandKeyOf(console::scan::Down),    // -80
              CommandKeyPgDn = CommandKeyOf(console::scan::PgDn),    // -81
              CommandKeyDel = CommandKeyOf(console::scan::Del),      // -83
              CommandKeyF3 = CommandKeyOf(console::scan::F3),        // -61
              CommandKeyLeft = CommandKeyOf(console::scan::Left),    // -75
              CommandKeyRight = CommandKeyOf(console::scan::Right);  // -77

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

// ReadEditKey's code of an extended key.
constexpr uint8_t EditKeyOf(uint8_t scanCode) { return uint8_t(scanCode + 128); }

// Codes of ReadEditKey.
constexpr uint8_t EditKeyBackspace = 8, EditKeyTab = 9, EditKeyEnter = 13, EditKeyCtrlO = 15,
                  EditKeyCtrlY = 25, EditKeyEsc = 27;
constexpr uint8_t EditKeyF2 = EditKeyOf(console::scan::F2),                 // 188
                  EditKeyF10 = EditKeyOf(console::scan::F10),               // 196
                  EditKeyHome = EditKeyOf(console::scan::Home),             // 199
                  EditKeyUp = EditKeyOf(console::scan::Up),                 // 200
                  EditKeyLeft = EditKeyOf(console::scan::Left),             // 203
                  EditKeyRight = EditKeyOf(console::scan::Right),           // 205
                  EditKeyEnd = EditKeyOf(console::scan::End),               // 207
                  EditKeyDown = EditKeyOf(console::scan::Down),             // 208
                  EditKeyIns = EditKeyOf(console::scan::Ins),               // 210
                  EditKeyDel = EditKeyOf(console::scan::Del),               // 211
                  EditKeyCtrlLeft = EditKeyOf(console::scan::CtrlLeft),     // 243
                  EditKeyCtrlRight = EditKeyOf(console::scan::CtrlRight);   // 244
// The key with scan code 0: a character typed in the terminal that code page
// 437 lacks.
constexpr uint8_t EditKeyUntypable = EditKeyOf(console::scan::None);  // 128

// The keyboard flags: the keys held and the keyboard's own toggle states.
struct KeyboardFlags {
  bool rightShift = false, leftShift = false, ctrl = false, alt = false;
  bool scrollLock = false, numLock = false, capsLock = false, insert = false;
  bool operator==(const KeyboardFlags&) const = default;
};
KeyboardFlags GetShiftState();

// A 200 Hz tone for 200 ms: the answer to a refused keystroke.
void FieldBeep();
