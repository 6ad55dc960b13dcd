// Typing into the first line of a full essay memo (15 lines of 78), in
// insert mode. With the paragraph one long word, every keystroke makes the
// first line one character too long and the wrap pushes a character down
// through all 15 lines and redraws the rows: the worst case. With words, a
// keystroke re-wraps whenever the first line overflows.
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

void TypingIntoTheFirstLineOfAFullMemo(benchmark::State& state, std::string line,
                                       std::string typing) {
  console::HeadlessPresenter presenter;
  console::RunProgram(
      [&] {
        formkit::StartToolkit();
        std::vector<uint8_t> essay(size_t(Lines) * (Width + 1));
        for (int n = 0; n < Lines; ++n) {
          essay[size_t(n) * (Width + 1)] = Width;
          std::memcpy(&essay[size_t(n) * (Width + 1) + 1], line.data(), Width);
        }
        formkit::MemoField memo;
        memo.InitMemoField(2, 8, Width, Lines, "");
        memo.AttachLines(essay.data(), Lines, Width);
        memo.InsertMode = 1;
        memo.Select(0, 0, 0);
        int64_t typed = 0;
        for (auto _ : state) {
          memo.ProcessKey(uint8_t(typing[size_t(typed) % typing.size()]), 0, 0);
          // Back to the start of line 1 before the cursor wraps to line 2.
          if (++typed % 64 == 0) {
            state.PauseTiming();
            memo.ProcessKey(formkit::KeyCtrlPgUp, 0, 0);
            state.ResumeTiming();
          }
        }
        if (memo.GetLine(Lines).size() < Width - 8) state.SkipWithError("the memo did not stay full");
      },
      presenter);
  state.SetLabel("CPU time is per keystroke");
}

std::string Repeated(const std::string& s) {
  std::string r;
  while (int(r.size()) < Width) r += s;
  return r.substr(0, Width);
}

BENCHMARK_CAPTURE(TypingIntoTheFirstLineOfAFullMemo, EveryKeyRewrapsAllLines,
                  std::string(Width, 'x'), "typing")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TypingIntoTheFirstLineOfAFullMemo, Words, Repeated("abcd "),
                  "quick brown fox ")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
