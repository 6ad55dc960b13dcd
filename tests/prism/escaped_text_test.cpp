// Names and values in the command line's messages: nothing a terminal acts
// on, and the bytes recoverable with printf '%b'.
#include "prism/core/escaped_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/cases.h"

using testing_support::ForEachCase;

namespace {

// What coreutils' printf '%b' makes of the text (bash's builtin alike;
// dash's knows no \x).
std::string PrintfB(const std::string& text) {
  std::string command = "/usr/bin/printf '%b' '";
  for (char c : text) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
  command += "'";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[256];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

}  // namespace

TEST(EscapedForMessage, ControlsAndStrayBytesAsHexBackslashDoubled) {
  struct Case {
    std::string name, text, shown;
  };
  ForEachCase(std::vector<Case>{
      {"plain UTF-8 as it is", "Café Müller/€.ans", "Café Müller/€.ans"},
      {"ESC, BEL, an OSC title", "\x1B]0;owned\x07.ans", "\\x1b]0;owned\\x07.ans"},
      {"clear screen, DEL, NUL-free", "\x1B[2J\x7F", "\\x1b[2J\\x7f"},
      {"newline and tab", "a\nb\tc", "a\\x0ab\\x09c"},
      {"backslash doubled", "a\\x41", "a\\\\x41"},
      {"C1 CSI in UTF-8", "\xC2\x9B" "2J", "\\xc2\\x9b2J"},
      {"stray bytes", "caf\xE9\xFF", "caf\\xe9\\xff"},
      {"cut short", "\xE2\x82", "\\xe2\\x82"},
  }, [](const Case& c) {
    const std::string shown = EscapedForMessage(c.text);
    EXPECT_EQ(shown, c.shown);
    for (unsigned char byte : shown) EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << int(byte);
    EXPECT_EQ(PrintfB(shown), c.text) << "reversible";
  });
}
