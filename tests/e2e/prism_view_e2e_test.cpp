// prism's art viewer in a real terminal: F3 in the list, prism --view and
// prism --png from the shell, and a file full of terminal escapes that must
// never reach the terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "console/pixel_presenter.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"
#include "tests/support/vterm_oracle.h"

using testing_support::ShellQuote;
using testing_support::TmuxSession;
using testing_support::VtermOracle;
using testing_support::WriteFile;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// 40 numbered lines, and "KNOWN TEXT" in bright yellow on red at row 5,
// column 20.
std::string MarkedArt() {
  std::string art;
  for (int line = 1; line <= 40; ++line) art += "line " + std::to_string(line) + "\r\n";
  return art + "\x1B[5;20H\x1B[1;33;41mKNOWN TEXT\x1B[0m";
}

struct Work : testing_support::TempDir {
  Work() : TempDir("prism_view_e2e") {
    fs::copy_file(PRISM_PATH, path + "/prism");
    fs::copy_file(TEST_SOURCE_DIR "/prism/prism.INI", path + "/prism.INI");
    fs::create_directory(path + "/art");
    WriteFile(path + "/art/A.ANS", "first");
    WriteFile(path + "/art/MARK.ANS", MarkedArt());
  }
  std::string Prism() const { return ShellQuote(path + "/prism"); }
};

// The capture's line that holds `text`, with its colours.
std::string ColouredLineWith(TmuxSession& tmux, const std::string& text) {
  const std::string screen = tmux.Capture(true);
  const size_t at = screen.find(text);
  if (at == std::string::npos) return {};
  const size_t start = screen.rfind('\n', at);
  return screen.substr(start == std::string::npos ? 0 : start + 1,
                       screen.find('\n', at) - (start == std::string::npos ? 0 : start + 1));
}

