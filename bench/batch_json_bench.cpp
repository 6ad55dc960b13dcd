// `prism --json` over a directory of 20,480 art files beside a plain C loop
// that opens each file, reads its last 128 bytes and closes it; and the
// program's peak memory at a tenth of the files and at all of them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Art, an end-of-file byte and a 128-byte record, every fourth file with
// two comment lines.
void MakeFiles(const std::string& dir, int count) {
  std::filesystem::create_directories(dir);
  for (int i = 0; i < count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s/ART%05d.ANS", dir.c_str(), i);
    std::string bytes(2000 + i % 1000, 'x');
    const uint32_t fileSize = uint32_t(bytes.size());
    bytes += '\x1A';
    const bool comments = i % 4 == 0;
    if (comments) bytes += "COMNT" + std::string(128, 'c');
    std::string record = "SAUCE00" + std::string(83, ' ');
    record += std::string(reinterpret_cast<const char*>(&fileSize), 4);
    record += std::string(34, '\0');  // 128 bytes in all
    record[104] = comments ? 2 : 0;
    if (record.size() != 128) std::abort();
    bytes += record;
    const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::perror(name);
    close(fd);
  }
}

double CLoopSeconds(const std::string& dir, int count) {
  const auto start = Clock::now();
  char tail[128], name[64];
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "%s/ART%05d.ANS", dir.c_str(), i);
    const int fd = open(name, O_RDONLY);
    if (fd < 0 || lseek(fd, -128, SEEK_END) < 0 || read(fd, tail, sizeof tail) != 128) std::perror(name);
    close(fd);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The program's wall time and peak resident memory in KiB.
std::pair<double, long> PrismSeconds(const std::string& prism, const std::string& dir) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> arguments = {prism, "--json", dir};
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t child;
  posix_spawn(&child, prism.c_str(), &actions, nullptr, argv.data(), environ);
  int status;
  struct rusage usage;
  wait4(child, &status, 0, &usage);
  posix_spawn_file_actions_destroy(&actions);
  return {std::chrono::duration<double>(Clock::now() - start).count(), usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string prism = argc > 1 ? argv[1] : PRISM_PATH;
  const std::string root = std::filesystem::temp_directory_path() / ("batch_json_bench_" + std::to_string(getpid()));
  constexpr int Files = 20480, Runs = 7;
  MakeFiles(root + "/small", Files / 10);
  MakeFiles(root + "/all", Files);

  // Warm the cache, then take the best of several runs of each, interleaved.
  CLoopSeconds(root + "/all", Files);
  PrismSeconds(prism, root + "/all");
  double loop = 1e9, json = 1e9;
  for (int run = 0; run < Runs; ++run) {
    loop = std::min(loop, CLoopSeconds(root + "/all", Files));
    json = std::min(json, PrismSeconds(prism, root + "/all").first);
  }
  const long smallKiB = PrismSeconds(prism, root + "/small").second;
  const long allKiB = PrismSeconds(prism, root + "/all").second;
  std::filesystem::remove_all(root);

  std::printf("%d files, best of %d runs\n", Files, Runs);
  std::printf("  C loop (open, last 128 bytes, close)  %8.2f ms  %6.2f us/file\n", loop * 1e3, loop * 1e6 / Files);
  std::printf("  prism --json                          %8.2f ms  %6.2f us/file\n", json * 1e3, json * 1e6 / Files);
  std::printf("  ratio                                 %8.2f  (target: at most 1.5)\n", json / loop);
  std::printf("  peak memory: %ld KiB for %d files, %ld KiB for %d\n", smallKiB, Files / 10, allKiB, Files);
  return 0;
}
