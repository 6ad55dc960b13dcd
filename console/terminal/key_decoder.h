// The terminal key decoder: the bytes a terminal sends (key sequences of the
// xterm, VT220, rxvt and Linux console families, typed UTF-8, SGR mouse
// reports and the terminal's own replies) turned into keys for the BIOS
// keyboard model. docs/console.md lists the sequences.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/bios_keys.h"

namespace console {

struct TerminalInput {
  enum class Kind { Key, Char, Break, Suspend, Mouse, Ignore };
  Kind kind = Kind::Ignore;
  PcKey key = PcKey::None;  // Kind::Key
  uint8_t character = 0;    // Kind::Char: a code page 437 byte
  uint8_t modifiers = 0;    // ShiftLeft | ShiftCtrl | ShiftAlt (console.h)
  // Kind::Mouse (SGR reports): 1-based terminal cell, button 0 left 1 middle 2 right,
  // press or release; motion reports (button held) have motion = true; wheel events wheel = true.
  // Motion with no button held has button 3; a wheel event is a press of button 0 (up) or
  // 1 (down).
  int column = 0, row = 0, button = 0;
  bool press = false, motion = false, wheel = false;
  std::string raw;  // the bytes this input came from
};

// Every byte fed comes back in exactly one input's `raw`, in order: nothing is
// lost and nothing leaks out of a sequence as separate keys.
class KeyDecoder {
 public:
  void Feed(std::string_view bytes);
  // The next complete input, or nullopt when the buffer is empty or holds only the
  // start of a sequence that more bytes may complete.
  std::optional<TerminalInput> Next();
  // True when bytes are held waiting for more (a lone ESC, half a UTF-8 character...).
  bool Waiting() const;
  // Called when no byte followed within the Esc timeout (about 25 ms, the caller
  // times it): the held bytes are taken as they stand; a lone ESC is the Esc key,
  // ESC followed by an incomplete sequence gives what can be recovered (never lose an Esc).
  // Returns the first input they make; Next() gives the others (ESC ESC makes two Esc keys).
  std::optional<TerminalInput> Timeout();

 private:
  std::optional<TerminalInput> Take(bool final);
  std::string_view Held() const { return std::string_view(buffer_).substr(start_); }

  std::string buffer_;
  size_t start_ = 0;  // bytes before it are decoded
  // The introducer ('[', 'O', ']' or 'P') of an overlong sequence whose remaining
  // bytes are still being dropped, or 0.
  char dropping_ = 0;
  std::deque<TerminalInput> ready_;  // decoded by Timeout, not yet returned
};

constexpr int EscTimeoutMs = 25;

// The family of terminals whose form of a key `raw` is ("xterm", "vt220",
// "rxvt", "linux", "kitty", "konsole", "xterm-mok" for modifyOtherKeys,
// "esc-prefix" for Alt sent as ESC before the key, "plain" for bytes every
// terminal sends alike), so that a user can tell which one the decoder took.
const char* KeyFamily(std::string_view raw);

// The BIOS pair for a Key or Char input (BiosKey / BiosChar), for the keyboard buffer.
KeyEvent ToBios(const TerminalInput& input);

}  // namespace console
