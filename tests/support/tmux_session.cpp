/*
 * Drives a private tmux server from the command line: the session's methods build tmux arguments
 * and pass them to Tmux, which runs them with ShellOutput on this session's socket. The
 * constructor starts the server with one bash pane, and the destructor kills that server. The Wait
 * methods poll capture-pane every 20 ms, and the process helpers parse /proc/<pid>/stat.
 */
#include "tests/support/tmux_session.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

std::string ShellOutput(const std::string& command, int* status) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  // If popen fails the result is empty and `status` is left as it was.
  if (!p) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  // pclose gives the command's wait status, not its plain exit code.
  int result = ::pclose(p);
  if (status) *status = result;
  return out;
}

namespace {
std::string ProcessStat(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  return std::string((std::istreambuf_iterator<char>(stat)), {});
}
}  // namespace

char ProcessState(int pid) {
  std::string s = ProcessStat(pid);
  // The command name in parentheses may itself hold ')', so the last one is taken; the state
  // letter sits two characters after it, as in "42 (a b) S ...".
  size_t at = s.rfind(')');
  return at == std::string::npos || at + 2 >= s.size() ? 0 : s[at + 2];
}

long ProcessCpuTicks(int pid) {
  std::string s = ProcessStat(pid);
  if (s.empty()) return -1;
  // Fields after the command name, which may hold blanks: utime is the 14th
  // field of the line, stime the 15th.
  std::istringstream rest(s.substr(s.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  // Counting starts at 3, the state field right after the name; fields 14 and 15 are summed.
  for (int i = 3; i <= 15 && rest >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stol(field);
  return ticks;
}

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    // Each quote closes the quoted run, adds an escaped quote and reopens: it's becomes 'it'\''s'.
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

TmuxSession::TmuxSession(int columns, int rows, const std::string& workdir,
                         const std::map<std::string, std::string>& env) {
  static int counter = 0;
  // The pid and a per-process counter give each session a socket name of its own, so sessions in
  // this process and in others use separate servers.
  socket_ = "kelp-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  std::string command = "tmux -L " + socket_ + " -f /dev/null new-session -d -x " +
                        std::to_string(columns) + " -y " + std::to_string(rows);
  if (!workdir.empty()) command += " -c " + ShellQuote(workdir);
  std::string shell = "env PS1='$ ' HISTFILE=/dev/null";
  // Only values are quoted, so names must be plain shell words; the whole shell line is then
  // quoted again as one tmux argument.
  for (const auto& [name, value] : env) shell += " " + name + "=" + ShellQuote(value);
  shell += " bash --norc --noprofile";
  command += " " + ShellQuote(shell);
  if (std::system(command.c_str()) != 0) throw std::runtime_error("tmux did not start");
  Tmux("set-option -g remain-on-exit off");
  // A timeout while waiting for the prompt is ignored; the constructor returns either way.
  WaitForText("$");
}

TmuxSession::~TmuxSession() { Tmux("kill-server"); }

std::string TmuxSession::Tmux(const std::string& arguments) {
  // tmux's error output is discarded, so a failed command shows only as empty output.
  return ShellOutput("tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
}

void TmuxSession::Run(const std::string& command) {
  // Clearing first leaves no earlier EXIT line on screen for WaitForExit to match.
  SendLiteral("clear; " + command + "; echo \"EXIT:$?\"");
  SendKeys({"Enter"});
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::string args = "send-keys -t 0";
  for (const auto& k : keys) args += " " + k;
  Tmux(args);
}

void TmuxSession::SendLiteral(const std::string& text) {
  Tmux("send-keys -t 0 -l " + ShellQuote(text));
}

void TmuxSession::SendBytes(const std::string& bytes) {
  std::string args = "send-keys -t 0 -H";
  char hex[4];
  for (unsigned char c : bytes) {
    // Each byte becomes a space and two hex digits, such as " 1b"; the four-byte buffer holds that
    // plus the terminator.
    std::snprintf(hex, sizeof hex, " %02x", c);
    args += hex;
  }
  Tmux(args);
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux("resize-window -t 0 -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

std::string TmuxSession::Capture(bool colours) {
  return Tmux(std::string("capture-pane -p -t 0") + (colours ? " -e" : ""));
}

std::vector<std::string> TmuxSession::Lines() {
  std::vector<std::string> lines;
  std::istringstream in(Capture());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool TmuxSession::WaitForText(const std::string& text, int timeoutMs) {
  for (int waited = 0;; waited += 20) {
    // The screen is checked once more after the time is up, so a timeout of 0 still checks once
    // before returning false.
    if (Capture().find(text) != std::string::npos) return true;
    if (waited >= timeoutMs) return false;
    Sleep(20);
  }
}

bool TmuxSession::WaitForGone(const std::string& text, int timeoutMs) {
  for (int waited = 0;; waited += 20) {
    if (Capture().find(text) == std::string::npos) return true;
    if (waited >= timeoutMs) return false;
    Sleep(20);
  }
}

int TmuxSession::WaitForExit(int timeoutMs) {
  for (int waited = 0;; waited += 20) {
    std::string screen = Capture();
    // The typed command line holds "EXIT:$?"; the result holds digits.
    for (size_t at = screen.find("EXIT:"); at != std::string::npos; at = screen.find("EXIT:", at + 1)) {
      // The echoed command line shows "EXIT:$?", whose '$' is skipped; only a digit right after
      // EXIT: marks the printed code.
      size_t digits = at + 5;
      if (digits < screen.size() && std::isdigit(static_cast<unsigned char>(screen[digits])))
        return std::stoi(screen.substr(digits));
    }
    if (waited >= timeoutMs) return -1;
    Sleep(20);
  }
}

std::string TmuxSession::Display(const std::string& format) {
  std::string out = Tmux("display-message -p -t 0 " + ShellQuote(format));
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

int TmuxSession::CommandPid() {
  std::string shell = Display("#{pane_pid}");
  if (shell.empty()) return 0;
  // pane_pid is the shell; its first child as pgrep lists it is taken as the running command.
  std::string child = ShellOutput("pgrep -P " + shell + " | head -n 1");
  return child.empty() ? 0 : std::stoi(child);
}

}  // namespace testing_support
