// End-to-end helper: a shell in a private tmux server at a given size, in
// which a test types commands and keys and reads the screen back, the way a
// person at a terminal would.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testing_support {

class TmuxSession {
 public:
  // Starts bash (prompt "$ ") in `workdir` at columns x rows with `env`
  // added to its environment.
  TmuxSession(int columns = 80, int rows = 25, const std::string& workdir = "",
              const std::map<std::string, std::string>& env = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Types `command` at the prompt and runs it; its exit code is printed
  // after it as "EXIT:<code>" (see WaitForExit).
  void Run(const std::string& command);
  // tmux key names: "Up", "C-c", "M-d", "Escape", "F1", "Enter"...
  void SendKeys(const std::vector<std::string>& keys);
  void SendLiteral(const std::string& text);
  void SendBytes(const std::string& bytes);  // raw, as a terminal would send them
  void Resize(int columns, int rows);

  // Polls the screen until `text` shows (true) or the time runs out.
  bool WaitForText(const std::string& text, int timeoutMs = 5000);
  bool WaitForGone(const std::string& text, int timeoutMs = 5000);
  // The exit code of the command started with Run, or -1 on timeout.
  int WaitForExit(int timeoutMs = 5000);

  std::string Capture(bool colours = false);
  std::vector<std::string> Lines();  // without colours
  // A tmux format of the pane, e.g. "#{alternate_on}".
  std::string Display(const std::string& format);
  // The process id of the command running in the shell, or 0.
  int CommandPid();

  // Runs a tmux command on this server; returns its output.
  std::string Tmux(const std::string& arguments);

 private:
  std::string socket_;
};

// Runs `command` with sh and returns its standard output; its wait status
// goes to `status` when given.
std::string ShellOutput(const std::string& command, int* status = nullptr);

// User plus system time a process has used, in clock ticks (10 ms), or -1.
long ProcessCpuTicks(int pid);
// The state letter of a process (R, S, T for stopped...), or 0 when gone.
char ProcessState(int pid);

// Quotes `s` for a POSIX shell.
std::string ShellQuote(const std::string& s);

}  // namespace testing_support
