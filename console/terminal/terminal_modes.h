// The terminal modes full-screen drawing switches on, and putting them back
// as they were: private modes are saved with xterm's XTSAVE and brought back
// with XTRESTORE, after explicit defaults for terminals that ignore those;
// the state of "Alt sends Escape" (1036) and the cursor style are asked for
// at the start, and a terminal's answer makes their restoring exact. The
// cursor style is put back only when the program changed it.
#pragma once

#include <string>
#include <string_view>

namespace console {

struct TerminalModes {
  bool mouse = false;          // SGR mouse reporting wanted
  int altSendsEscape = -1;     // 1036 before the program: 1 set, 0 reset, -1 unknown
  int cursorStyle = -1;        // DECSCUSR value before the program, -1 unknown
  bool cursorStyleChanged = false;  // the program's cursor shapes were sent
  std::string cursorColor;          // the terminal's cursor colour as it reported it, "" unknown
  bool cursorColorChanged = false;  // a cursor colour was sent
};

extern const char* const MouseOn;
extern const char* const MouseOff;

// Saves the private modes when `saveModes` (only while they are the user's),
// then: alternate screen, no autowrap (the bottom-right cell must not
// scroll), Alt sends Esc, mouse reporting when wanted.
std::string EnterSequence(const TerminalModes& modes, bool saveModes);
// Asks for the state of 1036 (DECRQM), the cursor style (DECRQSS) and the
// cursor colour (OSC 12).
std::string QuerySequence();
// Takes a terminal's answer to QuerySequence into `modes`; false when `raw`
// is no such answer.
bool TakeModeReply(std::string_view raw, TerminalModes& modes);
// Everything EnterSequence and drawing switched on, switched off again.
std::string RestoreSequence(const TerminalModes& modes);

}  // namespace console
