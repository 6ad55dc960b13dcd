// The terminal's answers at start-up: the replies to the mode and cursor
// style queries, with any parameter, arriving among typed keys and other
// replies, split between reads anywhere. Each input the decoder gives is
// handled as the terminal presenter handles it (an ignored one is offered
// to TakeModeReply).
//   - The keys typed come through, in order, and no reply gives a key.
//   - The modes are what the last reply of each kind said when it said a
//     value the program knows; anything else leaves them as they were.
//   - The sequence that puts the terminal back restores exactly that, and
//     holds nothing a reply sent: only printable bytes and ESC.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_modes.h"
#include "tests/fuzz/fuzz_support.h"

using console::KeyDecoder;
using console::TerminalInput;
using console::TerminalModes;
using fuzz::Require;

namespace {

// Keys typed while the replies arrive, and what each one is.
constexpr std::string_view TypedKeys[] = {"q", "\r", "\x1b[A", "\x1b[6~", "\x1bOQ", "\xc3\xbc"};

// The digits and separators of a reply's parameter; mostly digits.
std::string Parameter(fuzz::Reader& in) {
  std::string p;
  const int length = in.Below(12);
  for (int i = 0; i < length; ++i) p += "00123456789;:"[in.Below(13)];
  return p;
}

// The value a parameter of digits only says (capped), or -1.
long ValueOf(std::string_view p) {
  if (p.empty()) return -1;
  long value = 0;
  for (char c : p) {
    if (c < '0' || c > '9') return -1;
    value = std::min(value * 10 + (c - '0'), 1000000L);
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Reader in{data, size};
  KeyDecoder decoder;
  TerminalModes modes;
  int wantAlt = -1, wantStyle = -1;
  std::string typed, delivered;  // the typed keys' bytes, and those of the keys decoded

  auto take = [&](TerminalInput input) {
    if (input.kind == TerminalInput::Kind::Ignore)
      TakeModeReply(input.raw, modes);
    else
      delivered += input.raw;
  };
  auto feed = [&](std::string_view bytes) {
    while (!bytes.empty()) {
      size_t n = std::min<size_t>(1 + in.Below(8), bytes.size());
      decoder.Feed(bytes.substr(0, n));
      bytes.remove_prefix(n);
      while (auto input = decoder.Next()) take(std::move(*input));
    }
  };

  while (in.More()) {
    std::string p;
    switch (in.Below(6)) {
      case 0: {  // the state of "Alt sends Escape"
        p = Parameter(in);
        feed("\x1b[?1036;" + p + "$y");
        long v = ValueOf(p);
        if (v == 1 || v == 3) wantAlt = 1;
        if (v == 2 || v == 4) wantAlt = 0;
        break;
      }
      case 1: {  // the cursor style
        p = Parameter(in);
        feed("\x1bP1$r" + p + " q\x1b\\");
        long v = ValueOf(p);
        if (v >= 0 && v <= 6) wantStyle = int(v);
        break;
      }
      case 2:  // the style query not understood
        feed("\x1bP0$r\x1b\\");
        break;
      case 3:  // the state of another mode, or device attributes
        p = Parameter(in);
        feed((in.Next() & 1 ? "\x1b[?2026;" + p + "$y" : "\x1b[?" + p + "c"));
        break;
      case 4: {
        std::string_view key = TypedKeys[in.Below(std::size(TypedKeys))];
        typed += key;
        feed(key);
        break;
      }
      case 5:  // a pause: the Esc timeout ends what is held
        if (auto input = decoder.Timeout()) take(std::move(*input));
        while (auto input = decoder.Next()) take(std::move(*input));
        break;
    }
  }
  if (auto input = decoder.Timeout()) take(std::move(*input));
  while (auto input = decoder.Next()) take(std::move(*input));

  Require(delivered == typed, "the typed keys and only they arrive");
  Require(modes.altSendsEscape == wantAlt, "Alt sends Escape as the last reply said");
  Require(modes.cursorStyle == wantStyle, "the cursor style as the last reply said");

  modes.cursorStyleChanged = size > 0 && (data[0] & 1);
  const std::string restore = RestoreSequence(modes);
  for (char c : restore)
    Require(c == '\x1b' || (c >= 0x20 && c < 0x7F), "the restore sequence is printable");
  Require(restore.find(wantAlt == 1 ? "\x1b[?1036h" : "\x1b[?1036l") != std::string::npos,
          "Alt sends Escape put back as it was");
  const std::string style = "\x1b[" + std::to_string(wantStyle < 0 ? 0 : wantStyle) + " q";
  Require((restore.find(style) != std::string::npos) == modes.cursorStyleChanged,
          "the cursor style put back when it was changed, as it was");
  return 0;
}
