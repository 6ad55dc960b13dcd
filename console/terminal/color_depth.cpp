#include "console/terminal/color_depth.h"

#include <cctype>
#include <cstdlib>
#include <optional>

// Last: it defines lower-case macros (columns, lines...).
#include <term.h>

namespace console {

namespace {

// Lower case: "TrueColor" means what "truecolor" does.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  std::string text = value ? value : "";
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::optional<ColorMode> Forced(std::string_view value) {
  if (value == "16") return ColorMode::Ansi16;
  if (value == "256") return ColorMode::Palette256;
  if (value == "24bit" || value == "truecolor") return ColorMode::TrueColor;
  return std::nullopt;
}

bool DirectColorTerm(std::string_view colorTerm) {
  return colorTerm == "truecolor" || colorTerm == "24bit";
}

// rxvt-unicode reports 'U' as its type; since 9.30 (Debian 12) it draws
// direct colours, its 256-colour build says which one it is by answering
// for colour 255.
constexpr int RxvtUnicodeType = 'U';

}  // namespace

ColorEvidence ColorEvidenceFromEnvironment() {
  ColorEvidence e;
  e.forced = Variable(ForceColorsVariable);
  e.colorTerm = Variable("COLORTERM");
  e.term = Variable("TERM");
  int error = 0;
  if (!e.term.empty() && setupterm(e.term.c_str(), -1, &error) == 0) {
    e.terminfoColors = tigetnum(const_cast<char*>("colors"));
    e.terminfoDirect = tigetflag(const_cast<char*>("RGB")) > 0;
    del_curterm(cur_term);
  }
  return e;
}

bool ColorQueryWanted(const ColorEvidence& e) {
  return !Forced(e.forced) && !DirectColorTerm(e.colorTerm) && e.term != "linux";
}

std::string ColorQuery() {
  return "\x1b[48;2;1;2;3m\x1bP$qm\x1b\\\x1b[0m"
         "\x1b]4;255;?\x1b\\"
         "\x1b[>c\x1b[c";
}

bool TakeColorReply(std::string_view raw, ColorEvidence& e) {
  // DECRPSS of the pen: DCS 1 $ r ... m ST, the colour as set when the
  // terminal keeps it (48:2::1:2:3 or 48;2;1;2;3), an index when not.
  if (raw.starts_with("\x1bP1$r") && raw.ends_with("m\x1b\\")) {
    e.echoesDirect = raw.find("1:2:3") != raw.npos || raw.find("1;2;3") != raw.npos;
    return true;
  }
  if (raw.starts_with("\x1b]4;255;")) {
    e.palette256 = raw.find("rgb:") != raw.npos;
    return true;
  }
  if (raw.starts_with("\x1b[>") && raw.ends_with("c")) {
    e.deviceType = std::atoi(std::string(raw.substr(3)).c_str());
    return true;
  }
  if (raw.starts_with("\x1b[?") && raw.ends_with("c")) {
    e.answered = true;
    return true;
  }
  return false;
}

ColorMode DecideColorMode(const ColorEvidence& e) {
  if (auto forced = Forced(e.forced)) return *forced;
  // The Linux console maps any colour to its 16.
  if (e.term == "linux") return ColorMode::Ansi16;
  if (DirectColorTerm(e.colorTerm) || e.echoesDirect || e.terminfoDirect)
    return ColorMode::TrueColor;
  if (e.deviceType == RxvtUnicodeType && e.palette256) return ColorMode::TrueColor;
  if (e.palette256 || e.terminfoColors >= 256 || e.term.find("256color") != e.term.npos)
    return ColorMode::Palette256;
  return ColorMode::Ansi16;
}

}  // namespace console
