// The terminal presenter: shows the machine in the user's terminal and takes
// its keys and mouse. Console output goes to the normal screen until the
// program first draws; then the alternate screen holds the 80x25 display
// until the program ends.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <string_view>

#include "console/terminal/color_depth.h"
#include "console/terminal/key_decoder.h"
#include "console/presenter.h"
#include "console/terminal/terminal_device.h"
#include "console/terminal/terminal_modes.h"
#include "console/terminal/terminal_writer.h"

namespace console {

class TerminalPresenter : public Presenter {
 public:
  // `programName` prefixes the one-line message when there is no terminal.
  explicit TerminalPresenter(std::string programName);
  ~TerminalPresenter() override;

  uint64_t NowNs() override;
  void Wait(uint64_t untilNs, bool untilInput) override;
  void PollInput() override;
  void PollSignals() override;
  void NormalScreenText(std::string_view text) override;
  bool FullScreen() const override { return fullScreen_; }
  void Bell() override;
  void MouseReporting(bool on) override;
  void Finish(int exitCode, std::string_view normalText,
              std::string_view processText) override;
  std::string LastInputBytes() const override { return lastRaw_; }

 private:
  void Present();
  void WriteFrame();
  void EnterFullScreen();
  void AwaitColorReplies();
  void Suspend();
  void Resume();
  void Redraw();
  bool EnsureTerminal();
  // Reads what the terminal sent, without blocking; true when any input was
  // delivered to the machine.
  bool ReadInput();
  bool DeliverPending();
  void Deliver(const TerminalInput& in);
  void HandleEvents();

  std::string programName_;
  std::chrono::steady_clock::time_point start_;
  TerminalDevice device_;
  TerminalWriter writer_;
  KeyDecoder decoder_;
  std::deque<TerminalInput> pending_;  // decoded, waiting for buffer room
  uint64_t escDeadline_ = 0;           // 0: no incomplete sequence held
  bool fullScreen_ = false;
  bool noTerminal_ = false;
  std::string lastRaw_;
  TerminalModes modes_;
  ColorEvidence colors_;
  bool queried_ = false;
  bool linuxConsole_ = false;
  bool heldCr_ = false;  // a CR at the end of console output, its LF may follow
  uint8_t mouseButtons_ = 0;
  uint64_t lastBellNs_ = 0;
  bool belled_ = false;
};

// Console output for the normal screen as terminal bytes (UTF-8, CR LF
// kept together through `heldCr`).
std::string NormalText(std::string_view text, bool& heldCr);

// Runs `program` in the user's terminal; returns its exit code.
int RunInTerminal(void (*program)(), const char* programName);

}  // namespace console
