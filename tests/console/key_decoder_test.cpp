// The terminal key decoder: per terminal family, a table of the bytes a key
// sends and the BIOS pair (character, scan code) and modifiers it must give,
// checked against the sequences docs/console.md lists.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/terminal/key_decoder.h"

namespace console {
// Tests KeyDecoder, which turns terminal bytes into TerminalInput values: keys, characters, mouse
// reports, Break, Suspend, or Ignore for replies and dropped bytes. Feed takes bytes and Next
// hands out whole inputs. Waiting tells that a partial sequence is held, and Timeout settles it
// when nothing more comes. ToBios gives a key's BIOS character, scan code and modifiers. Tests go
// by terminal family, then typed text, Esc, mouse, replies and random input, each checking that
// the inputs' raw bytes add back up to what was fed.
void PrintTo(const KeyEvent& k, std::ostream* os) {
  char text[48];
  std::snprintf(text, sizeof text, "{char %02X scan %02X mods %02X}", k.character, k.scan, k.modifiers);
  *os << text;
}
}  // namespace console

using namespace console;
using namespace std::literals;
using Kind = TerminalInput::Kind;

namespace {

// The modifier bits as ToBios reports them; cases combine them, so S | C is Shift+Ctrl.
constexpr uint8_t S = ShiftLeft, C = ShiftCtrl, A = ShiftAlt;

struct KeyCase {
  std::string_view bytes;
  uint8_t character, scan, modifiers;
};

// Makes bytes readable in failure messages: ESC becomes "ESC ", other control and non-ASCII bytes
// become \xHH, and the rest stay as they are.
std::string Printable(std::string_view bytes) {
  std::string s;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      s += "ESC ";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      s += hex;
    } else {
      s += char(c);
    }
  }
  return s;
}

// Each case is one key, whether its bytes come at once or one at a time.
void ExpectKeys(std::span<const KeyCase> cases) {
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(Printable(c.bytes));
    for (bool byteByByte : {false, true}) {
      KeyDecoder d;
      std::vector<TerminalInput> got;
      // When feeding at once, the step is the whole length, so the loop runs once. Byte by byte,
      // Next is drained after every byte, which checks that a partial sequence is held rather than
      // answered early.
      for (size_t i = 0; i < c.bytes.size(); i += byteByByte ? 1 : c.bytes.size()) {
        d.Feed(c.bytes.substr(i, byteByByte ? 1 : c.bytes.size()));
        while (auto in = d.Next()) got.push_back(*in);
      }
      // Either way there is exactly one input, it carries every byte in raw, and nothing is left
      // waiting.
      ASSERT_EQ(got.size(), 1u) << (byteByByte ? "byte by byte" : "at once");
      EXPECT_TRUE(got[0].kind == Kind::Key || got[0].kind == Kind::Char);
      EXPECT_EQ(ToBios(got[0]), (KeyEvent{c.character, c.scan, c.modifiers}));
      EXPECT_EQ(got[0].raw, c.bytes);
      EXPECT_FALSE(d.Waiting());
    }
  }
}

// Feeds `bytes` at once and takes every input, then whatever the timeout gives.
std::vector<TerminalInput> DecodeAll(KeyDecoder& d, std::string_view bytes, bool timeout = false) {
  std::vector<TerminalInput> got;
  d.Feed(bytes);
  while (auto in = d.Next()) got.push_back(*in);
  // Next is drained again after the Timeout, because settling a held sequence can release more
  // than one input, as ESC ESC [ does.
  if (timeout) {
    if (auto in = d.Timeout()) got.push_back(*in);
    while (auto in = d.Next()) got.push_back(*in);
  }
  return got;
}

// ---- Per terminal family --------------------------------------------------

