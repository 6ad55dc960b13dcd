// ReadKeyCode, KeyWaiting, ShiftState and Ctrl+Break.
#include "console/machine.h"
#include "console/presenter.h"

using namespace console;

namespace console {

void CheckBreak() {
  Machine& m = TheMachine;
  if (!m.keyboard.breakPressed) return;
  m.keyboard.breakPressed = false;
  m.keyboard.Clear();
  ConsoleWrite("^C\r\n");
  EndProgram(255);
}

}  // namespace console

uint8_t ReadKeyCode() {
  Machine& m = TheMachine;
  KeyboardBuffer& kb = m.keyboard;
  CheckBreak();
  if (kb.scanPending) {
    kb.scanPending = false;
    return kb.pendingScan;
  }
  Presenter& p = CurrentPresenter();
  p.PollInput();
  while (kb.Empty()) {
    p.Wait(Forever, true);
    CheckBreak();
  }
  KeyEvent key = kb.Take();
  kb.lastModifiers = key.modifiers;
  if (key.character == 0) {
    kb.scanPending = true;
    kb.pendingScan = key.scan;
  }
  return key.character;
}

bool KeyWaiting() {
  KeyboardBuffer& kb = TheMachine.keyboard;
  if (kb.scanPending) return true;
  CurrentPresenter().PollInput();
  return !kb.Empty();
}

uint8_t ShiftState() {
  const KeyboardBuffer& kb = TheMachine.keyboard;
  return kb.toggles | kb.lastModifiers;
}
