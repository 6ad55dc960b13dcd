// The colour depth decision from what the environment, the terminfo entry
// and the terminal's answers say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/color_depth.h"
#include "tests/support/cases.h"

using namespace console;
using testing_support::ForEachCase;

namespace {

// Tests the colour-depth decision. ColorEvidence collects the forced depth, COLORTERM, TERM, the
// terminfo colour count and direct flag, and what the terminal answers. TakeColorReply folds one
// reply into that evidence and returns false for a reply it does not use. DecideColorMode then
// picks Ansi16, Palette256 or TrueColor, and ColorQueryWanted says whether the terminal should be
// asked at all. The first test feeds recorded answers under TERM=xterm, and the second fixes the
// order in which the other evidence counts.
TEST(ColorDepth, AnswersOfRealTerminalsAreRead) {
  struct Case {
    const char* name;
    std::vector<std::string> replies;
    ColorMode mode;  // with TERM=xterm, whose entry has 8 colours
  };
  // The replies are a DECRQSS answer about an SGR background colour, an OSC 4 report of palette
  // entry 255, and secondary and primary device attributes. Rows that have neither a direct-colour
  // SGR answer nor the entry-255 report stay at 16 colours.
  const Case cases[] = {
      {"xterm", {"\x1bP1$r0;48:2::1:2:3m\x1b\\", "\x1b]4;255;rgb:eeee/eeee/eeee\x1b\\",
                 "\x1b[>41;379;0c", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"},
       ColorMode::TrueColor},
      {"xterm without direct colour", {"\x1bP1$r0;48;5;16m\x1b\\",
                                       "\x1b]4;255;rgb:eeee/eeee/eeee\x07", "\x1b[?1;2c"},
       ColorMode::Palette256},
      {"rxvt-unicode", {"\x1b]4;255;rgb:eeee/eeee/eeee\x1b", "\x1b[>85;95;0c", "\x1b[?1;2c"},
       ColorMode::TrueColor},
      {"rxvt-unicode with 88 colours", {"\x1b[>85;95;0c", "\x1b[?1;2c"}, ColorMode::Ansi16},
      {"libvterm", {"\x1bP1$r48:2:1:2:3m\x1b\\", "\x1b[>0;100;0c", "\x1b[?1;2c"},
       ColorMode::TrueColor},
      {"only device attributes", {"\x1b[?6c"}, ColorMode::Ansi16},
      {"no answer", {}, ColorMode::Ansi16},
  };
  ForEachCase(cases, [](const Case& c) {
    ColorEvidence e;
    e.term = "xterm";
    e.terminfoColors = 8;
    for (const std::string& r : c.replies) EXPECT_TRUE(TakeColorReply(r, e)) << r;
    // answered must be set by any reply that was taken, and stay false when no reply came.
    EXPECT_EQ(e.answered, !c.replies.empty());
    EXPECT_EQ(DecideColorMode(e), c.mode) << c.name;
  });
  // Answers to other queries, a cursor key and plain text are all refused: a DECRQM reply, a
  // DECRQSS about cursor style, ESC [ A, and 'a'.
  ColorEvidence e;
  for (const char* other : {"\x1b[?1036;1$y", "\x1bP1$r2 q\x1b\\", "\x1b[A", "a"})
    EXPECT_FALSE(TakeColorReply(other, e)) << other;
}

TEST(ColorDepth, ForcedThenLinuxThenColortermThenTerminfo) {
  struct Case {
    const char* forced;
    const char* colorTerm;
    const char* term;
    int terminfoColors;
    bool terminfoDirect;
    ColorMode mode;
  };
  // The rows show the order. A valid forced depth wins even over COLORTERM. TERM=linux caps the
  // result at 16 colours over COLORTERM but not over a forced depth. COLORTERM comes next, then
  // terminfo. A terminfo count of -1 means there is no entry, and a -256color TERM then still
  // gives 256.
  const Case cases[] = {
      {"16", "truecolor", "xterm-256color", 256, false, ColorMode::Ansi16},
      {"256", "", "xterm", 8, false, ColorMode::Palette256},
      {"24bit", "", "linux", 8, false, ColorMode::TrueColor},
      {"", "truecolor", "linux", 8, false, ColorMode::Ansi16},
      {"", "24bit", "xterm", 8, false, ColorMode::TrueColor},
      {"", "", "xterm-direct", 0x1000000, true, ColorMode::TrueColor},
      {"", "", "xterm-256color", 256, false, ColorMode::Palette256},
      {"", "", "screen-256color", -1, false, ColorMode::Palette256},  // no entry
      {"", "", "xterm", 8, false, ColorMode::Ansi16},
      {"", "", "", -1, false, ColorMode::Ansi16},
      {"lots", "", "xterm", 8, false, ColorMode::Ansi16},  // not a depth: ignored
  };
  ForEachCase(cases, [](const Case& c) {
    ColorEvidence e;
    e.forced = c.forced;
    e.colorTerm = c.colorTerm;
    e.term = c.term;
    e.terminfoColors = c.terminfoColors;
    e.terminfoDirect = c.terminfoDirect;
    EXPECT_EQ(DecideColorMode(e), c.mode) << c.forced << " " << c.colorTerm << " " << c.term;
    // The terminal is asked only when nothing stronger has decided: no valid forced depth, no
    // COLORTERM, and a TERM other than linux. A forced "lots" is not a depth, so it still asks.
    EXPECT_EQ(ColorQueryWanted(e), std::string(c.forced) != "16" &&
                                       std::string(c.forced) != "256" &&
                                       std::string(c.forced) != "24bit" &&
                                       std::string(c.colorTerm).empty() &&
                                       std::string(c.term) != "linux");
  });
}

}  // namespace