// xterm, VTE (GNOME Terminal), kitty's legacy keys, Windows Terminal.
constexpr KeyCase XtermCases[] = {
    {"\x1b[A"sv, 0x00, 0x48, 0},        {"\x1b[B"sv, 0x00, 0x50, 0},
    {"\x1b[C"sv, 0x00, 0x4D, 0},        {"\x1b[D"sv, 0x00, 0x4B, 0},
    {"\x1bOA"sv, 0x00, 0x48, 0},        {"\x1bOB"sv, 0x00, 0x50, 0},
    {"\x1bOC"sv, 0x00, 0x4D, 0},        {"\x1bOD"sv, 0x00, 0x4B, 0},
    {"\x1b[H"sv, 0x00, 0x47, 0},        {"\x1b[F"sv, 0x00, 0x4F, 0},
    {"\x1bOH"sv, 0x00, 0x47, 0},        {"\x1bOF"sv, 0x00, 0x4F, 0},
    {"\x1b[1;2A"sv, 0x00, 0x48, S},     {"\x1b[1;3A"sv, 0x00, 0x98, A},
    {"\x1b[1;5A"sv, 0x00, 0x8D, C},     {"\x1b[1;5B"sv, 0x00, 0x91, C},
    {"\x1b[1;5C"sv, 0x00, 0x74, C},     {"\x1b[1;5D"sv, 0x00, 0x73, C},
    {"\x1b[1;9A"sv, 0x00, 0x98, A},     // Meta counts as Alt
    {"\x1b[1;6D"sv, 0x00, 0x73, S | C}, {"\x1b[1;7D"sv, 0x00, 0x9B, C | A},
    {"\x1b[1;3D"sv, 0x00, 0x9B, A},     {"\x1b[1;3C"sv, 0x00, 0x9D, A},
    {"\x1b[1;5H"sv, 0x00, 0x77, C},     {"\x1b[1;5F"sv, 0x00, 0x75, C},
    {"\x1b[1;2H"sv, 0x00, 0x47, S},     {"\x1b[1;3F"sv, 0x00, 0x9F, A},
    {"\x1b[2~"sv, 0x00, 0x52, 0},       {"\x1b[3~"sv, 0x00, 0x53, 0},
    {"\x1b[5~"sv, 0x00, 0x49, 0},       {"\x1b[6~"sv, 0x00, 0x51, 0},
    {"\x1b[5;5~"sv, 0x00, 0x84, C},     {"\x1b[6;5~"sv, 0x00, 0x76, C},
    {"\x1b[5;3~"sv, 0x00, 0x99, A},     {"\x1b[6;3~"sv, 0x00, 0xA1, A},
    {"\x1b[2;2~"sv, 0x00, 0x52, S},     {"\x1b[2;5~"sv, 0x00, 0x92, C},
    {"\x1b[3;2~"sv, 0x00, 0x53, S},     {"\x1b[3;5~"sv, 0x00, 0x93, C},
    {"\x1b[3;3~"sv, 0x00, 0xA3, A},     {"\x1b[2;3~"sv, 0x00, 0xA2, A},
    {"\x1bOP"sv, 0x00, 0x3B, 0},        {"\x1bOQ"sv, 0x00, 0x3C, 0},
    {"\x1bOR"sv, 0x00, 0x3D, 0},        {"\x1bOS"sv, 0x00, 0x3E, 0},
    {"\x1b[15~"sv, 0x00, 0x3F, 0},      {"\x1b[17~"sv, 0x00, 0x40, 0},
    {"\x1b[18~"sv, 0x00, 0x41, 0},      {"\x1b[19~"sv, 0x00, 0x42, 0},
    {"\x1b[20~"sv, 0x00, 0x43, 0},      {"\x1b[21~"sv, 0x00, 0x44, 0},
    {"\x1b[23~"sv, 0x00, 0x85, 0},      {"\x1b[24~"sv, 0x00, 0x86, 0},
    {"\x1b[1;2P"sv, 0x00, 0x54, S},     {"\x1b[1;5Q"sv, 0x00, 0x5F, C},
    {"\x1b[1;2R"sv, 0x00, 0x56, S},     {"\x1b[1;3S"sv, 0x00, 0x6B, A},
    {"\x1bO2P"sv, 0x00, 0x54, S},       {"\x1bO5S"sv, 0x00, 0x61, C},  // Konsole
    {"\x1b[15;2~"sv, 0x00, 0x58, S},    {"\x1b[21;5~"sv, 0x00, 0x67, C},
    {"\x1b[17;3~"sv, 0x00, 0x6D, A},    {"\x1b[23;2~"sv, 0x00, 0x87, S},
    {"\x1b[24;5~"sv, 0x00, 0x8A, C},    {"\x1b[24;3~"sv, 0x00, 0x8C, A},
    {"\x1b[Z"sv, 0x00, 0x0F, S},
    {"\r"sv, 0x0D, 0x1C, 0},            {"\n"sv, 0x0A, 0x1C, C},
    {"\t"sv, 0x09, 0x0F, 0},            {"\x7f"sv, 0x08, 0x0E, 0},
    {"\x08"sv, 0x08, 0x0E, 0},          {"\x1b\x7f"sv, 0x00, 0x0E, A},
    {"\x1b\t"sv, 0x00, 0xA5, A},
    {"a"sv, 0x61, 0x1E, 0},             {"A"sv, 0x41, 0x1E, S},
    {" "sv, 0x20, 0x39, 0},             {"1"sv, 0x31, 0x02, 0},
    {"\x01"sv, 0x01, 0x1E, C},          {"\x19"sv, 0x19, 0x15, C},
    {"\x13"sv, 0x13, 0x1F, C},          {"\x1c"sv, 0x1C, 0x2B, C},
    {"\x1d"sv, 0x1D, 0x1B, C},          {"\x1e"sv, 0x1E, 0x07, C},
    {"\x1f"sv, 0x1F, 0x0C, C},          {"\0"sv, 0x20, 0x39, C},
    {"\x1b" "d"sv, 0x00, 0x20, A},      {"\x1b" "D"sv, 0x00, 0x20, A},
    {"\x1bq"sv, 0x00, 0x10, A},         {"\x1bm"sv, 0x00, 0x32, A},
    {"\x1b\x01"sv, 0x00, 0x1E, C | A},  {"\x1b" "1"sv, 0x00, 0x78, A},
    {"\x1b="sv, 0x00, 0x83, A},         {"\x1b;"sv, 0x00, 0x27, A},
};

// In the xterm table, CSI 1;N carries the modifiers as the bits of N - 1 (Shift 1, Alt 2, Ctrl 4,
// Meta 8), so 1;6 is Shift+Ctrl and 1;7 is Ctrl+Alt. DEL and BS both give the Backspace pair, LF
// is Ctrl with CR's scan code, and NUL is Ctrl with the Space pair. Rows such as "\x1b" "d" are
// split so that a hex escape does not take the next letter as a digit.
TEST(KeyDecoder, Xterm) { ExpectKeys(XtermCases); }

