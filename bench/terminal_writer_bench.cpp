// Bytes and CPU time per frame of the terminal writer, for the kinds of
// change the programs make.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

#include "console/default_font.h"
#include "console/terminal/terminal_writer.h"

using namespace console;

namespace {

// Copies 16 bytes for each of the 256 glyphs. The same FontRam is passed to every Update.
FontRam StandardFont() {
  FontRam font;
  for (int c = 0; c < 256; ++c) std::memcpy(font.glyphs[c].data(), DefaultFont[c], 16);
  font.generation = 1;
  return font;
}

// Each component is 0-63, as DacColor requires.
const std::array<DacColor, 16> StandardColors = {{{0, 0, 0},    {0, 0, 42},   {0, 42, 0},
                                                  {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                                                  {42, 21, 0},  {42, 42, 42}, {21, 21, 21},
                                                  {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                                  {63, 21, 21}, {63, 21, 63}, {63, 63, 21},
                                                  {63, 63, 63}}};

// Rows of words on a blue window with a few colour changes a row (a
// highlighted word, a coloured keyword), a menu bar and a status line.
TextFrame TextScreen(unsigned seed) {
  // Exactly 18 words, matching the pick(18) below.
  static const char* const words[] = {"the",  "quick", "brown", "fox",    "jumps", "over",
                                      "lazy", "dog",   "SAUCE", "record", "field", "value",
                                      "file", "name",  "edit",  "window", "menu",  "help"};
  std::mt19937 rng(seed);
  // Uniform in 0..n-1 from a generator seeded with `seed`, so TextScreen(1) called twice gives
  // identical frames.
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  TextFrame f;
  f.cursorVisible = true;
  f.cursorRow = 12, f.cursorColumn = 30;
  f.cursorTop = 13, f.cursorBottom = 14;
  f.blinkEnabled = true;
  f.colors = StandardColors;
  for (int row = 0; row < ScreenRows; ++row) {
    // Row 0 and the last row are the bars (0x70). One word in six is highlighted, otherwise one in
    // twelve gets 0x3F, otherwise the row's base.
    bool bar = row == 0 || row == ScreenRows - 1;
    uint8_t base = bar ? 0x70 : 0x1F;
    int column = 0;
    while (column < ScreenColumns) {
      std::string word = words[pick(18)];
      uint8_t attribute = pick(6) == 0 ? (bar ? 0x74 : 0x1E) : pick(12) == 0 ? 0x3F : base;
      // Each word and its trailing space are cut at the right edge.
      for (char c : word + " ")
        if (column < ScreenColumns) f.cells[row][column++] = {uint8_t(c), attribute};
    }
  }
  return f;
}

enum class Change { None, OneCell, OneRow, FullText, FullPalette };

// Frame 1 differs from frame 0 by one kind of change. The untimed first Update shows frame 0; the
// loop then alternates between frames 1 and 0, so every timed update undoes or redoes that change.
void WriterUpdate(benchmark::State& state, ColorMode mode, Change change) {
  FontRam font = StandardFont();
  TerminalWriter writer(mode);
  TextFrame frames[2] = {TextScreen(1), TextScreen(1)};
  switch (change) {
    case Change::None: break;
    // XOR 1 flips the low bit of one character code, which changes a single cell.
    case Change::OneCell: frames[1].cells[12][40].character ^= 1; break;
    case Change::OneRow: frames[1].cells[8] = TextScreen(2).cells[8]; break;
    case Change::FullText: frames[1] = TextScreen(2); break;
    case Change::FullPalette:
      // Adds 8 to every component modulo 64, e.g. 63 becomes 7 and 42 becomes 50, while the text
      // stays identical.
      for (DacColor& c : frames[1].colors)
        c = {uint8_t((c.red + 8) % 64), uint8_t((c.green + 8) % 64), uint8_t((c.blue + 8) % 64)};
      break;
  }
  writer.Update(frames[0], font);
  size_t bytes = 0;
  int next = 1;
  for (auto _ : state) {
    std::string out = writer.Update(frames[next], font);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
    next ^= 1;
  }
  // kAvgIterations divides the total bytes by the iteration count, giving bytes per frame.
  state.counters["bytes/frame"] = benchmark::Counter(double(bytes), benchmark::Counter::kAvgIterations);
}

}  // namespace

// Each kind of change is measured in both colour modes.
BENCHMARK_CAPTURE(WriterUpdate, TrueColor_Unchanged, ColorMode::TrueColor, Change::None);
BENCHMARK_CAPTURE(WriterUpdate, TrueColor_OneCell, ColorMode::TrueColor, Change::OneCell);
BENCHMARK_CAPTURE(WriterUpdate, TrueColor_OneRow, ColorMode::TrueColor, Change::OneRow);
BENCHMARK_CAPTURE(WriterUpdate, TrueColor_FullText, ColorMode::TrueColor, Change::FullText);
BENCHMARK_CAPTURE(WriterUpdate, TrueColor_FullPalette, ColorMode::TrueColor, Change::FullPalette);
BENCHMARK_CAPTURE(WriterUpdate, Ansi16_Unchanged, ColorMode::Ansi16, Change::None);
BENCHMARK_CAPTURE(WriterUpdate, Ansi16_OneCell, ColorMode::Ansi16, Change::OneCell);
BENCHMARK_CAPTURE(WriterUpdate, Ansi16_OneRow, ColorMode::Ansi16, Change::OneRow);
BENCHMARK_CAPTURE(WriterUpdate, Ansi16_FullText, ColorMode::Ansi16, Change::FullText);
BENCHMARK_CAPTURE(WriterUpdate, Ansi16_FullPalette, ColorMode::Ansi16, Change::FullPalette);
