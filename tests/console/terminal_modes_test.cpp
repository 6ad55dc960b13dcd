// The modes full-screen drawing changes, put back as they were: through
// libvterm, on a terminal that keeps xterm's private-mode save and one that
// ignores it, with and without answers to the start's queries.
#include "console/terminal/terminal_modes.h"

#include <gtest/gtest.h>

#include <string>

#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_presenter.h"
#include "console/terminal/terminal_writer.h"
#include "tests/support/cases.h"
#include "tests/support/vterm_oracle.h"

using namespace console;
using testing_support::ForEachCase;
using testing_support::VtermOracle;

namespace {

// The user's terminal before the program: Alt sends Escape as `altSendsEscape`
// says, a steady bar cursor.
void UserSetUp(VtermOracle& term, bool altSendsEscape) {
  term.Feed(altSendsEscape ? "\x1b[?1036h" : "\x1b[?1036l");
  term.Feed("\x1b[6 q");
}

// A whole run as the presenter writes it: enter and ask, take the answers
// the terminal gave (through the key decoder, as they arrive with keys),
// draw a frame whose cursor shape the program set or not, restore.
void RunOnTerminal(VtermOracle& term, TerminalModes& modes, bool programSetsCursor) {
  term.Feed(EnterSequence(modes, true) + QuerySequence());
  KeyDecoder decoder;
  decoder.Feed(term.TakeReplies());
  while (auto in = decoder.Next()) {
    EXPECT_EQ(in->kind, TerminalInput::Kind::Ignore) << "a reply became a key";
    TakeModeReply(in->raw, modes);
  }
  EXPECT_EQ(term.PrivateMode(1036), true) << "Alt sends Escape while drawing";
  EXPECT_EQ(term.PrivateMode(7), false) << "no autowrap while drawing";
  TerminalWriter writer(ColorMode::TrueColor);
  TextFrame frame;
  frame.cursorVisible = true;
  frame.cursorTop = 8, frame.cursorBottom = 15;
  frame.cursorStyled = programSetsCursor;
  term.Feed(writer.Update(frame, FontRam{}));
  modes.cursorStyleChanged = writer.CursorStyleSent();
  term.Feed(RestoreSequence(modes));
}

TEST(TerminalModes, RestoreBringsBackAltSendsEscapeAndTheCursorStyle) {
  struct Case {
    const char* name;
    bool xtsave;          // the terminal keeps private modes for XTRESTORE
    const char* answer;   // what it answers about 1036 (libvterm does not know it)
    bool altBefore;
    bool programSetsCursor;
  };
  const Case cases[] = {
      {"xterm-like, Alt sends Escape on", true, "", true, true},
      {"xterm-like, off", true, "", false, true},
      {"no XTSAVE, answers that 1036 was set", false, "\x1b[?1036;1$y", true, true},
      {"no XTSAVE, answers reset", false, "\x1b[?1036;2$y", false, true},
      {"no XTSAVE, no answer: off as most terminals have it", false, "", false, true},
      {"the program keeps the mode's cursor", true, "", true, false},
  };
  ForEachCase(cases, [](const Case& c) {
    VtermOracle term(80, 25);
    term.xtsave = c.xtsave;
    UserSetUp(term, c.altBefore);
    TerminalModes modes;
    TakeModeReply(c.answer, modes);
    RunOnTerminal(term, modes, c.programSetsCursor);
    EXPECT_EQ(term.PrivateMode(1036), c.altBefore);
    EXPECT_EQ(term.PrivateMode(7), true);
    EXPECT_EQ(term.PrivateMode(1049), false);
    EXPECT_TRUE(term.CursorVisible());
    EXPECT_EQ(term.CursorShape(), 3) << "the user's bar";
    EXPECT_FALSE(term.CursorBlinks());
  });
}

TEST(TerminalModes, RepliesAreTakenAndOthersLeftAlone) {
  struct Case {
    const char* name;
    std::string raw;
    bool taken;
    int alt, style;
  };
  const Case cases[] = {
      {"1036 set", "\x1b[?1036;1$y", true, 1, -1},
      {"1036 permanently reset", "\x1b[?1036;4$y", true, 0, -1},
      {"1036 unknown", "\x1b[?1036;0$y", true, -1, -1},
      {"style", "\x1bP1$r2 q\x1b\\", true, -1, 2},
      {"style not reported", "\x1bP0$r\x1b\\", true, -1, -1},
      {"another mode", "\x1b[?1049;1$y", false, -1, -1},
      {"garbage number", "\x1b[?1036;x$y", true, -1, -1},
      {"a key", "\x1b[A", false, -1, -1},
  };
  ForEachCase(cases, [](const Case& c) {
    TerminalModes modes;
    EXPECT_EQ(TakeModeReply(c.raw, modes), c.taken);
    EXPECT_EQ(modes.altSendsEscape, c.alt);
    EXPECT_EQ(modes.cursorStyle, c.style);
  });
}

// The cursor colour a program's cursor shapes brought goes back to what the
// terminal reported (each terminal ends its report its own way), or to the
// terminal's configured one; an answer that is no plain colour is not sent
// back.
TEST(TerminalModes, CursorColourComesBackAsReported) {
  struct Case {
    const char* reply;  // null: no answer
    const char* restored;
  };
  const Case cases[] = {
      {"\x1b]12;rgb:0000/0000/0000\x1b\\", "\x1b]12;rgb:0000/0000/0000\x1b\\"},  // xterm
      {"\x1b]12;rgb:ffff/ffff/ffff\x07", "\x1b]12;rgb:ffff/ffff/ffff\x1b\\"},
      {"\x1b]12;rgb:0000/0000/0000\x1b", "\x1b]12;rgb:0000/0000/0000\x1b\\"},  // rxvt-unicode
      {"\x1b]12;a\x1b[2Jb\x07", "\x1b]112\x1b\\"},
      {nullptr, "\x1b]112\x1b\\"},
  };
  ForEachCase(cases, [](const Case& c) {
    TerminalModes modes;
    if (c.reply) {
      EXPECT_TRUE(TakeModeReply(c.reply, modes));
    }
    EXPECT_EQ(RestoreSequence(modes).find("\x1b]1"), std::string::npos) << "not changed, not put back";
    modes.cursorColorChanged = true;
    EXPECT_NE(RestoreSequence(modes).find(c.restored), std::string::npos);
  });
}

TEST(NormalText, ValidUtf8PassesAndOtherHighBytesAreCodePage437) {
  struct Case {
    const char* name;
    std::string text, shown;
  };
  const Case cases[] = {
      {"a path in UTF-8", "Reading /home/caf\xC3\xA9/prism.INI...", "Reading /home/caf\xC3\xA9/prism.INI..."},
      {"code page 437 e-acute alone", "caf\x82", "caf\xC3\xA9"},
      {"three and four bytes", "\xE2\x82\xAC \xF0\x9F\x98\x80", "\xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"cut short", "\xC3 x", "\xE2\x94\x9C x"},
      {"overlong", "\xC0\xAF", "\xE2\x94\x94\xC2\xBB"},
      {"surrogate", "\xED\xA0\x80", "\xCF\x86\xC3\xA1\xC3\x87"},
      {"line ends and controls", "a\r\nb\x1b", "a\nb\xE2\x86\x90"},
  };
  ForEachCase(cases, [](const Case& c) {
    bool heldCr = false;
    EXPECT_EQ(NormalText(c.text, heldCr), c.shown);
  });
}

}  // namespace