constexpr KeyCase TmuxCases[] = {
    {"\x1b[1~"sv, 0x00, 0x47, 0},    {"\x1b[4~"sv, 0x00, 0x4F, 0},
    {"\x1b[A"sv, 0x00, 0x48, 0},     {"\x1b[1;5D"sv, 0x00, 0x73, C},
    {"\x1b[1;2B"sv, 0x00, 0x50, S},  {"\x1b[1;5H"sv, 0x00, 0x77, C},
    {"\x1b[5;5~"sv, 0x00, 0x84, C},  {"\x1b[6;5~"sv, 0x00, 0x76, C},
    {"\x1bOP"sv, 0x00, 0x3B, 0},     {"\x1b[1;2P"sv, 0x00, 0x54, S},
    {"\x1b[1;5S"sv, 0x00, 0x61, C},  {"\x1b[23~"sv, 0x00, 0x85, 0},
    {"\x1b[Z"sv, 0x00, 0x0F, S},     {"\x1b" "a"sv, 0x00, 0x1E, A},
    {"\x1b[3;5~"sv, 0x00, 0x93, C},  {"\x1b[1;4A"sv, 0x00, 0x98, S | A},
};

// tmux sends Home and End as CSI 1~ and 4~, and by the same N - 1 rule 1;4 is Shift+Alt.
TEST(KeyDecoder, Tmux) { ExpectKeys(TmuxCases); }

// The Linux console. Its Shift+F1 and Shift+F2 (CSI 23~, 24~) are the bytes of
// F11 and F12 and are read as those; Shift+F3-F10 are 25~-34~.
constexpr KeyCase LinuxConsoleCases[] = {
    {"\x1b[[A"sv, 0x00, 0x3B, 0},  {"\x1b[[B"sv, 0x00, 0x3C, 0},
    {"\x1b[[C"sv, 0x00, 0x3D, 0},  {"\x1b[[D"sv, 0x00, 0x3E, 0},
    {"\x1b[[E"sv, 0x00, 0x3F, 0},  {"\x1b[17~"sv, 0x00, 0x40, 0},
    {"\x1b[21~"sv, 0x00, 0x44, 0}, {"\x1b[23~"sv, 0x00, 0x85, 0},
    {"\x1b[24~"sv, 0x00, 0x86, 0}, {"\x1b[25~"sv, 0x00, 0x56, S},
    {"\x1b[26~"sv, 0x00, 0x57, S}, {"\x1b[28~"sv, 0x00, 0x58, S},
    {"\x1b[29~"sv, 0x00, 0x59, S}, {"\x1b[31~"sv, 0x00, 0x5A, S},
    {"\x1b[32~"sv, 0x00, 0x5B, S}, {"\x1b[33~"sv, 0x00, 0x5C, S},
    {"\x1b[34~"sv, 0x00, 0x5D, S}, {"\x1b[1~"sv, 0x00, 0x47, 0},
    {"\x1b[4~"sv, 0x00, 0x4F, 0},  {"\x1b[2~"sv, 0x00, 0x52, 0},
    {"\x1b[3~"sv, 0x00, 0x53, 0},  {"\x1b[5~"sv, 0x00, 0x49, 0},
    {"\x1b[6~"sv, 0x00, 0x51, 0},  {"\x1b[A"sv, 0x00, 0x48, 0},
    {"\x1b[D"sv, 0x00, 0x4B, 0},   {"\t"sv, 0x09, 0x0F, 0},
    {"\x1b" "b"sv, 0x00, 0x30, A},
};

// The Linux console sends F1 to F5 as CSI [ A to [ E. Its Shift rows skip 27~ and 30~, so 28~
// gives the pair after 26~'s.
TEST(KeyDecoder, LinuxConsole) { ExpectKeys(LinuxConsoleCases); }

// rxvt puts the modifiers in the final byte: ~ for none, $ for Shift, ^ for Ctrl, @ for
// Shift+Ctrl. Lower-case a to d after CSI are the Shift arrows, and after ESC O they are the Ctrl
// arrows.
constexpr KeyCase RxvtCases[] = {
    {"\x1b[7~"sv, 0x00, 0x47, 0},       {"\x1b[8~"sv, 0x00, 0x4F, 0},
    {"\x1b[7^"sv, 0x00, 0x77, C},       {"\x1b[8^"sv, 0x00, 0x75, C},
    {"\x1b[7$"sv, 0x00, 0x47, S},       {"\x1b[8$"sv, 0x00, 0x4F, S},
    {"\x1b[5^"sv, 0x00, 0x84, C},       {"\x1b[6^"sv, 0x00, 0x76, C},
    {"\x1b[2$"sv, 0x00, 0x52, S},       {"\x1b[2^"sv, 0x00, 0x92, C},
    {"\x1b[3$"sv, 0x00, 0x53, S},       {"\x1b[3^"sv, 0x00, 0x93, C},
    {"\x1b[2@"sv, 0x00, 0x92, S | C},   {"\x1b[a"sv, 0x00, 0x48, S},
    {"\x1b[b"sv, 0x00, 0x50, S},        {"\x1b[c"sv, 0x00, 0x4D, S},
    {"\x1b[d"sv, 0x00, 0x4B, S},        {"\x1bOa"sv, 0x00, 0x8D, C},
    {"\x1bOb"sv, 0x00, 0x91, C},        {"\x1bOc"sv, 0x00, 0x74, C},
    {"\x1bOd"sv, 0x00, 0x73, C},        {"\x1b[11~"sv, 0x00, 0x3B, 0},
    {"\x1b[12~"sv, 0x00, 0x3C, 0},      {"\x1b[13~"sv, 0x00, 0x3D, 0},
    {"\x1b[14~"sv, 0x00, 0x3E, 0},      {"\x1b[11^"sv, 0x00, 0x5E, C},
    {"\x1b[23$"sv, 0x00, 0x87, S},      {"\x1b[24^"sv, 0x00, 0x8A, C},
    {"\x1b[5~"sv, 0x00, 0x49, 0},       {"\x1b[Z"sv, 0x00, 0x0F, S},
    // Alt is ESC before the whole sequence.
    {"\x1b\x1b[A"sv, 0x00, 0x98, A},    {"\x1b\x1b[5~"sv, 0x00, 0x99, A},
    {"\x1b\x1b[7~"sv, 0x00, 0x97, A},   {"\x1b\x1b[3~"sv, 0x00, 0xA3, A},
    {"\x1b\x1bOd"sv, 0x00, 0x9B, C | A},{"\x1b\x1b[c"sv, 0x00, 0x9D, S | A},
    {"\x1b\x1b[11~"sv, 0x00, 0x68, A},  {"\x1b" "x"sv, 0x00, 0x2D, A},
};

