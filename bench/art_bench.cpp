// The art viewer's speed and output, on a 500 KB ANSI file made here:
// reading it into a canvas, scrolling it in the viewer (time per step and
// the terminal bytes each step sends, beside the rows that changed), and
// `prism --png` of it beside Debian's `ansilove` on the same file.
//
//   art_bench
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "console/headless_presenter.h"
#include "console/terminal/terminal_writer.h"
#include "prism/screen/art_viewer.h"
#include "prism/screen/editor_screen.h"

using namespace console;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

extern char** environ;

namespace {

// Rows of 80 cells in runs of 3-9 cells, each run in colours of its own, as
// drawn art is.
std::string MakeAnsi(size_t size) {
  std::string art;
  std::mt19937 random(1996);
  auto next = [&](uint32_t range) { return uint32_t(random() % range); };
  const char shades[] = {'\xB0', '\xB1', '\xB2', '\xDB', '\xDC', '\xDF', ' ', 'o'};
  while (art.size() < size) {
    for (int column = 0; column < 80;) {
      const int run = std::min(80 - column, int(3 + next(7)));
      art += "\x1B[0;" + std::string(next(2) ? "1;" : "") + "3" + std::to_string(next(8)) + ";4" +
             std::to_string(next(8)) + "m";
      for (int i = 0; i < run; ++i) art += shades[next(8)];
      column += run;
    }
    // A full row wraps by itself: a line end after it would add a blank row.
    art += "\x1B[0m";
  }
  return art;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Wall time of a program run to its end; -1 when it could not run or failed.
double TimeRun(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return Seconds(Clock::now() - start);
}

// The viewer on the headless console: each frame it waits with goes
// through the terminal writer, as the terminal presenter sends it.
struct ScrollOutput : HeadlessPresenter {
  TerminalWriter writer{ColorMode::TrueColor};
  TextFrame last{};
  bool first = true;
  size_t scripted = 0;  // inputs not yet delivered at the last frame
  struct Step {
    int rowsChanged;
    size_t bytes;
  };
  std::vector<Step> steps;

  void Wait(uint64_t untilNs, bool untilInput) override {
    // A frame for each key taken: waits that took none show nothing new.
    if (untilInput && (first || script.size() < scripted)) {
      scripted = script.size();
      const TextFrame frame = TextFrameOf(TheMachine);
      int changed = 0;
      for (int row = 0; row < ScreenRows; ++row) changed += frame.cells[size_t(row)] != last.cells[size_t(row)];
      const std::string out = writer.Update(frame, TheMachine.font);
      if (!first) steps.push_back({changed, out.size()});
      first = false;
      last = frame;
    }
    HeadlessPresenter::Wait(untilNs, untilInput);
  }
};

// Runs the viewer on `canvas` with `keys` then Esc; returns its output.
ScrollOutput Scroll(const art::Canvas& canvas, const std::vector<PcKey>& keys) {
  ScrollOutput output;
  // A millisecond apart, so that the viewer waits for each and shows its
  // frame.
  uint64_t at = 0;
  for (PcKey key : keys) {
    output.script.push_back(Key(key));
    output.script.back().atNs = at += 1'000'000;
  }
  output.script.push_back(Key(PcKey::Esc));
  output.script.back().atNs = at + 1'000'000;
  RunProgram(
      [&] {
        SetTextMode();
        SetUpScreenWriter();
        HideCursor();
        SetUpArtDisplay(canvas);
        RunArtViewer(canvas, "BENCH.ANS");
      },
      output);
  return output;
}

// Bytes the writer sends to draw the whole screen afresh.
size_t FullRepaint(const art::Canvas& canvas) {
  size_t bytes = 0;
  HeadlessPresenter p;
  p.script.push_back(Key(PcKey::Esc));
  TerminalWriter writer{ColorMode::TrueColor};
  RunProgram(
      [&] {
        SetTextMode();
        SetUpScreenWriter();
        HideCursor();
        SetUpArtDisplay(canvas);
        p.onStarved = nullptr;
        // The first screen as the viewer draws it, without waiting for a key.
        PutString(std::string(80, ' '), ArtStatusRow + 1, 1, 0x07);
        for (int row = 0; row < ArtRows; ++row)
          for (int column = 0; column < 80; ++column) {
            uint8_t* cell = CellAddress(row + 1, column + 1);
            cell[0] = canvas.Character(column, row);
            cell[1] = canvas.Attribute(column, row);
          }
        bytes = writer.Update(TextFrameOf(TheMachine), TheMachine.font).size();
      },
      p);
  return bytes;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("art_bench." + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "BENCH.ANS").string();
  const std::string art = MakeAnsi(500 * 1024);
  std::ofstream(file, std::ios::binary) << art;

  // Reading: the file into a canvas, best of 10.
  art::Canvas canvas;
  double best = 1e9;
  for (int i = 0; i < 10; ++i) {
    const auto start = Clock::now();
    if (!LoadArtFile(file, canvas).empty()) return 1;
    best = std::min(best, Seconds(Clock::now() - start));
  }
  std::printf("500 KB ANSI file (%zu bytes), %dx%d cells\n", art.size(), canvas.width, canvas.height);
  std::printf("  read into a canvas              %8.2f ms (best of 10, %.0f MB/s)\n", best * 1e3,
              art.size() / best / 1e6);

  // Drawing and scrolling: every page with PgDn, then single rows.
  const int pages = (canvas.height + ArtRows - 1) / ArtRows;
  std::vector<PcKey> keys(size_t(pages), PcKey::PgDn);
  keys.insert(keys.end(), {PcKey::Home, PcKey::Down, PcKey::Down, PcKey::Up, PcKey::Up, PcKey::Up});
  const auto start = Clock::now();
  const ScrollOutput out = Scroll(canvas, keys);
  const double took = Seconds(Clock::now() - start);
  std::printf("  viewer through all %d pages     %8.2f ms (%.1f us a step, drawing and terminal bytes)\n",
              pages, took * 1e3, took * 1e6 / double(keys.size() + 1));
  const size_t repaint = FullRepaint(canvas);
  std::printf("  whole screen drawn afresh       %8zu bytes\n", repaint);
  auto show = [&](const char* what, size_t index) {
    if (index >= out.steps.size()) return;
    std::printf("  %-31s %8zu bytes, %2d of 25 rows changed\n", what, out.steps[index].bytes,
                out.steps[index].rowsChanged);
  };
  show("PgDn", 0);
  show("Home", size_t(pages));
  show("Down", size_t(pages) + 1);
  show("Up", size_t(pages) + 3);
  show("Up at the top (nothing moves)", size_t(pages) + 5);

  // The PNG of the whole file: prism beside ansilove.
  const double prism = TimeRun({PRISM_PATH, "--png", (dir / "prism.png").string(), file});
  const double ansilove = TimeRun({"ansilove", "-q", "-o", (dir / "ansilove.png").string(), file});
  auto size = [&](const char* name) {
    std::error_code error;
    const auto bytes = fs::file_size(dir / name, error);
    return error ? 0.0 : double(bytes) / 1024.0;
  };
  std::printf("  prism --png                     %8.2f ms (%.0f KiB PNG)\n", prism * 1e3, size("prism.png"));
  if (ansilove < 0)
    std::printf("  ansilove                        not installed or failed (make test installs it)\n");
  else
    std::printf("  ansilove                        %8.2f ms (%.0f KiB PNG)\n", ansilove * 1e3,
                size("ansilove.png"));
  fs::remove_all(dir);
  return 0;
}