TEST(PrismViewInTmux, F3ShowsTheArtScrollsAndEscGivesTheListBack) {
  Work work;
  TmuxSession tmux(80, 24, work.path + "/art");
  tmux.Run(work.Prism());
  ASSERT_TRUE(tmux.WaitForText("A       .ANS")) << tmux.Capture();
  tmux.SendKeys({"Down", "Down", "Down"});  // ".", "..", A.ANS, MARK.ANS
  ASSERT_TRUE(tmux.WaitForText("FILE HAS NO SAUCE")) << tmux.Capture();
  std::this_thread::sleep_for(300ms);
  const std::vector<std::string> list = tmux.Lines();
  const std::string highlighted = ColouredLineWith(tmux, "MARK    .ANS");
  ASSERT_NE(highlighted.find("\x1B[48;5;127mMARK    .ANS"), std::string::npos) << highlighted;

  tmux.SendKeys({"F3"});
  ASSERT_TRUE(tmux.WaitForText("MARK.ANS  80x40  rows 1-23")) << tmux.Capture();
  std::vector<std::string> lines = tmux.Lines();
  EXPECT_EQ(lines[4].substr(0, 29), "line 5             KNOWN TEXT");
  // Bright yellow on red, in whatever form the terminal's colours take.
  const std::string coloured = ColouredLineWith(tmux, "KNOWN TEXT");
  EXPECT_NE(coloured.find("\x1B[38;5;227m"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("\x1B[48;5;124m"), std::string::npos) << coloured;

  tmux.SendKeys({"Down"});
  ASSERT_TRUE(tmux.WaitForText("rows 2-24")) << tmux.Capture();
  EXPECT_EQ(tmux.Lines()[3].substr(19, 10), "KNOWN TEXT");
  tmux.SendKeys({"End"});
  ASSERT_TRUE(tmux.WaitForText("rows 18-40")) << tmux.Capture();
  lines = tmux.Lines();
  EXPECT_EQ(lines[0], "line 18");
  EXPECT_EQ(lines[22], "line 40");
  tmux.SendKeys({"PgUp"});
  ASSERT_TRUE(tmux.WaitForText("rows 1-23")) << tmux.Capture();

  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForGone("rows 1-23")) << tmux.Capture();
  std::this_thread::sleep_for(300ms);
  // The same list, panel and prompt, and the same highlight.
  EXPECT_EQ(tmux.Lines(), list);
  EXPECT_EQ(ColouredLineWith(tmux, "MARK    .ANS"), highlighted);
  tmux.SendKeys({"Escape"});
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

TEST(PrismViewInTmux, ViewAndPngFromTheShell) {
  Work work;
  TmuxSession tmux(120, 40, work.path + "/art");
  tmux.Run(work.Prism() + " --view MARK.ANS");
  ASSERT_TRUE(tmux.WaitForText("MARK.ANS  80x40  rows 1-23")) << tmux.Capture();
  EXPECT_EQ(tmux.Display("#{alternate_on}"), "1");
  tmux.SendKeys({"PgDn"});
  ASSERT_TRUE(tmux.WaitForText("rows 18-40")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_EQ(tmux.Display("#{alternate_on}"), "0");

  tmux.Run(work.Prism() + " --png out.png MARK.ANS");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  const auto image = console::ReadPng(work.path + "/art/out.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 40 * 16);

  tmux.Run(work.Prism() + " --png out.png none.ans");
  EXPECT_EQ(tmux.WaitForExit(), 1);
  EXPECT_TRUE(tmux.WaitForText("prism: none.ans: No such file or directory")) << tmux.Capture();
  tmux.Run(work.Prism() + " --view ..");
  EXPECT_EQ(tmux.WaitForExit(), 1);
  EXPECT_TRUE(tmux.WaitForText("prism: ..: Is a directory")) << tmux.Capture();
  EXPECT_EQ(tmux.Display("#{alternate_on}"), "0");
}

// Everything the program behind `master` writes within `span`, or until it
// closes the terminal.
std::string ReadFor(int master, std::chrono::milliseconds span) {
  std::string out;
  const auto until = std::chrono::steady_clock::now() + span;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return out;
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, int(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) return out;
    out.append(buffer, size_t(n));
  }
}

// A file of OSC titles, mode changes, alternate-screen switches, bracketed
// paste and DCS strings, viewed: the terminal's state after it is what the
// viewer alone makes, and the file's text is drawn as characters.
TEST(PrismView, TheArtsEscapesNeverReachTheTerminal) {
  Work work;
  const std::string hostile =
      "\x1B]0;EVIL TITLE\x07\x1B]2;EVIL\x1B\\\x1B[?1049l\x1B[?47l\x1B[?2004h\x1B[?1000h"
      "\x1B[?25h\x1B[?7h\x1B[200~paste\x1B[201~\x1BP1$qm\x1B\\\x1B[4h\x1B[20h\x1B" "c"
      "\x1B[5;1HMARKER";
  WriteFile(work.path + "/art/EVIL.ANS", hostile);
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  int master = -1;
  const std::string file = work.path + "/art/EVIL.ANS";
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    ::execl(PRISM_PATH, PRISM_PATH, "--view", file.c_str(), nullptr);
    ::_exit(127);
  }
  ASSERT_GT(pid, 0);
  VtermOracle term(80, 25);
  std::string bytes = ReadFor(master, 1500ms);
  term.Feed(bytes);
  EXPECT_EQ(term.PrivateMode(1049), true);
  EXPECT_NE(term.PrivateMode(2004), true);
  EXPECT_NE(term.PrivateMode(1000), true);
  EXPECT_FALSE(term.CursorVisible());
  EXPECT_EQ(term.PrivateMode(7), false);  // autowrap stays off while drawing
  EXPECT_EQ(term.RowText(4).substr(0, 6), "MARKER");
  // What the art held is drawn as text: the ESCs dropped, the rest shown.
  EXPECT_EQ(term.RowText(0).substr(0, 16), "]0;EVIL TITLE\u2022");
  // The program's own start-up queries are OSCs too; the art's titles are not sent.
  EXPECT_EQ(bytes.find("\x1B]0;"), std::string::npos);
  EXPECT_EQ(bytes.find("\x1B]2;"), std::string::npos);
  EXPECT_EQ(bytes.find("\x1BP1$qm"), std::string::npos);
  EXPECT_EQ(bytes.find("\x1B[?2004h"), std::string::npos);
  EXPECT_EQ(bytes.find("\x1B" "c"), std::string::npos);

  ASSERT_EQ(::write(master, "\x1B", 1), 1);
  const std::string end = ReadFor(master, 2000ms);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  term.Feed(end);
  EXPECT_EQ(term.PrivateMode(1049), false);
  EXPECT_NE(term.PrivateMode(2004), true);
  EXPECT_NE(term.PrivateMode(1000), true);
}

}  // namespace
