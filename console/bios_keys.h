// The enhanced keyboard's (character, scan code) pairs for named keys and
// typed characters, with modifiers, as the BIOS delivers them.
#pragma once

#include <cstdint>

#include "console/keyboard_buffer.h"

namespace console {

enum class PcKey : uint8_t {
  None, Esc, Backspace, Tab, Enter,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del,
};

// A named key with ShiftLeft, ShiftCtrl and ShiftAlt (Alt wins over Ctrl,
// Ctrl over Shift).
KeyEvent BiosKey(PcKey key, uint8_t modifiers = 0);

// A typed code page 437 character with its key's scan code on a US layout
// (0 for characters no key carries). Ctrl turns a letter into its control
// code, Alt into the letter key's scan code with character 0.
KeyEvent BiosChar(uint8_t character, uint8_t modifiers = 0);

// The scan code of the key that types `character` on a US layout, or 0.
uint8_t ScanCodeOfChar(uint8_t character);

}  // namespace console
