// Reading a directory of 1024 entries into the file list (readdir, the
// shown names, the growing list and scroll bar, the sort) as BrowseFiles
// does on Enter over "." until the user presses Esc; and the sort alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/headless_presenter.h"
#include "console/keyboard.h"
#include "prism/screen/editor_screen.h"
#include "prism/screen/file_list.h"
#include "prism/core/ini_config.h"

namespace {

// 100 directories, 700 files with 8.3 names and 222 with long ones: with
// "." and "..", 1024 entries.
struct Directory {
  std::string path;
  Directory() {
    char name[] = "/tmp/file_list_bench.XXXXXX";
    path = mkdtemp(name);
    for (int i = 0; i < 100; ++i) mkdir((path + "/DIR" + std::to_string(i)).c_str(), 0755);
    for (int i = 0; i < 700; ++i)
      std::ofstream(path + "/F" + std::to_string((i * 7919) % 100000) + ".ANS") << "art";
    for (int i = 0; i < 222; ++i)
      std::ofstream(path + "/A picture of the sea, number " + std::to_string(i) + ".ans") << "art";
  }
  ~Directory() { std::filesystem::remove_all(path); }
};

const Directory& Entries() {
  static const Directory directory;
  return directory;
}

// Runs `body` on the headless console in the bench directory.
void InDirectory(const std::function<void()>& body) {
  char cwd[PATH_MAX];
  const std::string previous = getcwd(cwd, sizeof cwd);
  if (chdir(Entries().path.c_str()) != 0) return;
  console::HeadlessPresenter presenter;
  presenter.maxFrames = 4;
  console::RunProgram(
      [&] {
        SetUpScreenWriter();
        ReserveFileList();
        body();
        ReleaseFileList();
      },
      presenter);
  if (chdir(previous.c_str()) != 0) return;
}

void BM_ScanAndSort(benchmark::State& state) {
  InDirectory([&] {
    FileSortOrder = uint8_t(state.range(0));
    for (auto _ : state) {
      console::DeliverKey(console::BiosKey(console::PcKey::Esc));
      benchmark::DoNotOptimize(BrowseFiles(true));
    }
    state.counters["entries"] = EntryCount;
    FileSortOrder = 0;
  });
}
// Directory order, NE, DNE, END.
BENCHMARK(BM_ScanAndSort)->Arg(0)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);

void BM_SortFileList(benchmark::State& state) {
  InDirectory([&] {
    FileSortOrder = 0;
    console::DeliverKey(console::BiosKey(console::PcKey::Esc));
    BrowseFiles(true);
    const std::vector<FileListEntry> unsorted = FileListTable;
    FileSortOrder = 3;
    for (auto _ : state) {
      state.PauseTiming();
      FileListTable = unsorted;
      state.ResumeTiming();
      SortFileList();
    }
    FileSortOrder = 0;
  });
}
BENCHMARK(BM_SortFileList)->Unit(benchmark::kMicrosecond);

}  // namespace
