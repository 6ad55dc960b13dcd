// The headless presenter's virtual clock: ten seconds of 70 Hz retrace waits
// (what a program's effects cost in a test) in real time.
#include <benchmark/benchmark.h>

#include "console/console.h"
#include "console/headless_presenter.h"

namespace {

void TenSecondsOfRetraceWaits(benchmark::State& state) {
  for (auto _ : state) {
    console::HeadlessPresenter presenter;
    console::RunProgram(
        [] {
          for (int frame = 0; frame < 700; ++frame) {
            WaitInputStatus(StatusRetrace, 0);
            WaitInputStatus(StatusRetrace, StatusRetrace);
            WriteCrtc(0x08, uint8_t(frame & 15));
          }
        },
        presenter);
    benchmark::DoNotOptimize(presenter.portLog.size());
    state.counters["virtual_s"] = double(presenter.NowNs()) / 1e9;
  }
}
BENCHMARK(TenSecondsOfRetraceWaits)->Unit(benchmark::kMillisecond);

}  // namespace
