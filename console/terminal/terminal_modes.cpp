#include "console/terminal/terminal_modes.h"

#include <cctype>
#include <charconv>

namespace console {

const char* const MouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
const char* const MouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

namespace {

// The private modes the program may change: autowrap, cursor visible, Alt
// sends Escape, the three mouse modes.
constexpr std::string_view SavedModes = "7;25;1036;1000;1002;1006";

// `text` as a whole decimal number, or -1.
int NumberIn(std::string_view text) {
  int value = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return -1;
  return value;
}

}  // namespace

std::string EnterSequence(const TerminalModes& modes, bool saveModes) {
  std::string s;
  if (saveModes) {
    s += "\x1b[?";
    s += SavedModes;
    s += "s";
  }
  s += "\x1b[?1049h\x1b[?7l\x1b[?1036h";
  if (modes.mouse) s += MouseOn;
  return s;
}

std::string QuerySequence() { return "\x1b[?1036$p\x1bP$q q\x1b\\\x1b]12;?\x1b\\"; }

bool TakeModeReply(std::string_view raw, TerminalModes& modes) {
  // DECRPM: CSI ? 1036 ; Ps $ y with Ps 1/3 set, 2/4 reset, 0 unknown.
  constexpr std::string_view ModeReply = "\x1b[?1036;";
  if (raw.starts_with(ModeReply) && raw.ends_with("$y")) {
    int state = NumberIn(raw.substr(ModeReply.size(), raw.size() - ModeReply.size() - 2));
    if (state == 1 || state == 3) modes.altSendsEscape = 1;
    if (state == 2 || state == 4) modes.altSendsEscape = 0;
    return true;
  }
  // DECRPSS: DCS 1 $ r Ps SP q ST.
  constexpr std::string_view StyleReply = "\x1bP1$r";
  if (raw.starts_with(StyleReply) && raw.ends_with(" q\x1b\\")) {
    int style = NumberIn(raw.substr(StyleReply.size(), raw.size() - StyleReply.size() - 4));
    if (style >= 0 && style <= 6) modes.cursorStyle = style;
    return true;
  }
  // OSC 12 ; colour, ended by BEL, ST or (rxvt-unicode) a bare ESC. Only
  // what a colour is written with is kept: it goes back to the terminal.
  constexpr std::string_view ColorReply = "\x1b]12;";
  if (raw.starts_with(ColorReply)) {
    std::string_view colour = raw.substr(ColorReply.size());
    while (!colour.empty() && (colour.back() == '\x07' || colour.back() == '\\' || colour.back() == '\x1b'))
      colour.remove_suffix(1);
    bool plain = !colour.empty() && colour.size() < 48 && colour != "?";
    for (char c : colour)
      plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '/' || c == '#');
    if (plain) modes.cursorColor = colour;
    return true;
  }
  return raw.starts_with("\x1bP0$r");  // the style was not reported
}

std::string RestoreSequence(const TerminalModes& modes) {
  std::string s = "\x1b[?2026l\x1b[0m";
  s += MouseOff;
  s += modes.altSendsEscape == 1 ? "\x1b[?1036h" : "\x1b[?1036l";
  s += "\x1b[?7h";
  if (modes.cursorStyleChanged) {
    // The user's own style, or the terminal's configured one.
    s += "\x1b[";
    s += std::to_string(modes.cursorStyle < 0 ? 0 : modes.cursorStyle);
    s += " q";
  }
  if (modes.cursorColorChanged)  // as the terminal reported it, or its configured one
    s += modes.cursorColor.empty() ? "\x1b]112\x1b\\" : "\x1b]12;" + modes.cursorColor + "\x1b\\";
  s += "\x1b[?25h\x1b[?1049l\x1b[?";
  s += SavedModes;
  s += "r";
  return s;
}

}  // namespace console
