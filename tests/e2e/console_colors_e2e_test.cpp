// The colour depth a terminal gets, decided at the start from the
// environment, the terminfo entry and the terminal's answers: the probe runs
// in a pseudo-terminal whose other side is libvterm, which answers the
// queries (or is made to stay silent, or to answer late).
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>

#include "tests/support/cases.h"
#include "tests/support/vterm_oracle.h"

using testing_support::ForEachCase;
using testing_support::VtermOracle;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

enum class Answers { Now, Never, Late };
enum class Depth { Ansi16, Palette256, Direct };

struct Case {
  const char* name;
  const char* term;
  const char* colorTerm;  // null: unset
  const char* forced;     // CONSOLE_COLORS, null: unset
  Answers answers;
  Depth depth;
};

pid_t StartProbe(const Case& c, int& master) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    ::setenv("TERM", c.term, 1);
    if (c.colorTerm)
      ::setenv("COLORTERM", c.colorTerm, 1);
    else
      ::unsetenv("COLORTERM");
    if (c.forced)
      ::setenv("CONSOLE_COLORS", c.forced, 1);
    else
      ::unsetenv("CONSOLE_COLORS");
    ::execl(PROBE_PATH, PROBE_PATH, nullptr);
    ::_exit(127);
  }
  return pid;
}

// Reads what the program writes for up to `span`, feeding `term`, until
// `done` says so; gives the terminal's replies back when `answer`.
template <typename Done>
bool Pump(int master, VtermOracle& term, std::string& bytes, bool answer,
          std::chrono::milliseconds span, Done done) {
  auto until = Clock::now() + span;
  while (!done()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, int(left.count())) <= 0) continue;
    char buffer[4096];
    ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) return done();
    bytes.append(buffer, size_t(n));
    term.Feed(std::string_view(buffer, size_t(n)));
    if (!answer) continue;  // replies stay with the terminal
    std::string replies = term.TakeReplies();
    if (!replies.empty()) {
      EXPECT_EQ(::write(master, replies.data(), replies.size()), ssize_t(replies.size()));
    }
  }
  return true;
}

Depth DepthOf(const testing_support::OracleColor& c) {
  if (c.index < 0) return Depth::Direct;
  return c.index >= 16 ? Depth::Palette256 : Depth::Ansi16;
}

TEST(ColorDepth, ChosenByWhatTheTerminalIsNotByItsNameAlone) {
  const Case cases[] = {
      {"xterm answering", "xterm", nullptr, nullptr, Answers::Now, Depth::Direct},
      {"xterm silent", "xterm", nullptr, nullptr, Answers::Never, Depth::Ansi16},
      {"xterm-256color silent", "xterm-256color", nullptr, nullptr, Answers::Never,
       Depth::Palette256},
      {"linux", "linux", nullptr, nullptr, Answers::Now, Depth::Ansi16},
      {"COLORTERM=truecolor", "xterm", "truecolor", nullptr, Answers::Never, Depth::Direct},
      {"forced 256", "xterm", "truecolor", "256", Answers::Now, Depth::Palette256},
      {"forced 16", "xterm", nullptr, "16", Answers::Now, Depth::Ansi16},
      // The answer comes after the time-out: the start does not wait for
      // it, it is never a key, and the colours follow it.
      {"xterm answering late", "xterm", nullptr, nullptr, Answers::Late, Depth::Direct},
  };
  ForEachCase(cases, [](const Case& c) {
    SCOPED_TRACE(c.name);
    int master = -1;
    pid_t pid = StartProbe(c, master);
    ASSERT_GT(pid, 0);
    VtermOracle term(80, 25);
    std::string bytes;
    auto started = Clock::now();
    auto ready = [&] { return term.RowText(0).starts_with("PROBE READY"); };
    bool shown = Pump(master, term, bytes, c.answers == Answers::Now, 5000ms, ready);
    auto took = Clock::now() - started;
    EXPECT_TRUE(shown) << term.RowText(0);
    bool asked = bytes.find("\x1b[c") != std::string::npos;
    EXPECT_EQ(asked, !c.forced && !c.colorTerm && std::string(c.term) != "linux");
    // Waits for an answer only as long as the time-out allows.
    EXPECT_LT(took, asked && c.answers != Answers::Now ? 600ms : 400ms);
    if (c.answers == Answers::Late) {
      EXPECT_EQ(DepthOf(term.Cell(0, 0).bg), Depth::Ansi16);
      std::string replies = term.TakeReplies();
      ASSERT_FALSE(replies.empty());
      ASSERT_EQ(::write(master, replies.data(), replies.size()), ssize_t(replies.size()));
      // The probe draws again when it next waits: a key it ignores.
      Pump(master, term, bytes, false, 1000ms,
           [&] { return DepthOf(term.Cell(0, 0).bg) == Depth::Direct; });
    }
    EXPECT_EQ(DepthOf(term.Cell(0, 0).bg), c.depth);
    EXPECT_EQ(::write(master, "q", 1), 1);
    Pump(master, term, bytes, false, 3000ms, [] { return false; });
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) != pid) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
    ::close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(bytes.find("Done."), std::string::npos);
    EXPECT_EQ(bytes.find("Stray keys"), std::string::npos) << "an answer was read as a key";
  });
}

}  // namespace
