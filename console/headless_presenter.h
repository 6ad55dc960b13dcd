// The headless presenter: no terminal, a virtual clock, scripted input, and
// a log of every presented frame and register write. HeadlessRun runs a
// program on it in a thread of its own so that a test can type, let the
// program run until it waits for input, and look at the machine between.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/bios_keys.h"
#include "console/machine.h"
#include "console/presenter.h"
#include "console/scan_out.h"

namespace console {

// One scripted input: a key, Ctrl+Break, or a mouse report in pixels.
struct ScriptedInput {
  enum class Kind { Key, Break, Mouse } kind = Kind::Key;
  KeyEvent key{};
  int x = 0, y = 0;
  uint8_t buttons = 0;
  uint64_t atNs = 0;  // not delivered before this virtual time
};

class HeadlessPresenter : public Presenter {
 public:
  struct Frame {
    uint64_t ns;
    TextFrame text;
    DisplayGeometry geometry;  // start, row scan and panning as shown
  };
  struct PortWrite {
    uint64_t ns;
    uint16_t port;  // 0 marks a mode set
    uint8_t value;
  };

  // Called when the program waits for input and the script is empty; returns
  // once more input was scripted. Without it such a wait aborts the run.
  std::function<void()> onStarved;

  std::deque<ScriptedInput> script;
  std::vector<Frame> frames;
  std::vector<PortWrite> portLog;
  std::string normalScreen;   // console output the normal screen would hold
  std::string processOutput;  // written straight to standard output
  int bells = 0;
  bool fullScreen = false;
  bool mouseReporting = false;
  bool finished = false;
  int exitCode = 0;
  uint64_t waitCount = 0;
  // Oldest frames are dropped past this; 0 keeps none and spares the copy
  // of the screen at every wait (a fuzzer that beeps thousands of times).
  size_t maxFrames = 100000;

  uint64_t NowNs() override { return now_; }
  void Wait(uint64_t untilNs, bool untilInput) override;
  void PollInput() override;
  void NormalScreenText(std::string_view text) override;
  bool FullScreen() const override { return fullScreen; }
  void PortWritten(uint16_t port, uint8_t value) override;
  void ModeSet() override;
  void Bell() override { ++bells; }
  void MouseReporting(bool on) override { mouseReporting = on; }
  void Finish(int exitCode, std::string_view normalText,
              std::string_view processText) override;

  void Advance(uint64_t ns) { now_ += ns; }

 private:
  void Present();
  bool DeliverDue();  // true when anything was delivered
  uint64_t now_ = 0;
};

// Scripting helpers.
ScriptedInput Key(PcKey key, uint8_t modifiers = 0);
ScriptedInput Char(uint8_t character, uint8_t modifiers = 0);
ScriptedInput Break();
ScriptedInput MouseAt(int column, int row, uint8_t buttons);  // 1-based cells

class HeadlessRun {
 public:
  // Prepares a run of `program`; `setup` may adjust the fresh machine (no
  // VGA, little memory...) before the program starts.
  explicit HeadlessRun(std::function<void()> program,
                       std::function<void(Machine&)> setup = {});
  ~HeadlessRun();
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  void Type(const ScriptedInput& input);
  void Type(std::initializer_list<ScriptedInput> inputs);
  void TypeText(std::string_view cp437);

  // Lets the program run until it waits for input with none left, or ends.
  // Returns true while the program is still running.
  bool RunUntilWaiting();
  // Runs to the end; a program that waits for input with none left is
  // abandoned (exit code -1).
  int Finish();
  bool Ended() const { return ended_; }
  int ExitCode() const { return presenter.exitCode; }

  // What the display shows now, at cell precision.
  TextFrame Shown() const { return TextFrameOf(TheMachine); }

  HeadlessPresenter presenter;

 private:
  void Starved();
  std::function<void()> program_;
  std::function<void(Machine&)> setup_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool started_ = false;
  bool programTurn_ = false;
  bool ended_ = false;
  bool abort_ = false;
};

}  // namespace console