// An rxvt Alt key begins with two ESCs yet comes out as one Alt input, not as Esc and then a key.
TEST(KeyDecoder, Rxvt) { ExpectKeys(RxvtCases); }

// kitty's CSI code;mods u and xterm's modifyOtherKeys CSI 27;mods;code ~.
constexpr KeyCase KittyCases[] = {
    {"\x1b[13u"sv, 0x0D, 0x1C, 0},        {"\x1b[13;5u"sv, 0x0A, 0x1C, C},
    {"\x1b[9;2u"sv, 0x00, 0x0F, S},       {"\x1b[9;5u"sv, 0x00, 0x94, C},
    {"\x1b[9;3u"sv, 0x00, 0xA5, A},       {"\x1b[27u"sv, 0x1B, 0x01, 0},
    {"\x1b[27;3u"sv, 0x00, 0x01, A},      {"\x1b[127u"sv, 0x08, 0x0E, 0},
    {"\x1b[127;5u"sv, 0x7F, 0x0E, C},     {"\x1b[127;3u"sv, 0x00, 0x0E, A},
    {"\x1b[97;5u"sv, 0x01, 0x1E, C},      {"\x1b[100;3u"sv, 0x00, 0x20, A},
    {"\x1b[97;2u"sv, 0x41, 0x1E, S},      {"\x1b[97;6u"sv, 0x01, 0x1E, S | C},
    {"\x1b[97;1:1u"sv, 0x61, 0x1E, 0},    {"\x1b[97;5:2u"sv, 0x01, 0x1E, C},
    {"\x1b[97:65;2u"sv, 0x41, 0x1E, S},   {"\x1b[32;5u"sv, 0x20, 0x39, C},
    {"\x1b[91;5u"sv, 0x1B, 0x1A, C},      {"\x1b[92;5u"sv, 0x1C, 0x2B, C},
    {"\x1b[50;5u"sv, 0x00, 0x03, C},      {"\x1b[54;5u"sv, 0x1E, 0x07, C},
    {"\x1b[45;5u"sv, 0x1F, 0x0C, C},      {"\x1b[49;3u"sv, 0x00, 0x78, A},
    {"\x1b[48;3u"sv, 0x00, 0x81, A},      {"\x1b[233u"sv, 0x82, 0x00, 0},
    {"\x1b[27;5;13~"sv, 0x0A, 0x1C, C},   {"\x1b[27;2;9~"sv, 0x00, 0x0F, S},
    {"\x1b[27;5;9~"sv, 0x00, 0x94, C},    {"\x1b[27;3;100~"sv, 0x00, 0x20, A},
    {"\x1b[27;5;32~"sv, 0x20, 0x39, C},   {"\x1b[27;6;65~"sv, 0x01, 0x1E, S | C},
    {"\x1b[27;5;91~"sv, 0x1B, 0x1A, C},   {"\x1b[27;2;33~"sv, 0x21, 0x02, S},
    {"\x1b[27;3;27~"sv, 0x00, 0x01, A},   {"\x1b[27;5;127~"sv, 0x7F, 0x0E, C},
};

// kitty's CSI code;mods u names the key by its code point, with the same N - 1 modifier bits. An
// event type of 1 or 2 after a colon still gives the key, an alternate code such as 97:65 leaves
// the result alone, and 233 becomes code page 437's 0x82 with scan 0. modifyOtherKeys carries the
// same facts in CSI 27;mods;code ~.
TEST(KeyDecoder, KittyAndModifyOtherKeys) { ExpectKeys(KittyCases); }

// keyview names the family whose form a key came in.
TEST(KeyDecoder, FamilyOfEachForm) {
  // KeyFamily names the form, not the terminal that sent it: CSI 5~ is vt220 and ESC ESC [ A is
  // rxvt.
  const std::pair<std::string_view, const char*> cases[] = {
      {"a", "plain"},          {"\x1b", "plain"},         {"\r", "plain"},
      {"\x1b[A", "xterm"},     {"\x1bOP", "xterm"},       {"\x1b[1;5C", "xterm"},
      {"\x1b[15;2~", "xterm"}, {"\x1b[5~", "vt220"},      {"\x1b[24~", "vt220"},
      {"\x1b[1~", "linux"},    {"\x1b[[A", "linux"},      {"\x1b[7~", "rxvt"},
      {"\x1b[11~", "rxvt"},    {"\x1b[2$", "rxvt"},       {"\x1b[5^", "rxvt"},
      {"\x1b[a", "rxvt"},      {"\x1bOd", "rxvt"},        {"\x1b\x1b[A", "rxvt"},
      {"\x1b[97;5u", "kitty"}, {"\x1b[27;5;97~", "xterm-mok"}, {"\x1bO5P", "konsole"},
      {"\x1bx", "esc-prefix"}, {"\x1b[<0;1;1M", "sgr-mouse"},
  };
  for (auto [raw, family] : cases) EXPECT_STREQ(KeyFamily(raw), family) << testing::PrintToString(std::string(raw));
}

