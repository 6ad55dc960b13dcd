// Time per file of ReadSauce over a directory of 1024 files (half with a
// record, every eighth record with comment lines), beside a plain loop
// making the system calls any record reader needs: open, seek, read 128
// bytes, close.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "prism/screen/sauce_record.h"

namespace {

// With the parity rules below, 512 files carry a record and 64 of those also have comment lines.
constexpr int FileCount = 1024;

// Builds every file in a fresh temporary directory and removes the whole directory when destroyed.
struct Directory {
  std::string path;
  std::vector<std::string> files;

  Directory() {
    char name[] = "/tmp/sauce_bench.XXXXXX";
    path = mkdtemp(name);
    for (int i = 0; i < FileCount; ++i) {
      // The art is 2000 + (i % 7) * 300 bytes, from 2000 to 3800, so every file is longer than the
      // 128-byte record.
      std::string art(2000 + i % 7 * 300, '\xDB');
      std::string bytes = art;
      if (i % 2 == 0) {
        // SauceRecord is shared state, so it is reset before each file to keep fields from the
        // previous file out.
        ClearSauce();
        SauceRecord.FileSize = uint32_t(art.size());
        std::memcpy(SauceRecord.Title, "Bench", 5);
        if (i % 16 == 0) std::memcpy(CommentBlock.Lines[2], "third line", 10);
        SauceRecord.Comments = i % 16 == 0 ? 3 : 0;
        // Order in the file: the 0x1A byte, then the comment block (its 5 leading bytes and three
        // lines), then the record last.
        bytes += '\x1A';
        if (SauceRecord.Comments)
          bytes.append(reinterpret_cast<const char*>(&CommentBlock), 5 + 3 * sauce::CommentLineLength);
        bytes.append(reinterpret_cast<const char*>(&SauceRecord), sizeof SauceRecord);
      }
      files.push_back(path + "/F" + std::to_string(i) + ".ANS");
      std::ofstream(files.back(), std::ios::binary) << bytes;
    }
  }
  ~Directory() { std::filesystem::remove_all(path); }
};

// The static builds the files once, on first use, for both benchmarks, and removes them at program
// exit.
const Directory& Files() {
  static const Directory directory;
  return directory;
}

void BM_ReadSauce(benchmark::State& state) {
  const auto& files = Files().files;
  size_t i = 0, found = 0;
  for (auto _ : state) {
    // Files are visited round-robin, so each iteration reads a different file until all 1024 have
    // been read.
    found += ReadSauce(files[i]);
    i = (i + 1) % files.size();
  }
  benchmark::DoNotOptimize(found);
  state.SetLabel("per file");
}
BENCHMARK(BM_ReadSauce);

void BM_PlainLoop(benchmark::State& state) {
  const auto& files = Files().files;
  size_t i = 0, found = 0;
  char record[128];
  for (auto _ : state) {
    int fd = open(files[i].c_str(), O_RDONLY);
    if (fd >= 0) {
      // Counts a record only when the last 128 bytes begin with "SAUCE". DoNotOptimize keeps the
      // count, so the reads are not discarded.
      if (lseek(fd, -128, SEEK_END) >= 0 && read(fd, record, 128) == 128)
        found += std::memcmp(record, "SAUCE", 5) == 0;
      close(fd);
    }
    i = (i + 1) % files.size();
  }
  benchmark::DoNotOptimize(found);
  state.SetLabel("per file");
}
BENCHMARK(BM_PlainLoop);

}  // namespace
