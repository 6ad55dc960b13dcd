// The BIOS keyboard buffer: (character, scan code) pairs with the shift
// flags, fed by a presenter, read by ReadKeyCode.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

struct KeyEvent {
  uint8_t character = 0;
  uint8_t scan = 0;
  uint8_t modifiers = 0;  // ShiftLeft, ShiftCtrl, ShiftAlt held with the key
  bool operator==(const KeyEvent&) const = default;
};

struct KeyboardBuffer {
  // A BIOS buffer has 16 slots, one always free.
  static constexpr int Capacity = 15;

  std::array<KeyEvent, Capacity + 1> slots{};
  std::array<std::string, Capacity + 1> bytes{};  // what the terminal sent for each
  std::string lastBytes;                           // for the last key taken
  int head = 0, tail = 0;
  uint8_t toggles = 0;        // Insert, Caps, Num, Scroll Lock
  uint8_t lastModifiers = 0;  // of the last key read
  bool scanPending = false;   // an extended key's scan code is next
  uint8_t pendingScan = 0;
  bool breakPressed = false;

  bool Empty() const { return head == tail; }
  bool Full() const { return (tail + 1) % (Capacity + 1) == head; }
  int Count() const { return (tail - head + Capacity + 1) % (Capacity + 1); }
  // Stores a key as the keyboard interrupt would: Ins flips the Insert
  // toggle. Returns false when the buffer is full and the key is lost.
  bool Deliver(const KeyEvent& key, std::string_view sent = {});
  KeyEvent Take();
  void Clear();
};

}  // namespace console