TEST(KeyDecoder, KittyKeyReleaseIsIgnored) {
  KeyDecoder d;
  // Event type 3 after the modifiers is a release, consumed as a single Ignore input.
  auto got = DecodeAll(d, "\x1b[97;1:3u");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, Kind::Ignore);
}

// ---- Typed text -------------------------------------------------------------

TEST(KeyDecoder, Utf8CharactersBecomeCodePage437) {
  KeyDecoder d;
  // Five inputs: é and ░ become code page 437's 0x82 and 0xB0, € and the emoji have no code there,
  // and b stays b.
  auto got = DecodeAll(d, "\xc3\xa9\xe2\x96\x91\xe2\x82\xac\xf0\x9f\x98\x80" "b");
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].kind, Kind::Char);
  EXPECT_EQ(got[0].character, 0x82);  // é
  EXPECT_EQ(got[0].raw, "\xc3\xa9");
  EXPECT_EQ(ToBios(got[0]), (KeyEvent{0x82, 0x00, 0}));
  EXPECT_EQ(got[1].kind, Kind::Char);
  EXPECT_EQ(got[1].character, 0xB0);  // ░
  // € is not in code page 437, nor is 😀: each is the key with scan code 0,
  // which a field can refuse with a beep.
  EXPECT_EQ(got[2].kind, Kind::Key);
  EXPECT_EQ(got[2].key, PcKey::None);
  EXPECT_EQ(got[2].raw, "\xe2\x82\xac");
  EXPECT_EQ(ToBios(got[2]), (KeyEvent{0, 0, 0}));
  EXPECT_EQ(got[3].key, PcKey::None);
  EXPECT_EQ(got[3].raw, "\xf0\x9f\x98\x80");
  EXPECT_EQ(got[4].character, 'b');
  EXPECT_FALSE(d.Waiting());
  // Not Alt+something after ESC: the Esc key, then the character.
  got = DecodeAll(d, "\x1b\xe2\x82\xac");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].key, PcKey::Esc);
  // The unmappable character carries no Alt, since the ESC before it came out as its own key.
  EXPECT_EQ(got[1].key, PcKey::None);
  EXPECT_EQ(got[1].modifiers, 0);
}

TEST(KeyDecoder, Utf8CharacterSplitAcrossFeeds) {
  KeyDecoder d;
  // The first two bytes of ▒ are held, with Waiting true, until the third arrives; the raw then
  // holds all three bytes.
  d.Feed("\xe2\x96");
  EXPECT_FALSE(d.Next());
  EXPECT_TRUE(d.Waiting());
  d.Feed("\x92");
  auto in = d.Next();
  ASSERT_TRUE(in);
  EXPECT_EQ(in->kind, Kind::Char);
  EXPECT_EQ(in->character, 0xB1);  // ▒
  EXPECT_EQ(in->raw, "\xe2\x96\x92");
  EXPECT_FALSE(d.Waiting());
}

TEST(KeyDecoder, InvalidUtf8IsIgnoredByteByByte) {
  KeyDecoder d;
  // A stray continuation byte, a byte UTF-8 never uses, an overlong '/', a
  // surrogate, a lead byte cut short by 'A'.
  auto got = DecodeAll(d, "\x80\xff\xc0\xaf\xed\xa0\x80\xc3" "A");
  std::string raws;
  // Every input before the last is Ignore, and their raws joined give the dropped bytes back in
  // order; how many such inputs there are is left open. 'A' cuts the C3 lead byte short and still
  // comes out as a character.
  for (size_t i = 0; i + 1 < got.size(); ++i) {
    EXPECT_EQ(got[i].kind, Kind::Ignore) << i;
    raws += got[i].raw;
  }
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().kind, Kind::Char);
  EXPECT_EQ(got.back().character, 'A');
  EXPECT_EQ(raws, "\x80\xff\xc0\xaf\xed\xa0\x80\xc3");
}

TEST(KeyDecoder, HalfACharacterAtTheTimeoutIsIgnored) {
  KeyDecoder d;
  // A lone lead byte is dropped at the timeout as one Ignore input, with nothing left waiting.
  auto got = DecodeAll(d, "\xc3", true);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, Kind::Ignore);
  EXPECT_FALSE(d.Waiting());
}

TEST(KeyDecoder, AltWithUtf8Character) {
  KeyDecoder d;
  // ESC before a whole UTF-8 character gives that character with Alt, which ESC before an
  // unmappable character does not.
  auto got = DecodeAll(d, "\x1b\xc3\xa9");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, Kind::Char);
  EXPECT_EQ(got[0].character, 0x82);
  EXPECT_EQ(got[0].modifiers, A);
}

TEST(KeyDecoder, CtrlCIsBreakAndCtrlZSuspends) {
  // Ctrl-C and Ctrl-Z are never keys, and after an ESC they still come apart as Esc and then the
  // same kind.
  for (auto [bytes, kind] : {std::pair{"\x03"sv, Kind::Break}, std::pair{"\x1a"sv, Kind::Suspend}}) {
    KeyDecoder d;
    auto got = DecodeAll(d, bytes);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, kind);
    EXPECT_EQ(got[0].raw, bytes);
    got = DecodeAll(d, "\x1b"s + std::string(bytes));  // never with Alt
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].key, PcKey::Esc);
    EXPECT_EQ(got[1].kind, kind);
  }
}

