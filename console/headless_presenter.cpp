/*
 * Implements the headless presenter and the threaded test run around it. Wait presents a frame,
 * then steps the virtual clock from one scripted input's time to the next, delivering what is due,
 * until its deadline or, when asked, an input arrives. A wait for input with nothing left to
 * deliver calls onStarved: HeadlessRun's Starved blocks the program thread until the test scripts
 * more and calls RunUntilWaiting again. Test and program thus take strict turns under one mutex,
 * passed by the programTurn_ flag.
 */
#include "console/headless_presenter.h"

#include <algorithm>

#include "console/keyboard.h"
#include "console/mouse.h"

namespace console {

void HeadlessPresenter::Present() {
  ++waitCount;
  if (!fullScreen && TheMachine.DisplayTouched()) fullScreen = true;
  if (maxFrames == 0) return;
  // When full, drops at least one and up to half of the oldest frames in one step, so the erase is
  // rare: with maxFrames 100000, 50000 go at once.
  if (frames.size() >= maxFrames)
    frames.erase(frames.begin(), frames.begin() + std::max<size_t>(1, maxFrames / 2));
  frames.push_back({now_, TextFrameOf(TheMachine), GeometryOf(TheMachine)});
}

bool HeadlessPresenter::DeliverDue() {
  bool delivered = false;
  // Delivers due inputs in order; a key facing a full buffer stops the loop and stays at the
  // front, holding back every later input too.
  while (!script.empty() && script.front().atNs <= now_) {
    const ScriptedInput& in = script.front();
    switch (in.kind) {
      case ScriptedInput::Kind::Key:
        if (TheMachine.keyboard.Full()) return delivered;
        DeliverKey(in.key);
        break;
      case ScriptedInput::Kind::Break:
        DeliverBreak();
        break;
      case ScriptedInput::Kind::Mouse:
        DeliverMouse(in.x, in.y, in.buttons);
        break;
    }
    script.pop_front();
    delivered = true;
  }
  return delivered;
}

void HeadlessPresenter::PollInput() { DeliverDue(); }

void HeadlessPresenter::Wait(uint64_t untilNs, bool untilInput) {
  Present();
  for (;;) {
    // With untilInput any delivery ends the wait, a mouse report or Ctrl+Break as much as a key.
    if (DeliverDue() && untilInput) return;
    if (untilInput && !TheMachine.keyboard.Empty()) return;
    // A key waits while the buffer is full; only the program can make room.
    bool blocked = script.empty() || (script.front().kind == ScriptedInput::Kind::Key &&
                                      TheMachine.keyboard.Full());
    // Forever when nothing can come; otherwise the next input's time, never earlier than now.
    uint64_t next = blocked ? Forever : std::max(script.front().atNs, now_);
    if (untilNs <= next) {
      // Only an endless wait can starve: a finite deadline is always reached here.
      if (untilNs == Forever) {
        // Waiting for input that nobody has typed yet.
        if (!onStarved) throw RunAborted{};
        onStarved();
        continue;
      }
      // max keeps the clock from going back when the deadline has already passed.
      now_ = std::max(now_, untilNs);
      DeliverDue();
      return;
    }
    now_ = next;
  }
}

void HeadlessPresenter::NormalScreenText(std::string_view text) { normalScreen += text; }

void HeadlessPresenter::PortWritten(uint16_t port, uint8_t value) {
  portLog.push_back({now_, port, value});
}

void HeadlessPresenter::ModeSet() { portLog.push_back({now_, 0, 3}); }

void HeadlessPresenter::Finish(int code, std::string_view normalText,
                               std::string_view processText) {
  Present();
  normalScreen += normalText;
  processOutput += processText;
  exitCode = code;
  finished = true;
}

ScriptedInput Key(PcKey key, uint8_t modifiers) {
  ScriptedInput in;
  in.key = BiosKey(key, modifiers);
  return in;
}

ScriptedInput Char(uint8_t character, uint8_t modifiers) {
  ScriptedInput in;
  in.key = BiosChar(character, modifiers);
  return in;
}

ScriptedInput Break() {
  ScriptedInput in;
  in.kind = ScriptedInput::Kind::Break;
  return in;
}

ScriptedInput MouseAt(int column, int row, uint8_t buttons) {
  ScriptedInput in;
  in.kind = ScriptedInput::Kind::Mouse;
  // The top-left pixel of the cell: column 3, row 2 gives x 16, y 8.
  in.x = (column - 1) * 8;
  in.y = (row - 1) * 8;
  in.buttons = buttons;
  return in;
}

HeadlessRun::HeadlessRun(std::function<void()> program,
                         std::function<void(Machine&)> setup)
    : program_(std::move(program)), setup_(std::move(setup)) {
  presenter.onStarved = [this] { Starved(); };
}

HeadlessRun::~HeadlessRun() {
  if (!thread_.joinable()) return;
  {
    std::unique_lock lock(mutex_);
    // Setting both wakes a program blocked in Starved, which then throws RunAborted to unwind.
    abort_ = true;
    programTurn_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

// Runs on the program thread: hands the turn to the test and sleeps until RunUntilWaiting or an
// abort gives it back.
void HeadlessRun::Starved() {
  std::unique_lock lock(mutex_);
  programTurn_ = false;
  cv_.notify_all();
  cv_.wait(lock, [this] { return programTurn_; });
  if (abort_) throw RunAborted{};
}

void HeadlessRun::Type(const ScriptedInput& input) {
  ScriptedInput in = input;
  // An input is never scheduled before the current virtual time.
  in.atNs = std::max(in.atNs, presenter.NowNs());
  presenter.script.push_back(in);
}

void HeadlessRun::Type(std::initializer_list<ScriptedInput> inputs) {
  for (const auto& in : inputs) Type(in);
}

void HeadlessRun::TypeText(std::string_view cp437) {
  for (char c : cp437) Type(Char(uint8_t(c)));
}

// Runs on the test thread: starts the program thread the first time, wakes it later, and blocks
// until the program starves or ends.
bool HeadlessRun::RunUntilWaiting() {
  std::unique_lock lock(mutex_);
  if (ended_) return false;
  programTurn_ = true;
  if (!started_) {
    started_ = true;
    thread_ = std::thread([this] {
      RunProgram(
          [this] {
            if (setup_) setup_(TheMachine);
            program_();
          },
          presenter);
      std::unique_lock lock(mutex_);
      ended_ = true;
      programTurn_ = false;
      cv_.notify_all();
    });
  } else {
    cv_.notify_all();
  }
  cv_.wait(lock, [this] { return !programTurn_; });
  return !ended_;
}

int HeadlessRun::Finish() {
  // True means the program is still waiting for input; it is aborted, which RunProgram turns into
  // exit code -1.
  if (RunUntilWaiting()) {
    {
      std::unique_lock lock(mutex_);
      abort_ = true;
      programTurn_ = true;
    }
    cv_.notify_all();
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return ended_; });
  }
  if (thread_.joinable()) thread_.join();
  return presenter.exitCode;
}

}  // namespace console
