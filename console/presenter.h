// What shows the machine and feeds it input: the terminal, a headless test
// run, or a picture. The console's operations call these at the points where
// a program waits.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace console {

constexpr uint64_t Forever = std::numeric_limits<uint64_t>::max();

class Presenter {
 public:
  virtual ~Presenter() = default;

  // The model's clock in nanoseconds since the run started.
  virtual uint64_t NowNs() = 0;

  // Shows the current frame, then waits until the clock reaches `untilNs`
  // or, when `untilInput`, a key or mouse event has been delivered to the
  // machine. Input that arrives meanwhile is delivered.
  virtual void Wait(uint64_t untilNs, bool untilInput) = 0;

  // Delivers whatever input is already there, without waiting.
  virtual void PollInput() = 0;

  // Delivers a Ctrl+Break that came as a signal; cheap, no system call.
  virtual void PollSignals() {}

  // Console output on a display nothing else has touched, for the normal
  // screen (code page 437 bytes; CR LF ends a line).
  virtual void NormalScreenText(std::string_view text) = 0;

  // True once the presenter shows the machine full screen.
  virtual bool FullScreen() const = 0;

  // Every port write and mode set, in order, for presenters that log.
  virtual void PortWritten(uint16_t port, uint8_t value) { (void)port, (void)value; }
  virtual void ModeSet() {}

  // The bytes the most recent input came from, for diagnostics.
  virtual std::string LastInputBytes() const { return {}; }

  virtual void Bell() = 0;
  virtual void MouseReporting(bool on) = 0;

  // The program ends: restore what the presenter changed. `normalText` is
  // console output for the normal screen, `processText` what goes straight
  // to the process's standard output after it (the run-time error report).
  virtual void Finish(int exitCode, std::string_view normalText,
                      std::string_view processText) = 0;
};

// Thrown by EndProgram to unwind the program back to RunProgram.
struct ProgramEnd {
  int code;
  std::string processText;  // for the process's standard output
};

// Thrown into a program that a test run abandons while it waits.
struct RunAborted {};

// Runs `program` on `presenter` with a freshly reset machine; returns the
// exit code. A normal return ends the program with code 0.
int RunProgram(const std::function<void()>& program, Presenter& presenter);

}  // namespace console
