#include "console/terminal/terminal_presenter.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "console/cp437.h"
#include "console/keyboard.h"
#include "console/machine.h"
#include "console/mouse.h"
#include "console/scan_out.h"
#include "console/terminal/terminal_modes.h"

namespace {

bool lowerRowsWhenShort = false;

}  // namespace

void ShowLowerRowsWhenShort(bool on) { lowerRowsWhenShort = on; }
bool LowerRowsWhenShort() { return lowerRowsWhenShort; }

namespace console {

namespace {

constexpr uint64_t MsNs = 1'000'000;
constexpr uint64_t BellIntervalNs = 250 * MsNs;  // at most four rings a second
constexpr size_t PendingLimit = 64;             // stop reading while the program lags

void WriteStdout(const std::string& bytes) { WriteFully(1, bytes.data(), bytes.size()); }

}  // namespace

// Console output as a terminal or a file wants it: UTF-8, CR LF as one line
// end, control codes other than line ends and backspace shown as glyphs so
// that nothing can send an escape sequence. The bell rings separately. Valid
// UTF-8 (a path from the file system) passes as written; any other byte
// above 127 is code page 437.
std::string NormalText(std::string_view text, bool& heldCr) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = uint8_t(text[i]);
    if (heldCr) {
      heldCr = false;
      if (c == 10) {
        out += '\n';
        continue;
      }
      out += '\r';
    }
    switch (c) {
      case 13:
        heldCr = true;
        break;
      case 10:
        out += '\n';
        break;
      case 8:
        out += '\b';
        break;
      case 7:
        break;
      default:
        if (size_t next = i; c >= 0x80 && DecodeUtf8(text, next)) {
          out += text.substr(i, next - i);
          i = next - 1;
        } else {
          AppendUtf8(out, Cp437ToUnicode[c]);
        }
    }
  }
  return out;
}

namespace {

uint8_t MachineButton(int sgrButton) {
  switch (sgrButton) {
    case 0: return 1;  // left
    case 1: return 4;  // middle
    case 2: return 2;  // right
  }
  return 0;
}

}  // namespace

TerminalPresenter::TerminalPresenter(std::string programName)
    : programName_(std::move(programName)),
      start_(std::chrono::steady_clock::now()),
      writer_(ColorMode::Ansi16),
      colors_(ColorEvidenceFromEnvironment()) {
  linuxConsole_ = colors_.term == "linux";
  writer_.SetMode(DecideColorMode(colors_));
}

TerminalPresenter::~TerminalPresenter() { device_.Restore(); }

uint64_t TerminalPresenter::NowNs() {
  return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now() - start_)
                      .count());
}

bool TerminalPresenter::EnsureTerminal() {
  if (device_.IsOpen()) return true;
  if (noTerminal_) return false;
  if (!device_.Open()) {
    noTerminal_ = true;
    std::string message = programName_ + ": this program draws a full screen and needs a terminal\n";
    [[maybe_unused]] ssize_t n = ::write(2, message.data(), message.size());
    EndProgram(1);
  }
  return true;
}

void TerminalPresenter::EnterFullScreen() {
  if (!EnsureTerminal()) return;
  if (heldCr_) {
    heldCr_ = false;
    WriteStdout("\r");
  }
  device_.SetRestoreSequence(RestoreSequence(modes_));
  std::string enter = EnterSequence(modes_, true);
  bool askColors = false;
  if (!queried_ && !linuxConsole_) {
    // Answers arrive with the keys; the decoder keeps them apart. The Linux
    // console knows neither query and has neither mode to put back.
    enter += QuerySequence();
    askColors = ColorQueryWanted(colors_);
    if (askColors) enter += ColorQuery();
    queried_ = true;
  }
  device_.Write(enter);
  if (askColors) {
    AwaitColorReplies();
    writer_.SetMode(DecideColorMode(colors_));
  }
  int columns, rows;
  if (device_.Size(columns, rows)) writer_.Resize(columns, rows);
  writer_.Invalidate();
  fullScreen_ = true;
}

// Reads until the terminal answered the colour query or the time-out passed.
// Keys typed meanwhile wait in `pending_`; answers that come later are
// dropped by the decoder as any reply is.
void TerminalPresenter::AwaitColorReplies() {
  uint64_t deadline = NowNs() + ColorReplyTimeoutMs * MsNs;
  while (!colors_.answered) {
    uint64_t now = NowNs();
    if (now >= deadline) break;
    pollfd p{device_.Fd(), POLLIN, 0};
    int wait = int((deadline - now + MsNs - 1) / MsNs);
    if (::poll(&p, 1, wait) <= 0) continue;
    if (p.revents & (POLLHUP | POLLERR)) break;
    char buffer[4096];
    ssize_t n = ::read(device_.Fd(), buffer, sizeof buffer);
    if (n <= 0) continue;
    decoder_.Feed(std::string_view(buffer, size_t(n)));
    while (auto in = decoder_.Next()) {
      if (in->kind == TerminalInput::Kind::Ignore && TakeColorReply(in->raw, colors_)) continue;
      pending_.push_back(std::move(*in));
    }
  }
  escDeadline_ = decoder_.Waiting() ? NowNs() + EscTimeoutMs * MsNs : 0;
}