// ---- Esc ----------------------------------------------------------------------

TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
  KeyDecoder d;
  // A lone ESC might start a sequence, so Next holds it. Only Timeout turns it into the Esc key,
  // and a second Timeout finds nothing left.
  d.Feed("\x1b");
  EXPECT_FALSE(d.Next());
  EXPECT_TRUE(d.Waiting());
  auto in = d.Timeout();
  ASSERT_TRUE(in);
  EXPECT_EQ(in->kind, Kind::Key);
  EXPECT_EQ(ToBios(*in), (KeyEvent{0x1B, 0x01, 0}));
  EXPECT_EQ(in->raw, "\x1b");
  EXPECT_FALSE(d.Waiting());
  EXPECT_FALSE(d.Next());
  EXPECT_FALSE(d.Timeout());
}

TEST(KeyDecoder, EscSplitFromItsSequence) {
  // The sequence comes in four feeds, and the decoder keeps waiting through each until D completes
  // one Ctrl key whose raw is the whole sequence.
  KeyDecoder d;
  d.Feed("\x1b");
  EXPECT_FALSE(d.Next());
  d.Feed("[");
  EXPECT_FALSE(d.Next());
  EXPECT_TRUE(d.Waiting());
  d.Feed("1;5");
  EXPECT_FALSE(d.Next());
  d.Feed("D");
  auto in = d.Next();
  ASSERT_TRUE(in);
  EXPECT_EQ(ToBios(*in), (KeyEvent{0x00, 0x73, C}));
  EXPECT_EQ(in->raw, "\x1b[1;5D");
  EXPECT_FALSE(d.Waiting());
}

TEST(KeyDecoder, EscThenAnotherKeyInTheSameRead) {
  KeyDecoder d;
  auto got = DecodeAll(d, "\x1b\r");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].key, PcKey::Enter);  // Alt+Enter
  EXPECT_EQ(got[0].modifiers, A);
  got = DecodeAll(d, "\x1b\x03");  // Esc, then Ctrl+Break: never an Alt+Break
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].key, PcKey::Esc);
  EXPECT_EQ(got[1].kind, Kind::Break);
}

TEST(KeyDecoder, EscEscIsEscThenAPendingEsc) {
  KeyDecoder d;
  d.Feed("\x1b\x1b");
  EXPECT_FALSE(d.Next());  // may still be rxvt's Alt+key
  EXPECT_TRUE(d.Waiting());
  d.Feed("x");
  // Feeding nothing just drains what the 'x' settled: Esc from the first ESC, then Alt+X from ESC
  // x.
  auto got = DecodeAll(d, "");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(ToBios(got[0]), (KeyEvent{0x1B, 0x01, 0}));
  EXPECT_EQ(ToBios(got[1]), (KeyEvent{0x00, 0x2D, A}));  // Alt+X
  EXPECT_EQ(got[0].raw + got[1].raw, "\x1b\x1bx");

  // With a timeout in place of a next byte, two or three ESCs become that many Esc keys.
  got = DecodeAll(d, "\x1b\x1b", true);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].key, PcKey::Esc);
  EXPECT_EQ(got[1].key, PcKey::Esc);
  EXPECT_FALSE(d.Waiting());

  got = DecodeAll(d, "\x1b\x1b\x1b", true);
  ASSERT_EQ(got.size(), 3u);
  for (const auto& in : got) EXPECT_EQ(in.key, PcKey::Esc);
}

TEST(KeyDecoder, TimeoutRecoversWhatItCan) {
  KeyDecoder d;
  // ESC and an introducer alone are Alt+[ (or O ] P).
  auto got = DecodeAll(d, "\x1b[", true);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(ToBios(got[0]), (KeyEvent{0x00, 0x1A, A}));
  got = DecodeAll(d, "\x1bO", true);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(ToBios(got[0]), (KeyEvent{0x00, 0x18, A}));
  // A sequence cut short keeps its Esc.
  got = DecodeAll(d, "\x1b[1;5", true);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].key, PcKey::Esc);
  EXPECT_EQ(got[0].raw, "\x1b[1;5");
  // An OSC cut short also comes back as a single Esc input.
  got = DecodeAll(d, "\x1b]11;rgb:00", true);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].key, PcKey::Esc);
  // ESC ESC [ with nothing after: Esc, then Alt+[.
  got = DecodeAll(d, "\x1b\x1b[", true);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].key, PcKey::Esc);
  EXPECT_EQ(ToBios(got[1]), (KeyEvent{0x00, 0x1A, A}));
  EXPECT_FALSE(d.Waiting());
}

TEST(KeyDecoder, EscBeforeAReplyOrMouseReportIsStillEsc) {
  KeyDecoder d;
  // A cursor report and a mouse report, each behind an extra ESC. The first ESC stays a key, and
  // the report behind it is still read whole, the cursor report as Ignore.
  auto got = DecodeAll(d, "\x1b\x1b[12;40R\x1b\x1b[<0;3;4M");
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].key, PcKey::Esc);
  EXPECT_EQ(got[1].kind, Kind::Ignore);
  EXPECT_EQ(got[1].raw, "\x1b[12;40R");
  EXPECT_EQ(got[2].key, PcKey::Esc);
  EXPECT_EQ(got[3].kind, Kind::Mouse);
}

// ---- Mouse --------------------------------------------------------------------

