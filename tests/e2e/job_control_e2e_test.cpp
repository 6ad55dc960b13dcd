// Both programs as terminal citizens in tmux: Ctrl+Z and SIGTSTP stop them
// with the terminal restored and fg brings the screen back; signals end them
// with the terminal restored, even when nobody reads the terminal; 80x24
// shows the screen, a smaller terminal a notice that keys cannot get past.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/cases.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"
#include "tests/support/vterm_oracle.h"

using testing_support::ForEachCase;
using testing_support::ProcessCpuTicks;
using testing_support::ProcessState;
using testing_support::ReadFile;
using testing_support::ShellQuote;
using testing_support::TmuxSession;
using testing_support::VtermOracle;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A program started in a work directory holding a copy of the samples.
struct Program {
  const char* name;
  const char* path;
  const char* ready;                   // on the screen once it waits for keys
  void (*end)(TmuxSession&);           // ends it with code 0
  const char* afterEnd;                // on the normal screen then
};

const Program Programs[] = {
    {"enlist", ENLIST_PATH, "Telecommunications",
     [](TmuxSession& t) {
       t.SendKeys({"Escape"});
       ASSERT_TRUE(t.WaitForText("wanderlee")) << t.Capture();
       t.SendKeys({"Enter"});
     },
     "enlist"},  // what fg printed
    {"prism", PRISM_PATH, "FILE HAS NO SAUCE", [](TmuxSession& t) { t.SendKeys({"Escape"}); },
     "Done."},
};

struct Work : testing_support::TempDir {
  Work() : TempDir("job_control_e2e") {
    fs::copy(TEST_SOURCE_DIR "/samples", path, fs::copy_options::recursive);
  }
};

