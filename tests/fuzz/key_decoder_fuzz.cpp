// The terminal key decoder on what a terminal may send: any bytes, keys as
// terminals send them, replies to queries (with bodies of any length) and
// pauses long enough for the Esc timeout, each fed in reads of any size.
//   - Every byte comes back in exactly one input's raw bytes, in order.
//   - The decoder never holds more than a sequence's worth of bytes once it
//     has given what it can, so its work is linear in its input.
//   - A key a terminal sends comes back as that key, whole, however it was
//     split between reads; a reply gives no input but ignored ones.
//   - Nothing is made up: every input but an ignored one is what its own
//     bytes make when decoded alone.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/terminal/key_decoder.h"
#include "tests/fuzz/fuzz_support.h"

using console::KeyDecoder;
using console::PcKey;
using console::TerminalInput;
using Kind = TerminalInput::Kind;
using fuzz::Require;

namespace {

// The longest sequence the decoder keeps whole is 64 bytes; with the ESC of
// rxvt's Alt prefix and a byte of UTF-8 to spare this bounds what it holds.
constexpr size_t MaxHeld = 128;

struct KnownKey {
  std::string_view bytes;
  TerminalInput want;
  bool needsPause;  // complete only when the Esc timeout ends it
};

TerminalInput Key(PcKey key, uint8_t modifiers = 0) {
  TerminalInput in;
  in.kind = Kind::Key;
  in.key = key;
  in.modifiers = modifiers;
  return in;
}

TerminalInput Char(uint8_t character, uint8_t modifiers = 0) {
  TerminalInput in;
  in.kind = Kind::Char;
  in.character = character;
  in.modifiers = modifiers;
  return in;
}

TerminalInput Mouse(int column, int row, int button, bool press, bool motion = false) {
  TerminalInput in;
  in.kind = Kind::Mouse;
  in.column = column;
  in.row = row;
  in.button = button;
  in.press = press;
  in.motion = motion;
  return in;
}

TerminalInput Other(Kind kind) {
  TerminalInput in;
  in.kind = kind;
  return in;
}

const KnownKey KnownKeys[] = {
    {"a", Char('a'), false},
    {"\r", Key(PcKey::Enter), false},
    {"\x7f", Key(PcKey::Backspace), false},
    {"\t", Key(PcKey::Tab), false},
    {"\x03", Other(Kind::Break), false},
    {"\x1b", Key(PcKey::Esc), true},
    {"\x1b[A", Key(PcKey::Up), false},
    {"\x1bOB", Key(PcKey::Down), false},
    {"\x1b[1;5C", Key(PcKey::Right, ShiftCtrl), false},
    {"\x1b[1;2D", Key(PcKey::Left, ShiftLeft), false},
    {"\x1b[H", Key(PcKey::Home), false},
    {"\x1b[4~", Key(PcKey::End), false},
    {"\x1b[5~", Key(PcKey::PgUp), false},
    {"\x1b[6;5~", Key(PcKey::PgDn, ShiftCtrl), false},
    {"\x1b[2~", Key(PcKey::Ins), false},
    {"\x1b[3~", Key(PcKey::Del), false},
    {"\x1bOP", Key(PcKey::F1), false},
    {"\x1b[[E", Key(PcKey::F5), false},
    {"\x1b[21~", Key(PcKey::F10), false},
    {"\x1b[15;2~", Key(PcKey::F5, ShiftLeft), false},
    {"\x1b[Z", Key(PcKey::Tab, ShiftLeft), false},
    {"\x1b\x1b[A", Key(PcKey::Up, ShiftAlt), false},
    {"\x1bx", Char('x', ShiftAlt), false},
    {"\xc3\xa9", Char(0x82), false},  // é
    {"\xe2\x96\x91", Char(0xB0), false},  // ░
    {"\x1b[97;5u", Char('a', ShiftCtrl), false},
    {"\x1b[27;5;9~", Key(PcKey::Tab, ShiftCtrl), false},
    {"\x1bOk", Char('+'), false},
    {"\x1b[<0;10;5M", Mouse(10, 5, 0, true), false},
    {"\x1b[<2;80;25m", Mouse(80, 25, 2, false), false},
    {"\x1b[<32;3;4M", Mouse(3, 4, 0, true, true), false},
};

// A reply: an introducer, a body of any bytes the reply may hold, an end.
struct ReplyForm {
  std::string_view start, end;
  bool string;  // OSC or DCS: the body is text up to the terminator
};

const ReplyForm ReplyForms[] = {
    {"\x1b[?", "$y", false},      // DECRPM
    {"\x1b[?", "c", false},       // device attributes
    {"\x1b[>", "c", false},       // secondary device attributes
    {"\x1b[?", "u", false},       // kitty's keyboard flags
    {"\x1bP1$r", "\x1b\\", true}, // DECRPSS
    {"\x1bP>|", "\x1b\\", true},  // XTVERSION
    {"\x1b]11;", "\x07", true},   // a colour, ended by BEL
    {"\x1b]10;", "\x1b\\", true}, // a colour, ended by ST
};

std::string ReplyBody(fuzz::Reader& in, const ReplyForm& form) {
  std::string body;
  const size_t length = size_t(in.Next()) % 100;
  for (size_t i = 0; i < length; ++i) {
    uint8_t b = in.Next();
    if (form.string)
      body += b == 0x1B || b == 0x07 ? char(' ') : char(b);
    else
      body += char("0123456789;:"[b % 12]);
  }
  return body;
}

bool Same(const TerminalInput& a, const TerminalInput& b) {
  return a.kind == b.kind && a.key == b.key && a.character == b.character &&
         a.modifiers == b.modifiers && a.column == b.column && a.row == b.row &&
         a.button == b.button && a.press == b.press && a.motion == b.motion &&
         a.wheel == b.wheel;
}

struct Piece {
  enum { Bytes, Known, Reply } what;
  size_t begin, end;
  const KnownKey* key = nullptr;
};

struct Run {
  KeyDecoder decoder;
  std::string fed;
  std::vector<TerminalInput> inputs;
  std::vector<size_t> starts;  // of each input in `fed`
  size_t taken = 0;            // bytes given back so far

