// Saving, loading and fading the first 64 colour registers.
#include <gtest/gtest.h>

#include <vector>

#include "console/console.h"
#include "console/display_timing.h"
#include "console/headless_presenter.h"
#include "enlist/palette_effects.h"
#include "tests/support/headless.h"

using namespace console;
using testing_support::RunHeadless;

namespace {

// Virtual times at which a whole palette load began (write index 0).
std::vector<uint64_t> LoadTimes(const HeadlessPresenter& p) {
  // Each write of 0 to port 0x3C8 counts as the start of one palette load.
  std::vector<uint64_t> times;
  for (const auto& w : p.portLog)
    if (w.port == 0x3C8 && w.value == 0) times.push_back(w.ns);
  return times;
}

TEST(Palette, SaveReadsTheDacAndLoadWritesIt) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        SetDacColor(3, 1, 2, 3);
        // SavePalette covers entries 0 to 63 only, so entry 64 keeps 9, 9, 9 through both loads.
        SetDacColor(64, 9, 9, 9);  // beyond the 64 entries
        SavePalette();
        EXPECT_EQ(SavedPalette[3], (DacColor{1, 2, 3}));
        EXPECT_EQ(SavedPalette[63], (DacColor{63, 63, 63}));
        // Entries the test never set keep the DAC's start-up values, such as {0, 0, 42} for entry
        // 1.
        EXPECT_EQ(SavedPalette[1], (DacColor{0, 0, 42}));
        for (const DacColor& c : WhitePalette) ASSERT_EQ(c, (DacColor{63, 63, 63}));
        LoadPalette(WhitePalette);
        for (int k = 0; k < 64; ++k) ASSERT_EQ(GetDacColor(k), (DacColor{63, 63, 63})) << k;
        EXPECT_EQ(GetDacColor(64), (DacColor{9, 9, 9}));
        LoadPalette(SavedPalette);
        EXPECT_EQ(GetDacColor(3), (DacColor{1, 2, 3}));
      },
      p);
}

// The number of loads is 63 minus the lowest component in the target, but at least one. An
// all-white target takes 1 load, a component at 0 takes 63, and a component at 60 takes 3.
TEST(Palette, FadeTakesOneFramePerStepAndStopsWhenEveryEntryArrived) {
  struct Case {
    const char* name;
    void (*prepare)();
    size_t frames;
  };
  const Case cases[] = {
      {"saved palette all white", [] {}, 1},
      {"one component at 0", [] { SavedPalette[5].green = 0; }, 63},
      {"one component at 60", [] { SavedPalette[40].blue = 60; }, 3},
      {"the text mode's own colours", [] { SavePalette(); }, 63},
  };
  for (const Case& c : cases) {
    HeadlessPresenter p;
    RunHeadless(
        [&] {
          SavePalette();
          // Every entry starts white so that prepare alone decides how far the fade must go. The
          // last case re-reads the DAC's own colours instead.
          SavedPalette.fill({63, 63, 63});
          c.prepare();
          Palette target = SavedPalette;
          p.portLog.clear();
          uint64_t start = p.NowNs();
          FadeFromWhite();
          auto loads = LoadTimes(p);
          ASSERT_EQ(loads.size(), c.frames) << c.name;
          // The first step waits for the first retrace, the rest one frame each.
          for (size_t i = 2; i < loads.size(); ++i)
            ASSERT_EQ(loads[i] - loads[i - 1], FrameNs) << c.name << " step " << i;
          EXPECT_LE(p.NowNs() - start, c.frames * FrameNs) << c.name;
          EXPECT_GT(p.NowNs() - start, (c.frames - 1) * FrameNs) << c.name;
          for (int k = 0; k < 64; ++k) ASSERT_EQ(GetDacColor(k), target[k]) << c.name << " " << k;
        },
        p);
  }
}

// Each component drops one unit per load until it reaches its target and then stays there. For
// target {0, 61, 62}, blue stops after the first load, green after the second, and red needs all
// 63.
TEST(Palette, FadeLowersEachComponentOneUnitAFrame) {
  HeadlessPresenter p;
  RunHeadless(
      [&] {
        SavePalette();
        SavedPalette.fill({63, 63, 63});
        SavedPalette[1] = {0, 61, 62};
        p.portLog.clear();
        FadeFromWhite();
      },
      p);
  // The DAC writes of entry 1 in order: index 1, then red, green, blue.
  std::vector<DacColor> seen;
  const auto& log = p.portLog;
  // Assumes the three colour writes follow the index write directly in the log, with no other port
  // write between them.
  for (size_t i = 0; i + 3 < log.size(); ++i)
    if (log[i].port == 0x3C8 && log[i].value == 1)
      seen.push_back({log[i + 1].value, log[i + 2].value, log[i + 3].value});
  ASSERT_EQ(seen.size(), 63u);
  EXPECT_EQ(seen[0], (DacColor{62, 62, 62}));
  EXPECT_EQ(seen[1], (DacColor{61, 61, 62}));  // blue stops at 62
  EXPECT_EQ(seen[2], (DacColor{60, 61, 62}));  // green at 61
  EXPECT_EQ(seen[62], (DacColor{0, 61, 62}));
}

}  // namespace
