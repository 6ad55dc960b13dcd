/*
 * Keeps the keys in a ring of Capacity + 1 slots where head equal to tail means empty, so at most
 * 15 keys are held, each with the terminal's bytes for it.
 */
#include "console/keyboard_buffer.h"

#include "console/console.h"
#include "console/scan_codes.h"

namespace console {

bool KeyboardBuffer::Deliver(const KeyEvent& key, std::string_view sent) {
  // The Insert toggle flips even when the key is then lost to a full buffer.
  if (key.scan == scan::Ins && key.character == 0) toggles ^= ShiftInsert;
  if (Full()) return false;
  slots[tail] = key;
  bytes[tail] = sent;
  tail = (tail + 1) % (Capacity + 1);
  return true;
}

KeyEvent KeyboardBuffer::Take() {
  KeyEvent key = slots[head];
  lastBytes = bytes[head];
  head = (head + 1) % (Capacity + 1);
  return key;
}

void KeyboardBuffer::Clear() {
  head = tail = 0;
  scanPending = false;
}

}  // namespace console