bool WaitForState(int pid, char state, int timeoutMs = 3000) {
  for (int waited = 0; waited < timeoutMs; waited += 20) {
    if (ProcessState(pid) == state) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

long TicksOver(int pid, std::chrono::milliseconds span) {
  long before = ProcessCpuTicks(pid);
  std::this_thread::sleep_for(span);
  return ProcessCpuTicks(pid) - before;
}

// Started without Run's exit report: a stopped job would report at once.
int Start(TmuxSession& tmux, const Program& p) {
  tmux.SendLiteral(std::string("clear; ") + p.path);
  tmux.SendKeys({"Enter"});
  EXPECT_TRUE(tmux.WaitForText(p.ready, 30000)) << tmux.Capture();
  return tmux.CommandPid();
}

void ExpectRestored(TmuxSession& tmux) {
  EXPECT_EQ(tmux.Display("#{alternate_on} #{cursor_flag} #{mouse_any_flag}"), "0 1 0");
}

TEST(JobControlInTmux, CtrlZAndSigtstpStopWithTheTerminalRestoredAndFgRedraws) {
  ForEachCase(Programs, [](const Program& p) {
    Work work;
    TmuxSession tmux(80, 25, work.path);
    int pid = Start(tmux, p);
    ASSERT_GT(pid, 0);
    // Ctrl+Z twice in a row, then SIGTSTP, each followed by fg.
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      if (round < 2)
        tmux.SendKeys({"C-z"});
      else
        ASSERT_EQ(::kill(pid, SIGTSTP), 0);
      ASSERT_TRUE(WaitForState(pid, 'T')) << "state " << ProcessState(pid);
      ASSERT_TRUE(tmux.WaitForText("Stopped")) << tmux.Capture();
      ExpectRestored(tmux);
      EXPECT_EQ(tmux.Capture().find(p.ready), std::string::npos);
      EXPECT_EQ(TicksOver(pid, 500ms), 0) << "processor time while stopped";
      tmux.SendLiteral("clear; fg");
      tmux.SendKeys({"Enter"});
      ASSERT_TRUE(tmux.WaitForText(p.ready)) << tmux.Capture();
      EXPECT_EQ(tmux.Display("#{alternate_on}"), "1");
    }
    EXPECT_LE(TicksOver(pid, 2000ms), 2) << "processor time waiting for a key after fg";
    p.end(tmux);
    ASSERT_TRUE(WaitForState(pid, 0, 10000)) << tmux.Capture();
    tmux.SendLiteral("echo \"EXIT:$?\"");
    tmux.SendKeys({"Enter"});
    EXPECT_EQ(tmux.WaitForExit(10000), 0) << tmux.Capture();
    ExpectRestored(tmux);
    EXPECT_NE(tmux.Capture().find(p.afterEnd), std::string::npos);
  });
}

TEST(JobControlInTmux, ASignalEndsEitherProgramWithTheTerminalRestored) {
  const std::pair<const Program*, int> cases[] = {{&Programs[0], SIGUSR1}, {&Programs[1], SIGPIPE}};
  for (auto [program, sig] : cases) {
    SCOPED_TRACE(program->name);
    Work work;
    TmuxSession tmux(80, 25, work.path);
    tmux.Run(program->path);
    ASSERT_TRUE(tmux.WaitForText(program->ready, 30000)) << tmux.Capture();
    ASSERT_EQ(::kill(tmux.CommandPid(), sig), 0);
    EXPECT_EQ(tmux.WaitForExit(), 128 + sig);
    ExpectRestored(tmux);
  }
}

// Each is how a user sees a program at a size: the program's screen, or the
// notice that the terminal is too small.
TEST(JobControlInTmux, EightyByTwentyFourShowsTheScreenSmallerShowsTheNotice) {
  for (const Program& p : Programs) {
    SCOPED_TRACE(p.name);
    Work work;
    TmuxSession tmux(80, 24, work.path);
    tmux.Run(p.path);
    ASSERT_TRUE(tmux.WaitForText(p.ready, 30000)) << tmux.Capture();
    EXPECT_EQ(tmux.Capture().find("Please make"), std::string::npos);
    p.end(tmux);
    EXPECT_EQ(tmux.WaitForExit(10000), 0) << tmux.Capture();
  }

  // prism at 40x10: Del typed under the notice changes no file.
  Work work;
  const std::string city = ReadFile(work.path + "/CITY.ANS");
  TmuxSession tmux(80, 25, work.path);
  tmux.Run(PRISM_PATH);
  ASSERT_TRUE(tmux.WaitForText("FILE HAS NO SAUCE")) << tmux.Capture();
  tmux.SendKeys({"Down", "Down", "Down", "Down"});
  ASSERT_TRUE(tmux.WaitForText("Title  : City lights")) << tmux.Capture();
  tmux.Resize(40, 10);
  ASSERT_TRUE(tmux.WaitForText("Please make")) << tmux.Capture();
  tmux.SendKeys({"DC", "Up", "Enter"});
  EXPECT_LE(TicksOver(tmux.CommandPid(), 2000ms), 2) << "processor time under the notice";
  EXPECT_EQ(ReadFile(work.path + "/CITY.ANS"), city);
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitForText("Title  : City lights")) << tmux.Capture();
  EXPECT_EQ(ReadFile(work.path + "/CITY.ANS"), city);
  tmux.Resize(40, 10);
  ASSERT_TRUE(tmux.WaitForText("Please make")) << tmux.Capture();
  tmux.SendKeys({"C-c"});  // still acts
  EXPECT_EQ(tmux.WaitForExit(), 255);
  ExpectRestored(tmux);
}

// `path` started on an 80x25 pseudo-terminal of its own, with SIGTSTP
// ignored as a shell without job control leaves it when `ignoreTstp`;
// `master` is the terminal's other side.
pid_t StartInPty(const char* path, int& master, bool ignoreTstp = false) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    if (ignoreTstp) ::signal(SIGTSTP, SIG_IGN);
    ::execl(path, path, nullptr);
    ::_exit(127);
  }
  return pid;
}

// Everything the program behind `master` writes within `span`, or until it
// closes the terminal.
std::string ReadFor(int master, std::chrono::milliseconds span) {
  std::string out;
  auto until = std::chrono::steady_clock::now() + span;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return out;
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, int(left.count())) <= 0) continue;
    char buffer[4096];
    ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) return out;
    out.append(buffer, size_t(n));
  }
}

