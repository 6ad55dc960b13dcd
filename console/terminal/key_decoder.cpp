#include "console/terminal/key_decoder.h"

#include <algorithm>

#include "console/console.h"
#include "console/cp437.h"

namespace console {

namespace {

using Kind = TerminalInput::Kind;

constexpr uint8_t Esc = 0x1B, Bel = 0x07;

// The longest sequence kept whole. A terminal's keys and replies are far
// shorter; anything longer is dropped, the part still to come as it arrives.
constexpr size_t MaxSequence = 64;

constexpr uint8_t S = ShiftLeft, C = ShiftCtrl, A = ShiftAlt;

TerminalInput KeyInput(PcKey key, uint8_t modifiers = 0) {
  TerminalInput in;
  in.kind = Kind::Key;
  in.key = key;
  in.modifiers = modifiers;
  return in;
}

TerminalInput CharInput(uint8_t character, uint8_t modifiers = 0) {
  TerminalInput in;
  in.kind = Kind::Char;
  in.character = character;
  in.modifiers = modifiers;
  return in;
}

// A character code page 437 lacks: the key with scan code 0, which no key
// of the keyboard sends, so that a program can refuse it audibly.
TerminalInput UntypableInput() { return KeyInput(PcKey::None); }

bool IsKey(const TerminalInput& in) {
  return in.kind == Kind::Char || (in.kind == Kind::Key && in.key != PcKey::None);
}

TerminalInput WithAlt(TerminalInput in) {
  in.modifiers |= A;
  return in;
}

// ---- Control bytes ---------------------------------------------------------

struct ControlByte {
  uint8_t byte;
  Kind kind;
  PcKey key;
  uint8_t character;
  uint8_t modifiers;
};

// The control bytes that are not simply Ctrl+letter (0x01-0x1A). Ctrl+C is
// Ctrl+Break, so the program's break handling applies; Ctrl+Z suspends, as
// in any terminal program (no program uses it as a key). Enter sends 0x0D and
// Ctrl+Enter 0x0A. Terminals send 0x7F or 0x08 for Backspace, as set up.
constexpr ControlByte ControlBytes[] = {
    {0x00, Kind::Char, PcKey::None, ' ', C},  // Ctrl+Space (Ctrl+@)
    {0x03, Kind::Break, PcKey::None, 0, 0},
    {0x08, Kind::Key, PcKey::Backspace, 0, 0},
    {0x09, Kind::Key, PcKey::Tab, 0, 0},
    {0x0A, Kind::Key, PcKey::Enter, 0, C},
    {0x0D, Kind::Key, PcKey::Enter, 0, 0},
    {0x1A, Kind::Suspend, PcKey::None, 0, 0},
    {0x1B, Kind::Key, PcKey::Esc, 0, 0},
    {0x1C, Kind::Char, PcKey::None, '\\', C},
    {0x1D, Kind::Char, PcKey::None, ']', C},
    {0x1E, Kind::Char, PcKey::None, '^', C},
    {0x1F, Kind::Char, PcKey::None, '_', C},
    {0x7F, Kind::Key, PcKey::Backspace, 0, 0},
};

TerminalInput ControlInput(uint8_t byte) {
  for (const ControlByte& c : ControlBytes) {
    if (c.byte != byte) continue;
    TerminalInput in;
    in.kind = c.kind;
    in.key = c.key;
    in.character = c.character;
    in.modifiers = c.modifiers;
    return in;
  }
  return CharInput(uint8_t('a' + byte - 1), C);
}

// ---- The sequence table ----------------------------------------------------

enum class Intro : uint8_t { Csi, Ss3, LinuxF };  // ESC [, ESC O, ESC [ [

struct SequenceEntry {
  Intro intro;
  int number;  // the first parameter: the key's number in CSI n~, 1 in the letter forms
  char final;
  PcKey key;           // PcKey::None: the keypad character `character`
  uint8_t character;
  uint8_t modifiers;   // what the form itself says (rxvt's Shift and Ctrl arrows)
  bool needsModifier;  // only with a modifier parameter above 1
};

constexpr SequenceEntry Key(Intro intro, int number, char final, PcKey key, uint8_t modifiers = 0,
                            bool needsModifier = false) {
  return {intro, number, final, key, 0, modifiers, needsModifier};
}

constexpr SequenceEntry Keypad(char final, char character) {
  return {Intro::Ss3, 1, final, PcKey::None, uint8_t(character), 0, false};
}

// Every form takes the xterm modifier parameter: CSI 1;mX, CSI n;m~, SS3 mX
// (Konsole). Alt as ESC before a whole sequence (rxvt) is handled apart.
constexpr SequenceEntry Sequences[] = {
    // xterm, VTE, kitty, Windows Terminal, tmux; SS3 in keypad mode.
    Key(Intro::Csi, 1, 'A', PcKey::Up), Key(Intro::Csi, 1, 'B', PcKey::Down),
    Key(Intro::Csi, 1, 'C', PcKey::Right), Key(Intro::Csi, 1, 'D', PcKey::Left),
    Key(Intro::Csi, 1, 'H', PcKey::Home), Key(Intro::Csi, 1, 'F', PcKey::End),
    Key(Intro::Ss3, 1, 'A', PcKey::Up), Key(Intro::Ss3, 1, 'B', PcKey::Down),
    Key(Intro::Ss3, 1, 'C', PcKey::Right), Key(Intro::Ss3, 1, 'D', PcKey::Left),
    Key(Intro::Ss3, 1, 'H', PcKey::Home), Key(Intro::Ss3, 1, 'F', PcKey::End),
    Key(Intro::Ss3, 1, 'P', PcKey::F1), Key(Intro::Ss3, 1, 'Q', PcKey::F2),
    Key(Intro::Ss3, 1, 'R', PcKey::F3), Key(Intro::Ss3, 1, 'S', PcKey::F4),
    Key(Intro::Csi, 1, 'P', PcKey::F1), Key(Intro::Csi, 1, 'Q', PcKey::F2),
    // CSI r;cR is also a cursor position report: CSI 1;1R (row 1, column 1) is
    // one, CSI 1;2R could be either and is taken as Shift+F3.
    Key(Intro::Csi, 1, 'R', PcKey::F3, 0, true), Key(Intro::Csi, 1, 'S', PcKey::F4),
    Key(Intro::Csi, 1, 'Z', PcKey::Tab, S),
    // VT220 forms. Home and End are 1 and 4 in tmux and the Linux console, 7
    // and 8 in rxvt. F1-F4 as 11-14 come from rxvt and older xterms.
    Key(Intro::Csi, 1, '~', PcKey::Home), Key(Intro::Csi, 2, '~', PcKey::Ins),
    Key(Intro::Csi, 3, '~', PcKey::Del), Key(Intro::Csi, 4, '~', PcKey::End),
    Key(Intro::Csi, 5, '~', PcKey::PgUp), Key(Intro::Csi, 6, '~', PcKey::PgDn),
    Key(Intro::Csi, 7, '~', PcKey::Home), Key(Intro::Csi, 8, '~', PcKey::End),
    Key(Intro::Csi, 11, '~', PcKey::F1), Key(Intro::Csi, 12, '~', PcKey::F2),
    Key(Intro::Csi, 13, '~', PcKey::F3), Key(Intro::Csi, 14, '~', PcKey::F4),
    Key(Intro::Csi, 15, '~', PcKey::F5), Key(Intro::Csi, 17, '~', PcKey::F6),
    Key(Intro::Csi, 18, '~', PcKey::F7), Key(Intro::Csi, 19, '~', PcKey::F8),
    Key(Intro::Csi, 20, '~', PcKey::F9), Key(Intro::Csi, 21, '~', PcKey::F10),
    // The Linux console and rxvt send Shift+F1 and Shift+F2 as 23~ and 24~,
    // the very bytes of F11 and F12 everywhere else; they are read as F11 and
    // F12. Their Shift+F3-F10 (25~-34~) are unambiguous.
    Key(Intro::Csi, 23, '~', PcKey::F11), Key(Intro::Csi, 24, '~', PcKey::F12),
    Key(Intro::Csi, 25, '~', PcKey::F3, S), Key(Intro::Csi, 26, '~', PcKey::F4, S),
    Key(Intro::Csi, 28, '~', PcKey::F5, S), Key(Intro::Csi, 29, '~', PcKey::F6, S),
    Key(Intro::Csi, 31, '~', PcKey::F7, S), Key(Intro::Csi, 32, '~', PcKey::F8, S),
    Key(Intro::Csi, 33, '~', PcKey::F9, S), Key(Intro::Csi, 34, '~', PcKey::F10, S),
    // The Linux console's F1-F5.
    Key(Intro::LinuxF, 1, 'A', PcKey::F1), Key(Intro::LinuxF, 1, 'B', PcKey::F2),
    Key(Intro::LinuxF, 1, 'C', PcKey::F3), Key(Intro::LinuxF, 1, 'D', PcKey::F4),
    Key(Intro::LinuxF, 1, 'E', PcKey::F5),
    // rxvt: Shift+arrows as CSI a-d, Ctrl+arrows as SS3 a-d.
    Key(Intro::Csi, 1, 'a', PcKey::Up, S), Key(Intro::Csi, 1, 'b', PcKey::Down, S),
    Key(Intro::Csi, 1, 'c', PcKey::Right, S), Key(Intro::Csi, 1, 'd', PcKey::Left, S),
    Key(Intro::Ss3, 1, 'a', PcKey::Up, C), Key(Intro::Ss3, 1, 'b', PcKey::Down, C),
    Key(Intro::Ss3, 1, 'c', PcKey::Right, C), Key(Intro::Ss3, 1, 'd', PcKey::Left, C),
    // The numeric keypad in application mode.
    Key(Intro::Ss3, 1, 'M', PcKey::Enter), Keypad('X', '='), Keypad('j', '*'), Keypad('k', '+'),
    Keypad('l', ','), Keypad('m', '-'), Keypad('n', '.'), Keypad('o', '/'), Keypad('p', '0'),
    Keypad('q', '1'), Keypad('r', '2'), Keypad('s', '3'), Keypad('t', '4'), Keypad('u', '5'),
    Keypad('v', '6'), Keypad('w', '7'), Keypad('x', '8'), Keypad('y', '9'),
};

// rxvt says Shift and Ctrl in the final byte of its CSI n~ forms.
constexpr struct {
  char final;
  uint8_t modifiers;
} RxvtFinals[] = {{'$', S}, {'^', C}, {'@', S | C}};

// xterm's modifier parameter is 1 + these bits; Meta counts as Alt. (kitty
// puts Super at 8 and Caps Lock and Num Lock above; the locks are left out.)
constexpr struct {
  int bit;
  uint8_t modifiers;
} ModifierBits[] = {{1, S}, {2, A}, {4, C}, {8, A}};

uint8_t ModifiersOf(int parameter) {
  uint8_t modifiers = 0;
  if (parameter < 2) return 0;
  for (auto [bit, flag] : ModifierBits)
    if ((parameter - 1) & bit) modifiers |= flag;
  return modifiers;
}

// Keys that kitty's protocol and xterm's modifyOtherKeys report by the
// control code they send, not by a character.
constexpr struct {
  int code;
  PcKey key;
} CodePointKeys[] = {{8, PcKey::Backspace}, {9, PcKey::Tab}, {13, PcKey::Enter},
                     {27, PcKey::Esc},      {127, PcKey::Backspace}};

// SGR mouse button byte: modifier bits.
constexpr struct {
  int bit;
  uint8_t modifiers;
} MouseModifierBits[] = {{4, S}, {8, A}, {16, C}};

// ---- Control sequences -----------------------------------------------------

constexpr int MaxParameters = 4;

struct ControlSequence {
  Intro intro = Intro::Csi;
  char marker = 0;  // private marker: < = > ?
  char final = 0;
  bool odd = false;  // intermediate bytes, markers inside, too many parameters
  int count = 0;
  int params[MaxParameters] = {};  // each parameter's first subparameter; -1 left out
  int events[MaxParameters] = {};  // its second (kitty's event type); -1 none

