// Listing a directory of long names that share a prefix (each one shortened
// to "A pict~n.ans") beside one of short 8.3 names, as BrowseFiles does on
// Enter over "."; prints both times and their ratio, which stays near 1
// while shortening costs one step a name.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "console/headless_presenter.h"
#include "console/keyboard.h"
#include "prism/screen/editor_screen.h"
#include "prism/screen/file_list.h"
#include "prism/core/ini_config.h"

namespace {

// With "." and "..", FileListCapacity entries.
constexpr int Files = FileListCapacity - 2;
constexpr int Rounds = 30;

struct Directory {
  std::string path;
  explicit Directory(const std::function<std::string(int)>& name) {
    char pattern[] = "/tmp/long_names_bench.XXXXXX";
    path = mkdtemp(pattern);
    for (int i = 0; i < Files; ++i) std::ofstream(path + "/" + name(i)) << "art";
  }
  ~Directory() { std::filesystem::remove_all(path); }
};

// The fastest of Rounds listings of `directory`, in microseconds.
double ListingMicroseconds(const Directory& directory) {
  char cwd[PATH_MAX];
  const std::string previous = getcwd(cwd, sizeof cwd);
  if (chdir(directory.path.c_str()) != 0) return 0;
  double best = 1e300;
  console::HeadlessPresenter presenter;
  presenter.maxFrames = 4;
  console::RunProgram(
      [&] {
        SetUpScreenWriter();
        ReserveFileList();
        FileSortOrder = 0;
        for (int round = 0; round < Rounds; ++round) {
          console::DeliverKey(console::BiosKey(console::PcKey::Esc));
          const auto start = std::chrono::steady_clock::now();
          BrowseFiles(true);
          const std::chrono::duration<double, std::micro> took =
              std::chrono::steady_clock::now() - start;
          best = std::min(best, took.count());
        }
        ReleaseFileList();
      },
      presenter);
  if (chdir(previous.c_str()) != 0) return 0;
  return best;
}

}  // namespace

int main() {
  const Directory shortNames([](int i) { return "F" + std::to_string(i) + ".ANS"; });
  const Directory longNames(
      [](int i) { return "A picture of the sea, number " + std::to_string(1000 + i) + ".ans"; });
  const double shortTime = ListingMicroseconds(shortNames);
  const double longTime = ListingMicroseconds(longNames);
  std::printf("listing %d entries, fastest of %d: short 8.3 names %.0f us, long names sharing a "
              "prefix %.0f us, ratio %.2f\n",
              FileListCapacity, Rounds, shortTime, longTime, longTime / shortTime);
  return 0;
}