// A pseudo-terminal whose other side stopped reading (a frozen ssh link):
// the program's output fills it, and SIGTERM must still end it at once.
TEST(JobControl, SigtermEndsAProgramWhoseTerminalStoppedReading) {
  int master = -1;
  pid_t pid = StartInPty(ENLIST_PATH, master);
  ASSERT_GE(pid, 0);
  // The intro draws without pause; after this the terminal's buffer is full.
  std::this_thread::sleep_for(1500ms);
  ASSERT_EQ(ProcessState(pid) == 'Z', false) << "ended early";
  auto sent = std::chrono::steady_clock::now();
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  int status = 0;
  pid_t ended = 0;
  while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() - sent < 3s)
    std::this_thread::sleep_for(10ms);
  auto took = std::chrono::steady_clock::now() - sent;
  if (ended == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  // What the terminal gets once it reads again: the frames queued before
  // the signal were dropped, so the restore came through, and it is last.
  std::string bytes = ReadFor(master, 1000ms);
  ::close(master);
  ASSERT_EQ(ended, pid) << "still running 3 s after SIGTERM";
  EXPECT_LT(took, 1s);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  VtermOracle term(80, 25);
  term.xtsave = false;
  term.Feed(bytes);
  EXPECT_EQ(term.PrivateMode(1049), false) << "still on the program's screen";
  EXPECT_EQ(term.PrivateMode(25), true) << "cursor hidden";
  EXPECT_EQ(term.PrivateMode(1000), false) << "mouse reporting on";
  EXPECT_EQ(term.PrivateMode(1002), false);
  constexpr std::string_view End = "\x1b[?1049l\x1b[?7;25;1036;1000;1002;1006r";
  EXPECT_TRUE(bytes.ends_with(End)) << bytes.size() << " bytes, ending "
                                    << testing::PrintToString(bytes.substr(bytes.size() > 80 ? bytes.size() - 80 : 0));
}

// Taken back without having been given up (SIGSTOP and SIGCONT, or Ctrl+Z
// where the shell left SIGTSTP ignored): the full screen's modes are still
// on, so they must not be saved as the user's, or the end brings them back.
TEST(JobControl, TakenBackWithoutStoppingTheModesAtTheEndAreTheUsers) {
  struct Case {
    const char* name;
    bool ignoreTstp;
    void (*act)(int pid, int master);
  };
  const Case cases[] = {
      {"SIGSTOP, SIGCONT", false,
       [](int pid, int) {
         ASSERT_EQ(::kill(pid, SIGSTOP), 0);
         ASSERT_TRUE(WaitForState(pid, 'T'));
         ASSERT_EQ(::kill(pid, SIGCONT), 0);
       }},
      {"Ctrl+Z with SIGTSTP ignored", true,
       [](int, int master) { ASSERT_EQ(::write(master, "\x1a", 1), 1); }},
  };
  ForEachCase(cases, [](const Case& c) {
    int master = -1;
    pid_t pid = StartInPty(PROBE_PATH, master, c.ignoreTstp);
    ASSERT_GE(pid, 0);
    VtermOracle term(80, 25);
    term.Feed("\x1b[?7h\x1b[?1036h");  // the user's: autowrap, Alt sends Escape
    std::string bytes = ReadFor(master, 1000ms);
    c.act(pid, master);
    bytes += ReadFor(master, 500ms);
    EXPECT_NE(bytes.find("PROBE READY"), std::string::npos);
    EXPECT_EQ(::write(master, "q", 1), 1);
    bytes += ReadFor(master, 3000ms);
    int status = 0;
    ASSERT_TRUE(WaitForState(pid, 'Z'));
    if (::waitpid(pid, &status, WNOHANG) != pid) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
    ::close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    term.Feed(bytes);
    EXPECT_EQ(term.PrivateMode(1049), false);
    EXPECT_EQ(term.PrivateMode(7), true);
    EXPECT_EQ(term.PrivateMode(1036), true);
  });
}

}  // namespace
