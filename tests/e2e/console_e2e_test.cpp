// The console in a real terminal (tmux): keys decoded as a user types them,
// the terminal put back on every way out, no processor use while waiting,
// console output on the normal screen.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <vector>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/tmux_session.h"

using testing_support::ShellQuote;
using testing_support::TmuxSession;

namespace {

struct KeyCase {
  std::vector<std::string> tmuxKeys;
  const char* expected;  // "Last key: char CC scan SS flags FF"
};

TEST(KeyviewInTmux, ShowsTheBiosPairOfEveryKey) {
  TmuxSession tmux(80, 25);
  tmux.Run(KEYVIEW_PATH);
  ASSERT_TRUE(tmux.WaitForText("what the keyboard and the mouse deliver"));
  const KeyCase cases[] = {
      {{"Up"}, "char 00 scan 48 flags 00"},
      {{"Down"}, "char 00 scan 50 flags 00"},
      {{"Left"}, "char 00 scan 4B flags 00"},
      {{"Right"}, "char 00 scan 4D flags 00"},
      {{"Home"}, "char 00 scan 47 flags 00"},
      {{"End"}, "char 00 scan 4F flags 00"},
      {{"PPage"}, "char 00 scan 49 flags 00"},
      {{"NPage"}, "char 00 scan 51 flags 00"},
      {{"IC"}, "char 00 scan 52 flags 80"},  // Insert toggles on
      {{"DC"}, "char 00 scan 53 flags 80"},
      {{"IC"}, "char 00 scan 52 flags 00"},  // and off
      {{"F1"}, "char 00 scan 3B"},
      {{"F2"}, "char 00 scan 3C"},
      {{"F3"}, "char 00 scan 3D"},
      {{"F4"}, "char 00 scan 3E"},
      {{"F5"}, "char 00 scan 3F"},
      {{"F6"}, "char 00 scan 40"},
      {{"F7"}, "char 00 scan 41"},
      {{"F8"}, "char 00 scan 42"},
      {{"F9"}, "char 00 scan 43"},
      {{"F10"}, "char 00 scan 44"},
      {{"F11"}, "char 00 scan 85"},
      {{"F12"}, "char 00 scan 86"},
      {{"BTab"}, "char 00 scan 0F"},
      {{"C-Left"}, "char 00 scan 73 flags 04"},
      {{"C-Right"}, "char 00 scan 74 flags 04"},
      {{"C-PPage"}, "char 00 scan 84 flags 04"},
      {{"C-NPage"}, "char 00 scan 76 flags 04"},
      {{"S-Home"}, "char 00 scan 47 flags 02"},
      {{"M-d"}, "char 00 scan 20 flags 08"},
      {{"Escape"}, "char 1B scan 01 flags 00"},
      {{"Enter"}, "char 0D scan 1C"},
      {{"BSpace"}, "char 08 scan 0E"},
      {{"Tab"}, "char 09 scan 0F"},
      {{"a"}, "char 61 scan 1E"},
  };
  std::string previous;
  for (const auto& c : cases) {
    // Something else first so that a repeated pair still shows as new.
    if (previous == c.expected) {
      tmux.SendKeys({"z"});
      ASSERT_TRUE(tmux.WaitForText("char 7A scan 2C"));
    }
    tmux.SendKeys(c.tmuxKeys);
    EXPECT_TRUE(tmux.WaitForText(std::string("Last key: ") + c.expected, 3000))
        << c.tmuxKeys[0] << " gave:\n" << tmux.Capture();
    previous = c.expected;
  }
  // A click at column 10, row 5 as the terminal reports it.
  tmux.SendBytes("\x1b[<0;10;5M");
  EXPECT_TRUE(tmux.WaitForText("Last mouse: left press at column 10, row 5"));
  tmux.SendBytes("\x1b[<0;12;6m");
  EXPECT_TRUE(tmux.WaitForText("Last mouse: release at column 12, row 6"));
  // Keys that arrive together: each line names its own bytes and family.
  tmux.SendBytes("\x1b[15~\x1b[1;5Da");
  EXPECT_TRUE(tmux.WaitForText("char 61 scan 1E flags 00  plain")) << tmux.Capture();
  std::string screen = tmux.Capture();
  EXPECT_NE(screen.find("00   3F    00   vt220      1B 5B 31 35 7E"), std::string::npos) << screen;
  EXPECT_NE(screen.find("00   73    04   xterm      1B 5B 31 3B 35 44"), std::string::npos) << screen;
  tmux.SendKeys({"C-c"});
  EXPECT_EQ(tmux.WaitForExit(), 255);
}

TEST(KeyviewInTmux, WaitingForAKeyUsesNoProcessor) {
  TmuxSession tmux(80, 25);
  tmux.Run(KEYVIEW_PATH);
  ASSERT_TRUE(tmux.WaitForText("what the keyboard and the mouse deliver"));
  int pid = tmux.CommandPid();
  ASSERT_GT(pid, 0);
  long before = testing_support::ProcessCpuTicks(pid);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  long used = testing_support::ProcessCpuTicks(pid) - before;
  // 1% of 3 s is 3 ticks of 10 ms.
  EXPECT_LE(used, 3) << "ticks of processor time while idle";
  tmux.SendKeys({"C-c"});
  EXPECT_EQ(tmux.WaitForExit(), 255);
}

TEST(KeyviewInTmux, LargerTerminalShowsTheScreenCentred) {
  TmuxSession tmux(100, 31);
  tmux.Run(KEYVIEW_PATH);
  ASSERT_TRUE(tmux.WaitForText("what the keyboard and the mouse deliver"));
  auto lines = tmux.Lines();
  ASSERT_GE(lines.size(), 4u);
  // 80x25 in 100x31: origin at column 11, row 4; the title starts in column 3.
  EXPECT_EQ(lines[3].find("keyview"), 12u) << tmux.Capture();
  // Mouse positions count from the screen's corner, not the terminal's.
  tmux.SendBytes("\x1b[<0;20;8M");  // origin column 10, row 3 (0-based)
  EXPECT_TRUE(tmux.WaitForText("left press at column 10, row 5"));
  tmux.SendKeys({"C-c"});
  EXPECT_EQ(tmux.WaitForExit(), 255);
}

struct WayOut {
  std::string name;
  std::function<void(TmuxSession&)> act;
  int exitCode;
  const char* normalScreenText;  // what must stand on the normal screen after
};

TEST(ProbeInTmux, TerminalIsRestoredOnEveryWayOut) {
  const WayOut ways[] = {
      {"normal end", [](TmuxSession& t) { t.SendKeys({"q"}); }, 0, "Done."},
      {"EndProgram", [](TmuxSession& t) { t.SendKeys({"e"}); }, 3, "probe banner"},
      {"run-time error", [](TmuxSession& t) { t.SendKeys({"r"}); }, 5, "Runtime error 005 at "},
      {"Ctrl+C", [](TmuxSession& t) { t.SendKeys({"C-c"}); }, 255, "probe banner"},
      {"SIGTERM",
       [](TmuxSession& t) { ASSERT_EQ(::kill(t.CommandPid(), SIGTERM), 0); }, 128 + SIGTERM,
       "probe banner"},
      {"SIGHUP",
       [](TmuxSession& t) { ASSERT_EQ(::kill(t.CommandPid(), SIGHUP), 0); }, 128 + SIGHUP,
       "probe banner"},
      {"crash", [](TmuxSession& t) { t.SendKeys({"c"}); }, 128 + SIGABRT, "probe banner"},
  };
  std::vector<WayOut> all(std::begin(ways), std::end(ways));
  // Every other signal whose default action ends the process.
  for (int sig : {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM,
                  SIGPROF, SIGSYS, SIGTRAP, SIGSTKFLT, SIGPWR, SIGIO, SIGRTMIN})
    all.push_back({strsignal(sig),
                   [sig](TmuxSession& t) { ASSERT_EQ(::kill(t.CommandPid(), sig), 0); },
                   128 + sig, "probe banner"});
  for (const auto& way : all) {
    SCOPED_TRACE(way.name);
    TmuxSession tmux(80, 25);
    tmux.Run(PROBE_PATH);
    ASSERT_TRUE(tmux.WaitForText("PROBE READY"));
    EXPECT_EQ(tmux.Display("#{alternate_on}"), "1");
    EXPECT_EQ(tmux.Display("#{cursor_flag}"), "0");
    // The escape byte in video memory stayed a glyph: the row is intact.
    EXPECT_TRUE(tmux.WaitForText("esc\u2190[2Jhere"));
    way.act(tmux);
    EXPECT_EQ(tmux.WaitForExit(), way.exitCode);
    EXPECT_EQ(tmux.Display("#{alternate_on} #{cursor_flag} #{mouse_any_flag}"), "0 1 0");
    std::string screen = tmux.Capture();
    EXPECT_NE(screen.find(way.normalScreenText), std::string::npos) << screen;
    EXPECT_EQ(screen.find("PROBE READY"), std::string::npos) << screen;
    // Colours are reset: what the shell prints next is plain.
    tmux.Run("echo plain-text");
    ASSERT_TRUE(tmux.WaitForText("plain-text\n"));
    std::string coloured = tmux.Capture(true);
    size_t at = coloured.rfind("plain-text\n");
    ASSERT_NE(at, std::string::npos);
    size_t lineStart = coloured.rfind('\n', at - 1);
    EXPECT_EQ(coloured.substr(lineStart + 1, at - lineStart - 1), "") << coloured;
  }
}

TEST(ProbeInTmux, ModeResetInAnEffectStaysOnTheFullScreen) {
  TmuxSession tmux(80, 25);
  tmux.Run(PROBE_PATH);
  ASSERT_TRUE(tmux.WaitForText("PROBE READY"));
  tmux.SendKeys({"i"});
  ASSERT_TRUE(tmux.WaitForText("AFTER RESET"));
  EXPECT_EQ(tmux.Display("#{alternate_on}"), "1");
  tmux.SendKeys({"q"});
  EXPECT_EQ(tmux.WaitForExit(), 0);
  std::string screen = tmux.Capture();
  // The banner came before the drawing, "Done." after the last mode set.
  size_t banner = screen.find("probe banner"), done = screen.find("Done.");
  EXPECT_NE(banner, std::string::npos);
  EXPECT_NE(done, std::string::npos);
  EXPECT_LT(banner, done);
}


TEST(ProbeWithoutTerminal, ConsoleOutputWorksThroughAPipe) {
  int status;
  std::string out = testing_support::ShellOutput(std::string("setsid -w ") + PROBE_PATH + " pipe </dev/null", &status);
  EXPECT_EQ(out, "probe banner\n  Error in INI File on line 3\n->bad line\n");
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(ProbeWithoutTerminal, DrawingEndsWithAOneLineMessageAndCode1) {
  int status;
  std::string out =
      testing_support::ShellOutput(std::string("setsid -w ") + PROBE_PATH + " </dev/null 2>&1 >/dev/null", &status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_NE(out.find("needs a terminal"), std::string::npos) << out;
}

}  // namespace