void TerminalPresenter::Present() {
  PollSignals();
  if (!fullScreen_ && !noTerminal_ && TheMachine.DisplayTouched()) EnterFullScreen();
  if (fullScreen_) WriteFrame();
}

void TerminalPresenter::WriteFrame() {
  writer_.lowerRowsWhenShort = LowerRowsWhenShort();
  std::string bytes = writer_.Update(TextFrameOf(TheMachine), TheMachine.font);
  if ((writer_.CursorStyleSent() && !modes_.cursorStyleChanged) ||
      (writer_.CursorColorSent() && !modes_.cursorColorChanged)) {
    modes_.cursorStyleChanged = writer_.CursorStyleSent();
    modes_.cursorColorChanged = writer_.CursorColorSent();
    device_.SetRestoreSequence(RestoreSequence(modes_));
  }
  device_.Write(bytes);
}

// Takes the terminal back after the process was stopped and continued (or
// only continued): raw input, the full screen's modes, everything redrawn.
// The modes are saved again only when the stop had restored the user's: a
// SIGSTOP leaves the full screen's on, and saving those would make the end
// bring them back.
void TerminalPresenter::Resume() {
  bool given = device_.Reapply();
  if (fullScreen_) device_.Write(EnterSequence(modes_, given));
  Redraw();
}

// The screen fitted to the terminal's size and drawn anew.
void TerminalPresenter::Redraw() {
  int columns, rows;
  if (device_.Size(columns, rows)) writer_.Resize(columns, rows);
  writer_.Invalidate();
  if (fullScreen_) WriteFrame();
}

void TerminalPresenter::Suspend() {
  if (!device_.Suspend()) return;
  device_.Drain();  // the SIGCONT that woke it is handled here
  Resume();
}

void TerminalPresenter::HandleEvents() {
  TerminalDevice::Events e = device_.Drain();
  if (TakeStopRequest()) {
    Suspend();
    return;
  }
  if (e.continued)
    Resume();
  else if (e.resized)
    Redraw();
}

void TerminalPresenter::Deliver(const TerminalInput& input) {
  TerminalInput in = input;
  if (in.kind != TerminalInput::Kind::Ignore) lastRaw_ = in.raw;
  // While the notice asks for a larger terminal the program is unseen, so
  // nothing typed or clicked may act on it.
  bool unseen = fullScreen_ && writer_.TooSmall();
  switch (in.kind) {
    case TerminalInput::Kind::Key:
    case TerminalInput::Kind::Char:
      if (unseen) break;
      if (linuxConsole_ && in.kind == TerminalInput::Kind::Key && in.modifiers == 0) {
        // The Linux console sends no modifiers with cursor keys; ask it.
        int s = device_.LinuxConsoleShiftState();
        if (s > 0)
          in.modifiers = uint8_t(((s & 1) ? ShiftLeft : 0) | ((s & 4) ? ShiftCtrl : 0) |
                                 ((s & 8) ? ShiftAlt : 0));
      }
      DeliverKey(ToBios(in), in.raw);
      break;
    case TerminalInput::Kind::Break:
      DeliverBreak();
      break;
    case TerminalInput::Kind::Suspend:
      Suspend();
      break;
    case TerminalInput::Kind::Mouse: {
      if (in.wheel || unseen) break;
      if (!in.motion) {
        uint8_t bit = MachineButton(in.button);
        mouseButtons_ = in.press ? (mouseButtons_ | bit) : (mouseButtons_ & ~bit);
      }
      int x = (in.column - 1 - writer_.OriginColumn()) * 8;
      int y = (in.row - 1 - writer_.OriginRow()) * 8;
      DeliverMouse(x, y, mouseButtons_);
      break;
    }
    case TerminalInput::Kind::Ignore:
      if (TakeModeReply(in.raw, modes_)) device_.SetRestoreSequence(RestoreSequence(modes_));
      // An answer that came after the time-out (a slow link) still counts:
      // the next frame is drawn anew in the colours it allows.
      if (TakeColorReply(in.raw, colors_) && DecideColorMode(colors_) != writer_.Mode()) {
        writer_.SetMode(DecideColorMode(colors_));
        if (fullScreen_) WriteFrame();
      }
      break;
  }
}

