// The controlling terminal: opening it, raw input, its size, and putting it
// back as it was on every way out, signals and crashes included.
#pragma once

#include <cstddef>
#include <string>

namespace console {

class TerminalDevice {
 public:
  TerminalDevice();
  ~TerminalDevice();
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  // Opens the controlling terminal and switches it to raw input; false when
  // the process has none.
  bool Open();
  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

  // Bytes that undo what full-screen drawing switched on; written by
  // Restore and by the signal handlers.
  void SetRestoreSequence(const std::string& bytes);

  // Puts the terminal back: the restore sequence (when set) and the
  // original terminal modes. Safe to call twice.
  void Restore();

  // Re-applies raw input after the process was stopped and continued; true
  // when the terminal had been restored meanwhile (its modes are the user's
  // again), false when it was stopped without being given up (SIGSTOP).
  bool Reapply();

  // Ctrl+Z or SIGTSTP: restores the terminal and stops the process; returns
  // once it is continued. The caller takes the terminal back (Reapply) and
  // redraws. False, doing nothing, when the process was started with SIGTSTP
  // ignored.
  bool Suspend();

  bool Size(int& columns, int& rows) const;

  // Writes all of `bytes` in one write where the terminal takes it.
  void Write(const std::string& bytes) const;

  // A descriptor that becomes readable when the terminal was resized, the
  // process continued or a signal set a flag (TakeInterruptSignal,
  // TakeStopRequest); Drain clears it and tells of resizes and continues.
  int EventFd() const;
  struct Events {
    bool resized = false, continued = false;
  };
  Events Drain();

  // Shift state of a Linux virtual console (Shift 1, Ctrl 4, Alt 8), or -1.
  int LinuxConsoleShiftState() const;

 private:
  int fd_ = -1;
};

// Writes all of `bytes` to `fd`, through interruptions, short writes and a
// full non-blocking descriptor.
void WriteFully(int fd, const char* bytes, size_t length);

// Set by SIGINT while the terminal is not in raw mode (Ctrl+C then arrives
// as a signal, not as a byte).
bool TakeInterruptSignal();

// Set by SIGTSTP; the presenter then suspends (TerminalDevice::Suspend).
bool TakeStopRequest();

}  // namespace console
