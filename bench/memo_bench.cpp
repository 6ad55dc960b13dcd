// Typing into the first line of the essay memo (15 lines of 78), in insert
// mode, with the headless presenter's frame log off (a refused key beeps,
// and every beep's pause would otherwise copy the screen into the log).
//
// - WrapThroughFullLines: lines 1-14 hold one long word each and line 15
//   has room, so every key makes line 1 one character too long and the
//   wrap pushes a character down through all 14 full lines into the last:
//   the worst wrap, and one that is never refused. The lines are put back
//   (outside the timing) before line 15 fills up.
// - WrapWords: the same with words, re-wrapping whenever line 1 overflows.
// - RefusedKey: all 15 lines full; every key would push text off the last
//   line, so it is refused: the lines put back and a beep.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless_presenter.h"
#include "formkit/keyboard.h"
#include "formkit/memo_editor.h"
#include "formkit/startup_state.h"

namespace {

constexpr int Lines = 15, Width = 78;
// Keys typed before the lines are put back: line 15 keeps room for them.
constexpr int KeysPerFill = 32;

std::vector<uint8_t> Essay(const std::string& line, int lastLineLength) {
  std::vector<uint8_t> essay(size_t(Lines) * (Width + 1));
  for (int n = 0; n < Lines; ++n) {
    const int length = n == Lines - 1 ? lastLineLength : Width;
    essay[size_t(n) * (Width + 1)] = uint8_t(length);
    std::memcpy(&essay[size_t(n) * (Width + 1) + 1], line.data(), size_t(length));
  }
  return essay;
}

void Typing(benchmark::State& state, std::string line, std::string typing, int lastLineLength,
            bool refused) {
  console::HeadlessPresenter presenter;
  presenter.maxFrames = 0;  // the frame log off
  console::RunProgram(
      [&] {
        formkit::StartToolkit();
        const std::vector<uint8_t> start = Essay(line, lastLineLength);
        std::vector<uint8_t> essay = start;
        formkit::MemoField memo;
        memo.InitMemoField(2, 8, Width, Lines, "");
        auto fill = [&] {
          essay = start;
          memo.AttachLines(essay.data(), Lines, Width);
          memo.InsertMode = 1;
          memo.Select(0, 0, 0);
          memo.ProcessKey(formkit::KeyCtrlPgUp, 0, 0);  // line 1, column 1
        };
        fill();
        const int bells = presenter.bells;
        int64_t typed = 0;
        for (auto _ : state) {
          memo.ProcessKey(uint8_t(typing[size_t(typed) % typing.size()]), 0, 0);
          if (++typed % KeysPerFill == 0) {
            state.PauseTiming();
            fill();
            state.ResumeTiming();
          }
        }
        const bool beeped = presenter.bells > bells;
        if (beeped != refused)
          state.SkipWithError(refused ? "a key was taken" : "a key was refused");
      },
      presenter);
  state.SetLabel("CPU time is per keystroke");
}

std::string Repeated(const std::string& s) {
  std::string r;
  while (int(r.size()) < Width) r += s;
  return r.substr(0, Width);
}

// Room for KeysPerFill characters on the last line.
constexpr int RoomyLast = Width - KeysPerFill - 8;

BENCHMARK_CAPTURE(Typing, WrapThroughFullLines, std::string(Width, 'x'), "typing", RoomyLast, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Typing, WrapWords, Repeated("abcd "), "quick brown fox ", RoomyLast, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Typing, RefusedKey, std::string(Width, 'x'), "typing", Width, true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