  int Param(int i, int fallback) const { return i < count && params[i] >= 0 ? params[i] : fallback; }
};

// `sequence` is complete: ESC [ or ESC O, parameter and intermediate bytes, final byte.
ControlSequence Split(std::string_view sequence) {
  ControlSequence s;
  s.final = sequence.back();
  if (sequence[1] == 'O') s.intro = Intro::Ss3;
  if (sequence.size() == 4 && sequence[1] == '[' && sequence[2] == '[') {
    s.intro = Intro::LinuxF;
    return s;
  }
  std::string_view body = sequence.substr(2, sequence.size() - 3);
  if (!body.empty() && body[0] >= '<' && body[0] <= '?') {
    s.marker = body[0];
    body.remove_prefix(1);
  }
  if (body.empty()) return s;
  s.params[0] = s.events[0] = -1;
  int sub = 0;
  for (char c : body) {
    if (c >= '0' && c <= '9') {
      if (s.count >= MaxParameters || sub > 1) continue;
      int& value = sub == 0 ? s.params[s.count] : s.events[s.count];
      value = std::min(std::max(value, 0) * 10 + (c - '0'), 999999);
    } else if (c == ';') {
      if (++s.count < MaxParameters) s.params[s.count] = s.events[s.count] = -1;
      sub = 0;
    } else if (c == ':') {
      ++sub;
    } else {
      s.odd = true;
    }
  }
  if (++s.count > MaxParameters) s.odd = true;
  return s;
}

TerminalInput MouseInput(const ControlSequence& s) {
  if ((s.final != 'M' && s.final != 'm') || s.count != 3 || s.params[0] < 0 || s.params[1] < 1 ||
      s.params[2] < 1 || (s.params[0] & 128))  // buttons 8-11
    return {};
  int b = s.params[0];
  TerminalInput in;
  in.kind = Kind::Mouse;
  in.column = s.params[1];
  in.row = s.params[2];
  in.button = b & 3;
  in.press = s.final == 'M';
  in.motion = (b & 32) != 0;
  in.wheel = (b & 64) != 0;
  for (auto [bit, flag] : MouseModifierBits)
    if (b & bit) in.modifiers |= flag;
  return in;
}

// kitty's CSI code;mods u and xterm's modifyOtherKeys CSI 27;mods;code ~.
TerminalInput CodePointInput(int code, int modifier, int event) {
  if (event == 3) return {};  // kitty: a key released
  uint8_t modifiers = ModifiersOf(modifier);
  for (auto [c, key] : CodePointKeys)
    if (code == c) return KeyInput(key, modifiers);
  if (code < 0x20 || code > 0x10FFFF) return {};
  int character = UnicodeToCp437(char32_t(code));
  if (character < 0) return {};
  // kitty names a letter key by its unshifted letter.
  if ((modifiers & S) && character >= 'a' && character <= 'z') character -= 'a' - 'A';
  return CharInput(uint8_t(character), modifiers);
}

TerminalInput TableInput(const ControlSequence& s) {
  char final = s.final;
  uint8_t extra = 0;
  if (s.intro == Intro::Csi) {
    for (auto [f, modifiers] : RxvtFinals) {
      if (final != f) continue;
      if (s.count != 1) return {};
      final = '~';
      extra = modifiers;
    }
  }
  if (s.count > 2) return {};
  int number = s.Param(0, final == '~' ? -1 : 1), modifier = s.Param(1, 1);
  if (s.intro == Intro::Ss3 && s.count == 1) {  // Konsole: SS3 2P
    number = 1;
    modifier = s.Param(0, 1);
  }
  for (const SequenceEntry& e : Sequences) {
    if (e.intro != s.intro || e.final != final || e.number != number) continue;
    if (e.needsModifier && modifier < 2) return {};
    TerminalInput in = e.key != PcKey::None ? KeyInput(e.key) : CharInput(e.character);
    in.modifiers = e.modifiers | extra | ModifiersOf(modifier);
    return in;
  }
  return {};
}

TerminalInput DecodeSequence(std::string_view sequence) {
  ControlSequence s = Split(sequence);
  if (s.odd) return {};
  if (s.marker == '<' && s.intro == Intro::Csi) return MouseInput(s);
  // Private markers start the terminal's replies (DECRQM, device attributes,
  // kitty's flags...), never keys.
  if (s.marker) return {};
  if (s.intro == Intro::Csi && s.final == 'u' && s.count <= 3 && s.Param(0, -1) >= 0)
    return CodePointInput(s.params[0], s.Param(1, 1), s.count > 1 ? s.events[1] : -1);
  if (s.intro == Intro::Csi && s.final == '~' && s.count == 3 && s.params[0] == 27)
    return CodePointInput(s.Param(2, -1), s.Param(1, 1), -1);
  return TableInput(s);
}

// ---- Lexing ----------------------------------------------------------------

bool IsFinal(uint8_t c) { return c >= 0x40 && c <= 0x7E; }

enum class Scan : uint8_t { Complete, NeedMore, Broken, Overlong };

struct Lexed {
  Scan scan;
  size_t length;  // of the sequence; Broken: of the part before the byte that broke it
};

// `s` starts with ESC [ or ESC O.
Lexed LexSequence(std::string_view s) {
  bool csi = s[1] == '[';
  if (csi && s.size() > 2 && s[2] == '[') {  // the Linux console's CSI [ A
    if (s.size() < 4) return {Scan::NeedMore, 3};
    return IsFinal(s[3]) ? Lexed{Scan::Complete, 4} : Lexed{Scan::Broken, 3};
  }
  bool digitsOnly = true;
  size_t i = 2;
  for (; i < s.size() && i < MaxSequence; ++i) {
    uint8_t c = s[i];
    if (IsFinal(c)) return {Scan::Complete, i + 1};
    if (c >= 0x30 && c <= 0x3F) {
      digitsOnly = digitsOnly && c <= '9';
      continue;
    }
    if (c < 0x20 || c > 0x2F) return {Scan::Broken, i};
    // rxvt ends CSI n$ (Shift+key) with what is elsewhere an intermediate byte.
    if (csi && c == '$' && digitsOnly && i > 2) return {Scan::Complete, i + 1};
    digitsOnly = false;
  }
  return {i >= MaxSequence ? Scan::Overlong : Scan::NeedMore, i};
}

// `s` starts with ESC ] (OSC, ends with BEL or ESC \) or ESC P (DCS, ends with ESC \).
Lexed LexString(std::string_view s) {
  bool osc = s[1] == ']';
  size_t i = 2;
  for (; i < s.size() && i < MaxSequence; ++i) {
    uint8_t c = s[i];
    if (c == Bel && osc) return {Scan::Complete, i + 1};
    if (c != Esc) continue;
    if (i + 1 == s.size()) return {Scan::NeedMore, i};
    if (s[i + 1] == '\\') return {Scan::Complete, i + 2};
    // rxvt-unicode ends its answers with a bare ESC, and the next answer
    // starts with its own.
    if (uint8_t(s[i + 1]) == Esc) return {Scan::Complete, i + 1};
    return {Scan::Broken, i};
  }
  return {i >= MaxSequence ? Scan::Overlong : Scan::NeedMore, i};
}

// ---- One input ---------------------------------------------------------------

struct Step {
  bool needMore = false;
  size_t length = 0;
  TerminalInput input;
  bool overlong = false;  // the start of a sequence too long to keep
};

Step Done(size_t length, TerminalInput input) {
  Step step;
  step.length = length;
  step.input = std::move(input);
  return step;
}

Step NeedMore() {
  Step step;
  step.needMore = true;
  return step;
}

// `final`: no more bytes will come to complete what `s` starts.

Step ParseUtf8(std::string_view s, bool final) {
  uint8_t b = s[0];
  int follow;
  char32_t code;
  uint8_t low = 0x80, high = 0xBF;  // of the next byte; narrower after E0 ED F0 F4
  if (b >= 0xC2 && b <= 0xDF) {
    follow = 1, code = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    follow = 2, code = b & 0x0F;
    if (b == 0xE0) low = 0xA0;   // overlong
    if (b == 0xED) high = 0x9F;  // surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    follow = 3, code = b & 0x07;
    if (b == 0xF0) low = 0x90;   // overlong
    if (b == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return Done(1, {});  // a stray continuation byte, or one UTF-8 never uses
  }
  for (int i = 1; i <= follow; ++i) {
    if (size_t(i) >= s.size()) return final ? Done(size_t(i), {}) : NeedMore();
    uint8_t c = s[i];
    if (c < low || c > high) return Done(size_t(i), {});
    low = 0x80, high = 0xBF;
    code = code << 6 | (c & 0x3F);
  }
  int character = UnicodeToCp437(code);
  return Done(size_t(follow) + 1, character < 0 ? UntypableInput() : CharInput(uint8_t(character)));
}

// A byte other than ESC, or the UTF-8 character it starts.
Step ParsePlain(std::string_view s, bool final) {
  uint8_t b = s[0];
  if (b < 0x20 || b == 0x7F) return Done(1, ControlInput(b));
  if (b < 0x80) return Done(1, CharInput(b));
  return ParseUtf8(s, final);
}

// ESC ESC: rxvt sends Alt+key as ESC before the key's sequence (ESC ESC [ A
// is Alt+Up). Before anything else the first ESC is the Esc key.
Step ParseEscPrefix(std::string_view s, bool final) {
  if (s.size() == 2) return final ? Done(1, KeyInput(PcKey::Esc)) : NeedMore();
  if (s[2] == '[' || s[2] == 'O') {
    Lexed lexed = LexSequence(s.substr(1));
    if (lexed.scan == Scan::NeedMore && !final) return NeedMore();
    if (lexed.scan == Scan::Complete) {
      TerminalInput inner = DecodeSequence(s.substr(1, lexed.length));
      if (IsKey(inner)) return Done(lexed.length + 1, WithAlt(inner));
    }
  }
  return Done(1, KeyInput(PcKey::Esc));
}

Step ParseEscape(std::string_view s, bool final) {
  if (s.size() == 1) return final ? Done(1, KeyInput(PcKey::Esc)) : NeedMore();
  uint8_t c = s[1];
  if (c == Esc) return ParseEscPrefix(s, final);
  bool sequence = c == '[' || c == 'O', string = c == ']' || c == 'P';
  if (!sequence && !string) {
    // Alt+key: ESC before what the key sends alone. ESC before something that
    // is no key (a byte that is not UTF-8, a character code page 437 lacks) is
    // the Esc key, and the rest goes its own way.
    Step inner = ParsePlain(s.substr(1), final);
    if (inner.needMore) return inner;
    if (!IsKey(inner.input)) return Done(1, KeyInput(PcKey::Esc));
    return Done(inner.length + 1, WithAlt(std::move(inner.input)));
  }
  Lexed lexed = sequence ? LexSequence(s) : LexString(s);
  switch (lexed.scan) {
    case Scan::Complete:
      return Done(lexed.length, sequence ? DecodeSequence(s.substr(0, lexed.length)) : TerminalInput{});
    case Scan::Overlong: {
      Step step = Done(lexed.length, {});
      step.overlong = true;
      return step;
    }
    case Scan::NeedMore:
      if (!final) return NeedMore();
      break;
    case Scan::Broken:
      break;
  }
  // Cut short by the timeout, or by a byte that cannot go on. ESC and the
  // introducer alone are what every terminal sends for Alt+[ (or O ] P);
  // after a longer start the sequence is dropped but its ESC stays the Esc key.
  if (lexed.length <= 2) return Done(2, CharInput(c, A));
  return Done(lexed.length, KeyInput(PcKey::Esc));
}

Step ParseOne(std::string_view s, bool final) {
  return uint8_t(s[0]) == Esc ? ParseEscape(s, final) : ParsePlain(s, final);
}

// The rest of an overlong sequence, as it arrives: a control sequence's
// parameter and intermediate bytes and its final byte; a string up to and
// with its terminator. `ended` when the sequence is over.
size_t DropLength(std::string_view s, char intro, bool final, bool& ended) {
  ended = final;
  size_t i = 0;
  if (intro == '[' || intro == 'O') {
    while (i < s.size() && uint8_t(s[i]) >= 0x20 && uint8_t(s[i]) <= 0x3F) ++i;
    if (i == s.size()) return i;
    ended = true;
    return IsFinal(s[i]) ? i + 1 : i;
  }
  for (; i < s.size(); ++i) {
    if (s[i] == Bel && intro == ']') {
      ended = true;
      return i + 1;
    }
    if (s[i] != Esc) continue;
    if (i + 1 == s.size() && !final) return i;  // ESC \ perhaps
    ended = true;
    return i + 1 < s.size() && s[i + 1] == '\\' ? i + 2 : i;
  }
  return i;
}

// The VT220 numbers only rxvt (and the Linux console, for 25-34) sends.
bool RxvtNumber(int n) { return n == 7 || n == 8 || (n >= 11 && n <= 14) || (n >= 25 && n <= 34); }

}  // namespace

const char* KeyFamily(std::string_view raw) {
  if (raw.size() < 2 || uint8_t(raw[0]) != Esc) return "plain";
  char intro = raw[1];
  if (uint8_t(intro) == Esc) return raw.size() > 2 ? "rxvt" : "plain";  // Alt before a sequence
  if (intro != '[' && intro != 'O') return "esc-prefix";
  if (LexSequence(raw).scan != Scan::Complete) return "plain";
  ControlSequence s = Split(raw);
  if (s.intro == Intro::LinuxF) return "linux";
  if (s.marker == '<') return "sgr-mouse";
  if (s.intro == Intro::Csi && s.final == 'u') return "kitty";
  if (s.final == '~' && s.count == 3 && s.params[0] == 27) return "xterm-mok";
  for (auto [f, modifiers] : RxvtFinals)
    if (s.final == f) return "rxvt";
  if (s.final >= 'a' && s.final <= 'd') return "rxvt";
  if (s.intro == Intro::Ss3 && s.count == 1 && s.params[0] >= 0) return "konsole";
  if (s.final == '~') {
    int number = s.Param(0, -1);
    if (s.count >= 2) return "xterm";
    if (number == 1 || number == 4) return "linux";  // and tmux
    return RxvtNumber(number) ? "rxvt" : "vt220";
  }
  return "xterm";
}

void KeyDecoder::Feed(std::string_view bytes) {
  if (start_ > 0 && start_ * 2 >= buffer_.size()) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_.append(bytes);
}

std::optional<TerminalInput> KeyDecoder::Take(bool final) {
  std::string_view held = Held();
  size_t length = 0;
  TerminalInput input;
  if (dropping_) {
    bool ended;
    length = DropLength(held, dropping_, final, ended);
    if (ended) dropping_ = 0;
    if (length == 0 && !ended) return std::nullopt;
  }
  if (length == 0) {
    if (held.empty()) return std::nullopt;
    Step step = ParseOne(held, final);
    if (step.needMore) return std::nullopt;
    if (step.overlong) dropping_ = held[1];
    length = step.length;
    input = std::move(step.input);
  }
  input.raw.assign(held.substr(0, length));
  start_ += length;
  if (start_ == buffer_.size()) buffer_.clear(), start_ = 0;
  return input;
}

std::optional<TerminalInput> KeyDecoder::Next() {
  if (!ready_.empty()) {
    TerminalInput in = std::move(ready_.front());
    ready_.pop_front();
    return in;
  }
  return Take(false);
}

bool KeyDecoder::Waiting() const {
  if (dropping_) return true;  // until the sequence ends, or the timeout ends it
  std::string_view held = Held();
  return !held.empty() && ParseOne(held, false).needMore;
}

std::optional<TerminalInput> KeyDecoder::Timeout() {
  while (auto in = Take(true)) ready_.push_back(std::move(*in));
  dropping_ = 0;
  return Next();
}

KeyEvent ToBios(const TerminalInput& input) {
  switch (input.kind) {
    case Kind::Key:
      return BiosKey(input.key, input.modifiers);
    case Kind::Char:
      return BiosChar(input.character, input.modifiers);
    default:
      return {};
  }
}

}  // namespace console