TEST(KeyDecoder, SgrMouseReports) {
  struct MouseCase {
    std::string_view bytes;
    int column, row, button;
    bool press, motion, wheel;
    uint8_t modifiers;
  };
  // The SGR button field is a bit set: 32 adds motion, 64 turns the low bits into a wheel, 4 is
  // Shift, 8 is Alt and 16 is Ctrl. So 35 is motion with button 3, 65 is wheel 1, 20 = 16 + 4 is
  // button 0 with Shift and Ctrl, and 10 = 8 + 2 is button 2 with Alt. M marks a press and m a
  // release.
  const MouseCase cases[] = {
      {"\x1b[<0;10;5M"sv, 10, 5, 0, true, false, false, 0},
      {"\x1b[<0;10;5m"sv, 10, 5, 0, false, false, false, 0},
      {"\x1b[<1;1;1M"sv, 1, 1, 1, true, false, false, 0},
      {"\x1b[<2;80;25M"sv, 80, 25, 2, true, false, false, 0},
      {"\x1b[<2;80;25m"sv, 80, 25, 2, false, false, false, 0},
      {"\x1b[<32;11;5M"sv, 11, 5, 0, true, true, false, 0},
      {"\x1b[<35;12;6M"sv, 12, 6, 3, true, true, false, 0},
      {"\x1b[<64;3;4M"sv, 3, 4, 0, true, false, true, 0},
      {"\x1b[<65;3;4M"sv, 3, 4, 1, true, false, true, 0},
      {"\x1b[<20;200;60M"sv, 200, 60, 0, true, false, false, S | C},
      {"\x1b[<10;7;8M"sv, 7, 8, 2, true, false, false, A},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(Printable(c.bytes));
    KeyDecoder d;
    auto got = DecodeAll(d, c.bytes);
    ASSERT_EQ(got.size(), 1u);
    const TerminalInput& in = got[0];
    EXPECT_EQ(in.kind, Kind::Mouse);
    EXPECT_EQ(in.column, c.column);
    EXPECT_EQ(in.row, c.row);
    EXPECT_EQ(in.button, c.button);
    EXPECT_EQ(in.press, c.press);
    EXPECT_EQ(in.motion, c.motion);
    EXPECT_EQ(in.wheel, c.wheel);
    EXPECT_EQ(in.modifiers, c.modifiers);
    EXPECT_EQ(in.raw, c.bytes);
    EXPECT_EQ(ToBios(in), KeyEvent{});
  }
}

// ---- Replies and unknown sequences ----------------------------------------------

TEST(KeyDecoder, TerminalRepliesAreIgnoredWhole) {
  const std::string_view replies[] = {
      "\x1b[24;80R"sv,                       // cursor position report
      "\x1b[1;1R"sv,                         // at row 1, column 1: not Shift+F3
      "\x1b[R"sv,
      "\x1b[?24;80;1R"sv,                    // DECXCPR
      "\x1b[?2026;2$y"sv,                    // DECRQM
      "\x1b[2;1$y"sv,                        // ANSI mode DECRQM
      "\x1b[?62;22;52c"sv,                   // primary device attributes
      "\x1b[>1;4000;15c"sv,                  // secondary device attributes
      "\x1b[?1u"sv,                          // kitty keyboard flags
      "\x1b]11;rgb:0000/0000/0000\x07"sv,    // OSC ending in BEL
      "\x1b]11;rgb:ffff/ffff/ffff\x1b\\"sv,  // OSC ending in ST
      "\x1bP1$r0;1m\x1b\\"sv,                // DCS
      "\x1bP>|xterm(388)\x1b\\"sv,
      "\x1b[I"sv, "\x1b[O"sv,                // focus in, out
  };
  for (std::string_view r : replies) {
    SCOPED_TRACE(Printable(r));
    KeyDecoder d;
    // The 'z' after each reply proves the decoder stopped exactly at the reply's end.
    std::string bytes = std::string(r) + "z";
    auto got = DecodeAll(d, bytes);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, Kind::Ignore);
    EXPECT_EQ(got[0].raw, r);
    EXPECT_EQ(got[1].character, 'z');
    EXPECT_FALSE(d.Waiting());
  }
}

// rxvt-unicode's answers to the start-up queries: its colour report ends
// in a bare ESC, right before the next answer's.
TEST(KeyDecoder, RxvtUnicodeAnswersAreIgnoredWhole) {
  KeyDecoder d;
  auto got = DecodeAll(d, "\x1b]4;255;rgb:eeee/eeee/eeee\x1b\x1b[>85;95;0c\x1b[?1;2cz");
  ASSERT_EQ(got.size(), 4u);
  // The OSC's raw keeps the bare ESC that ends it, so the next reply starts from its own ESC.
  EXPECT_EQ(got[0].raw, "\x1b]4;255;rgb:eeee/eeee/eeee\x1b");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(got[i].kind, Kind::Ignore) << i;
  EXPECT_EQ(got[3].character, 'z');
}

TEST(KeyDecoder, UnknownSequencesAreConsumedWhole) {
  // These are sequence shapes that name no key, among them CSI 1;5u and CSI 27;5~ without a key
  // code. Each is consumed whole as one Ignore input, so the 'z' after it still types.
  const std::string_view unknown[] = {
      "\x1b[99~"sv, "\x1b[1;5X"sv,  "\x1b[5:3:7z"sv, "\x1bOz"sv,      "\x1b[200~"sv,
      "\x1b[E"sv,   "\x1b[1;2;3;4;5A"sv, "\x1b[2A"sv, "\x1b[ q"sv,    "\x1b[27;5~"sv,
      "\x1b[!p"sv,  "\x1b[=5u"sv,   "\x1b[1;5u"sv,   "\x1b[57399u"sv, "\x1b[<0;1M"sv,
      "\x1b[<128;1;1M"sv,
  };
  for (std::string_view u : unknown) {
    SCOPED_TRACE(Printable(u));
    KeyDecoder d;
    auto got = DecodeAll(d, std::string(u) + "z");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, Kind::Ignore);
    EXPECT_EQ(got[0].raw, u);
    EXPECT_EQ(got[1].character, 'z');
  }
}