bool TerminalPresenter::DeliverPending() {
  bool delivered = false;
  while (!pending_.empty()) {
    const TerminalInput& in = pending_.front();
    bool isKey = in.kind == TerminalInput::Kind::Key || in.kind == TerminalInput::Kind::Char;
    if (isKey && TheMachine.keyboard.Full()) break;
    Deliver(in);
    delivered = delivered || isKey || in.kind == TerminalInput::Kind::Break ||
                in.kind == TerminalInput::Kind::Mouse;
    pending_.pop_front();
  }
  return delivered;
}

bool TerminalPresenter::ReadInput() {
  char buffer[4096];
  ssize_t n = ::read(device_.Fd(), buffer, sizeof buffer);
  if (n > 0) {
    decoder_.Feed(std::string_view(buffer, size_t(n)));
    while (auto in = decoder_.Next()) pending_.push_back(std::move(*in));
  }
  escDeadline_ = decoder_.Waiting() ? NowNs() + EscTimeoutMs * MsNs : 0;
  return DeliverPending();
}

void TerminalPresenter::PollSignals() {
  if (TakeInterruptSignal()) DeliverBreak();
  if (TakeStopRequest()) Suspend();
}

void TerminalPresenter::PollInput() {
  PollSignals();
  if (!EnsureTerminal()) return;
  Wait(NowNs(), false);
}

void TerminalPresenter::Wait(uint64_t untilNs, bool untilInput) {
  bool polling = untilNs <= NowNs() && !untilInput;  // PollInput: no frame
  if (!polling) Present();
  if (untilInput && !EnsureTerminal()) EndProgram(1);
  for (;;) {
    bool delivered = DeliverPending();
    if (untilInput && (delivered || !TheMachine.keyboard.Empty())) return;
    uint64_t now = NowNs();
    if (escDeadline_ && now >= escDeadline_) {
      escDeadline_ = 0;
      if (auto in = decoder_.Timeout()) pending_.push_back(std::move(*in));
      // What the held bytes made beyond the first input.
      while (auto in = decoder_.Next()) pending_.push_back(std::move(*in));
      if (decoder_.Waiting()) escDeadline_ = now + EscTimeoutMs * MsNs;
      continue;
    }
    uint64_t deadline = untilNs;
    if (escDeadline_) deadline = std::min(deadline, escDeadline_);
    pollfd fds[2];
    int count = 0;
    if (device_.EventFd() >= 0) fds[count++] = {device_.EventFd(), POLLIN, 0};
    int ttyIndex = -1;
    if (device_.IsOpen() && pending_.size() < PendingLimit) {
      ttyIndex = count;
      fds[count++] = {device_.Fd(), POLLIN, 0};
    }
    timespec ts{};
    timespec* timeout = nullptr;
    if (deadline != Forever) {
      uint64_t wait = deadline > now ? deadline - now : 0;
      ts.tv_sec = time_t(wait / 1'000'000'000);
      ts.tv_nsec = long(wait % 1'000'000'000);
      timeout = &ts;
    }
    int ready = ::ppoll(fds, nfds_t(count), timeout, nullptr);
    if (ready > 0) {
      if (count > 0 && fds[0].fd == device_.EventFd() && (fds[0].revents & POLLIN)) {
        HandleEvents();
        PollSignals();
        if (untilInput && TheMachine.keyboard.breakPressed) return;
      }
      if (ttyIndex >= 0 && (fds[ttyIndex].revents & (POLLIN | POLLHUP | POLLERR))) {
        if (fds[ttyIndex].revents & (POLLHUP | POLLERR)) {
          // The terminal went away: nobody is left to type.
          DeliverBreak();
          return;
        }
        if (ReadInput() && untilInput) return;
        continue;
      }
    }
    if (NowNs() >= untilNs) {
      DeliverPending();
      return;
    }
  }
}

void TerminalPresenter::NormalScreenText(std::string_view text) {
  WriteStdout(NormalText(text, heldCr_));
}

void TerminalPresenter::Bell() {
  uint64_t now = NowNs();
  if (belled_ && now - lastBellNs_ < BellIntervalNs) return;
  belled_ = true;
  lastBellNs_ = now;
  if (device_.IsOpen())
    device_.Write("\a");
  else if (::isatty(1))
    WriteStdout("\a");
}

void TerminalPresenter::MouseReporting(bool on) {
  if (on == modes_.mouse) return;
  modes_.mouse = on;
  if (fullScreen_) device_.Write(on ? MouseOn : MouseOff);
}

void TerminalPresenter::Finish(int, std::string_view normalText,
                               std::string_view processText) {
  device_.Restore();
  fullScreen_ = false;
  std::string out = NormalText(normalText, heldCr_);
  if (heldCr_) out += '\r';
  heldCr_ = false;
  out += processText;
  WriteStdout(out);
}

int RunInTerminal(void (*program)(), const char* programName) {
  TerminalPresenter presenter(programName);
  return RunProgram([program] { program(); }, presenter);
}

}  // namespace console
