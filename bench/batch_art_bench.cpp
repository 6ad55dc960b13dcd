// `prism --json --art` over 2,048 ANSI files of 4-400 KB (sizes spread
// evenly on a log scale, as a pack's are: many small files, a few large
// ones; half with a record) beside coreutils' sha256sum over the same
// files: reading the art, measuring it and hashing it, against hashing
// alone.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// ANSI art as editors save it: rows of 80 cells, colour changes every few
// cells, block characters and text, CR LF at each row's end.
std::string Art(size_t length, std::mt19937& random) {
  static const char* const Glyphs[] = {"\xDB", "\xB1", "\xB2", "\xB0", "\xDC", "\xDF", "a", "r", "t", " "};
  std::string art;
  art.reserve(length + 128);
  while (art.size() < length) {
    for (int column = 0; column < 80; ++column) {
      if (random() % 4 == 0)
        art += "\x1B[" + std::to_string(random() % 2) + ";3" + std::to_string(random() % 8) + ";4" +
               std::to_string(random() % 8) + "m";
      art += Glyphs[random() % std::size(Glyphs)];
    }
    art += "\r\n";
  }
  art.resize(length);
  return art;
}

std::vector<std::string> MakeFiles(const std::string& dir, int count, uint64_t& total) {
  std::filesystem::create_directories(dir);
  std::mt19937 random(2048);
  std::vector<std::string> paths;
  total = 0;
  for (int i = 0; i < count; ++i) {
    const double at = double(i) / (count - 1);
    const size_t length = size_t(4096 * std::pow(100.0, at));  // 4 KB to 400 KB
    std::string bytes = Art(length, random);
    if (i % 2 == 0) {
      const uint32_t fileSize = uint32_t(bytes.size());
      bytes += '\x1A';
      std::string record = "SAUCE00" + std::string(83, ' ');
      record += std::string(reinterpret_cast<const char*>(&fileSize), 4);
      record += std::string(34, '\0');
      record[94] = 1;  // ANSI
      record[95] = 1;
      bytes += record;
    }
    char name[64];
    std::snprintf(name, sizeof name, "/ART%04d.ANS", i);
    paths.push_back(dir + name);
    const int fd = open(paths.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::perror(name);
    close(fd);
    total += bytes.size();
  }
  return paths;
}

// The wall time of a program run with standard output thrown away.
double Seconds(std::vector<std::string> arguments) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t child;
  if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    return 0;
  }
  int status = 0;
  waitpid(child, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "%s failed\n", argv[0]);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string prism = argc > 1 ? argv[1] : PRISM_PATH;
  const std::string root = std::filesystem::temp_directory_path() / ("batch_art_bench_" + std::to_string(getpid()));
  constexpr int Files = 2048, Runs = 5;
  uint64_t total = 0;
  const std::vector<std::string> paths = MakeFiles(root, Files, total);
  std::vector<std::string> sum = {"sha256sum"};
  sum.insert(sum.end(), paths.begin(), paths.end());
  const std::vector<std::string> json = {prism, "--json", "--art", root};

  // Warm the cache, then the best of several runs of each, interleaved.
  Seconds(sum);
  Seconds(json);
  double hashing = 1e9, measuring = 1e9;
  for (int run = 0; run < Runs; ++run) {
    hashing = std::min(hashing, Seconds(sum));
    measuring = std::min(measuring, Seconds(json));
  }
  std::filesystem::remove_all(root);

  const double mb = double(total) / 1e6;
  std::printf("%d ANSI files, 4-400 KB, %.1f MB in all, best of %d runs\n", Files, mb, Runs);
  std::printf("  sha256sum             %8.2f ms  %7.1f MB/s\n", hashing * 1e3, mb / hashing);
  std::printf("  prism --json --art    %8.2f ms  %7.1f MB/s\n", measuring * 1e3, mb / measuring);
  std::printf("  ratio                 %8.2f  (target: at most 1.5)\n", measuring / hashing);
  return 0;
}