TEST(KeyDecoder, OverlongSequencesAreDropped) {
  // The dropped bytes may come back in several Ignore inputs, whether fed whole or in 7-byte
  // pieces. The test only requires their raws to join back into the whole sequence.
  std::string sequence = "\x1b[" + std::string(100, '1') + "~";
  for (bool split : {false, true}) {
    KeyDecoder d;
    std::vector<TerminalInput> got;
    if (split) {
      for (size_t i = 0; i < sequence.size(); i += 7) {
        auto part = DecodeAll(d, std::string_view(sequence).substr(i, 7));
        got.insert(got.end(), part.begin(), part.end());
      }
      auto part = DecodeAll(d, "z");
      got.insert(got.end(), part.begin(), part.end());
    } else {
      got = DecodeAll(d, sequence + "z");
    }
    ASSERT_GE(got.size(), 2u);
    std::string dropped;
    for (size_t i = 0; i + 1 < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, Kind::Ignore);
      dropped += got[i].raw;
    }
    EXPECT_EQ(dropped, sequence);
    EXPECT_EQ(got.back().character, 'z');
  }

  // A long OSC string is dropped up to its terminator.
  KeyDecoder d;
  std::string osc = "\x1b]52;c;" + std::string(300, 'Q') + "\x07";
  auto got = DecodeAll(d, osc + "z");
  std::string dropped;
  for (size_t i = 0; i + 1 < got.size(); ++i) {
    EXPECT_EQ(got[i].kind, Kind::Ignore);
    dropped += got[i].raw;
  }
  EXPECT_EQ(dropped, osc);
  EXPECT_EQ(got.back().character, 'z');

  // Dropping ends at the timeout when the rest never comes.
  got = DecodeAll(d, "\x1b[" + std::string(70, '2'), true);
  EXPECT_FALSE(d.Waiting());
  // The '5' must come out as a character, not be swallowed as the rest of the sequence dropped
  // before it.
  got = DecodeAll(d, "5");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].character, '5');
}

// ---- Robustness ---------------------------------------------------------------

// Every byte comes back in exactly one input, in order, and there are never
// more inputs than bytes.
void ExpectWhole(const std::string& input, std::mt19937& random, bool timeouts) {
  KeyDecoder d;
  std::string back;
  size_t inputs = 0;
  auto take = [&](const TerminalInput& in) {
    // Every input must carry at least one byte, which also keeps the number of inputs no higher
    // than the number of bytes.
    ASSERT_FALSE(in.raw.empty());
    back += in.raw;
    ++inputs;
  };
  for (size_t i = 0; i < input.size();) {
    // Pieces of 1 to 24 bytes split sequences at random places. When timeouts is set, a waiting
    // decoder is timed out about one time in four.
    size_t n = 1 + random() % 24;
    d.Feed(std::string_view(input).substr(i, n));
    i += n;
    while (auto in = d.Next()) take(*in);
    if (timeouts && d.Waiting() && random() % 4 == 0) {
      if (auto in = d.Timeout()) take(*in);
      while (auto in = d.Next()) take(*in);
    }
  }
  // A last Timeout settles whatever is still held, so every byte must be back before the
  // comparison.
  if (auto in = d.Timeout()) take(*in);
  while (auto in = d.Next()) take(*in);
  EXPECT_FALSE(d.Waiting());
  EXPECT_EQ(back, input);
  EXPECT_LE(inputs, input.size());
}

TEST(KeyDecoder, RandomBytesNeverCrashAndComeBackWhole) {
  // A fixed seed makes every run feed the same bytes, so a failure repeats.
  std::mt19937 random(20261213);
  // Half the bytes from those that start, fill and end sequences.
  constexpr std::string_view likely = "\x1b\x1b\x1b[[[OO]P;;<?>~$^@:0123456789ABCDHFPQRSZaudMm\x07\\\x03\r\x7f\xc3\xa9\xe2\x96\x91\xf0"sv;
  // 300 rounds of 1 to 3000 bytes each, and odd rounds also use timeouts. HasFatalFailure ends the
  // test after a failed ASSERT inside take, which only returned from the lambda.
  for (int round = 0; round < 300; ++round) {
    std::string input;
    size_t length = 1 + random() % 3000;
    for (size_t i = 0; i < length; ++i)
      input += random() % 2 ? likely[random() % likely.size()] : char(random() % 256);
    ExpectWhole(input, random, round % 2 == 1);
    if (HasFatalFailure()) return;
  }
}

TEST(KeyDecoder, WorstCaseInputTakesLinearTime) {
  std::mt19937 random(7);
  // Each pattern starts a sequence, an escape string or a UTF-8 character without ending it, and
  // is repeated past 200000 bytes with no timeouts, so the bytes that follow must settle every
  // start. The 10-second bound fails a decoder whose time grows faster than its input.
  const std::string patterns[] = {"\x1b", "\x1b[", "\x1b\x1b[", "\x1b[1;", "\x1b]", "\x1bP", "\xe2\x96"};
  for (const std::string& p : patterns) {
    std::string input;
    while (input.size() < 200000) input += p;
    auto start = std::chrono::steady_clock::now();
    ExpectWhole(input, random, false);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 10.0) << Printable(p);
  }
}

}  // namespace
