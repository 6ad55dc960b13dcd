// Keys into the BIOS buffer, and ReadKeyCode, KeyWaiting, ShiftState and
// Ctrl+Break out of it.
#include "console/keyboard.h"

#include "console/display_latch.h"
#include "console/machine.h"
#include "console/presenter.h"

using namespace console;

namespace console {

// Deliver's result is not passed on; the headless presenter checks Full before calling.
void DeliverKey(const KeyEvent& key, std::string_view sent) { TheMachine.keyboard.Deliver(key, sent); }

void DeliverBreak() { TheMachine.keyboard.breakPressed = true; }

// Polls signals first so a pending Ctrl+Break is seen; clearing the flag and the buffer comes
// before the output, and EndProgram ends the program by throwing.
void CheckBreak() {
  Machine& m = TheMachine;
  CurrentPresenter().PollSignals();
  if (!m.keyboard.breakPressed) return;
  m.keyboard.breakPressed = false;
  m.keyboard.Clear();
  ConsoleWrite("^C\r\n");
  EndProgram(255);
}

}  // namespace console

namespace {

KeyEvent TakeKey() {
  KeyboardBuffer& kb = TheMachine.keyboard;
  Presenter& p = CurrentPresenter();
  p.PollInput();
  // Loops because a wait can end with no key, after a mouse report or Ctrl+Break; CheckBreak ends
  // the program for the latter.
  while (kb.Empty()) {
    DisplayWait(p, Forever, true);
    CheckBreak();
  }
  KeyEvent key = kb.Take();
  kb.lastModifiers = key.modifiers;
  return key;
}

}  // namespace

uint16_t ReadBiosKey() {
  CheckBreak();
  KeyEvent key = TakeKey();
  return uint16_t(key.scan << 8 | key.character);
}

// A key with character 0 takes two reads: this one returns 0 and saves the scan code, the next
// returns it without touching the buffer.
uint8_t ReadKeyCode() {
  KeyboardBuffer& kb = TheMachine.keyboard;
  CheckBreak();
  if (kb.scanPending) {
    kb.scanPending = false;
    return kb.pendingScan;
  }
  KeyEvent key = TakeKey();
  if (key.character == 0) {
    kb.scanPending = true;
    kb.pendingScan = key.scan;
  }
  return key.character;
}

// A scan code still owed from an extended key counts as a key waiting, with no poll needed.
bool KeyWaiting() {
  KeyboardBuffer& kb = TheMachine.keyboard;
  if (kb.scanPending) return true;
  CurrentPresenter().PollInput();
  return !kb.Empty();
}

// The lock toggles and the modifiers held with the last key read, in one byte.
uint8_t ShiftState() {
  const KeyboardBuffer& kb = TheMachine.keyboard;
  return kb.toggles | kb.lastModifiers;
}

void WaitForInputEvent() {
  Presenter& p = CurrentPresenter();
  CheckBreak();
  p.PollInput();
  // Waits only when neither a key nor an owed scan code is ready; the second CheckBreak acts on a
  // Ctrl+Break that ended the wait.
  if (TheMachine.keyboard.Empty() && !TheMachine.keyboard.scanPending) DisplayWait(p, Forever, true);
  CheckBreak();
}

std::string LastInputBytes() { return CurrentPresenter().LastInputBytes(); }
std::string LastKeyBytes() { return TheMachine.keyboard.lastBytes; }