  void Keep(TerminalInput in) {
    Require(!in.raw.empty(), "an input without bytes");
    Require(fed.compare(taken, in.raw.size(), in.raw) == 0,
            "an input's bytes are the next ones fed");
    starts.push_back(taken);
    taken += in.raw.size();
    inputs.push_back(std::move(in));
  }
  void Drain() {
    while (auto in = decoder.Next()) Keep(std::move(*in));
    Require(fed.size() - taken <= MaxHeld, "the decoder holds a bounded number of bytes");
  }
  void Pause() {
    if (auto in = decoder.Timeout()) Keep(std::move(*in));
    Drain();
    Require(taken == fed.size(), "a timeout takes every byte held");
  }
  // `bytes` in reads of 1-16 bytes, every input taken after each read.
  void Feed(fuzz::Reader& in, std::string_view bytes) {
    while (!bytes.empty()) {
      size_t n = std::min<size_t>(1 + in.Below(16), bytes.size());
      fed.append(bytes.substr(0, n));
      decoder.Feed(bytes.substr(0, n));
      bytes.remove_prefix(n);
      Drain();
    }
  }
};

// What `raw` makes decoded on its own, with the timeout after it.
std::vector<TerminalInput> DecodeAlone(std::string_view raw) {
  KeyDecoder decoder;
  decoder.Feed(raw);
  std::vector<TerminalInput> out;
  while (auto in = decoder.Next()) out.push_back(std::move(*in));
  if (auto in = decoder.Timeout()) out.push_back(std::move(*in));
  while (auto in = decoder.Next()) out.push_back(std::move(*in));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Reader in{data, size};
  Run run;
  std::vector<Piece> pieces;
  while (in.More()) {
    const uint8_t choice = in.Next();
    if (choice < 0x60) {
      std::string bytes = in.Bytes(choice % 32 + 1);
      size_t begin = run.fed.size();
      run.Feed(in, bytes);
      pieces.push_back({Piece::Bytes, begin, run.fed.size()});
    } else if (choice < 0x70) {
      run.Pause();
    } else {
      // Keys and replies start afresh: what came before was complete or
      // the terminal paused after it.
      if (run.decoder.Waiting()) run.Pause();
      size_t begin = run.fed.size();
      if (choice < 0xD0) {
        const KnownKey& key = KnownKeys[in.Below(std::size(KnownKeys))];
        run.Feed(in, key.bytes);
        if (key.needsPause) run.Pause();
        pieces.push_back({Piece::Known, begin, run.fed.size(), &key});
      } else {
        const ReplyForm& form = ReplyForms[in.Below(std::size(ReplyForms))];
        std::string reply = std::string(form.start) + ReplyBody(in, form) + std::string(form.end);
        run.Feed(in, reply);
        pieces.push_back({Piece::Reply, begin, run.fed.size()});
      }
    }
  }
  run.Pause();

  size_t next = 0;  // the first input of the current piece
  for (const Piece& piece : pieces) {
    while (next < run.inputs.size() && run.starts[next] < piece.begin) ++next;
    if (piece.what == Piece::Bytes) continue;
    Require(next < run.inputs.size() && run.starts[next] == piece.begin,
            "a key or reply starts an input of its own");
    size_t last = next;
    while (last < run.inputs.size() && run.starts[last] < piece.end) ++last;
    Require(run.starts[last - 1] + run.inputs[last - 1].raw.size() == piece.end,
            "a key or reply ends with an input");
    if (piece.what == Piece::Known) {
      Require(last == next + 1 && Same(run.inputs[next], piece.key->want),
              "a key comes back as the key sent");
    } else {
      for (size_t i = next; i < last; ++i)
        Require(run.inputs[i].kind == Kind::Ignore, "a reply gives no key");
    }
  }

  for (const TerminalInput& input : run.inputs) {
    if (input.kind == Kind::Ignore) continue;
    std::vector<TerminalInput> alone = DecodeAlone(input.raw);
    Require(alone.size() == 1 && Same(alone[0], input),
            "an input is what its own bytes make");
  }
  return 0;
}
