// Keys entering the machine: a presenter delivers them to the keyboard
// buffer as the keyboard interrupt would; the program's reads act on
// Ctrl+Break.
#pragma once

#include <string_view>

#include "console/keyboard_buffer.h"

namespace console {

// A key into the BIOS buffer (Ins flips the Insert toggle). The presenter
// holds keys while the buffer is full.
// `sent`: the bytes the terminal sent for it (LastKeyBytes).
void DeliverKey(const KeyEvent& key, std::string_view sent = {});
// Ctrl+Break: acted on at the next key read or console output.
void DeliverBreak();

// Ends the program when Ctrl+Break was pressed: "^C", a line end, and
// EndProgram(255).
void CheckBreak();

}  // namespace console
