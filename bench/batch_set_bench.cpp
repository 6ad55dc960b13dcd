// `prism --set group=X` over 4,096 art files, half of them without a record
// (which get the first record autodetection gives them), beside a plain C
// loop that opens each file, reads its last 128 bytes, writes a record
// (over the old one, or after the art with its end-of-file byte) and
// closes it. The files are made afresh before every run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Files = 4096, Runs = 9;

std::string NameOf(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "ART%04d.ANS", i);
  return name;
}

// Art, and for every other file an end-of-file byte and a record.
void MakeFiles(const std::string& dir) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (int i = 0; i < Files; ++i) {
    std::string bytes(2000 + i % 1000, 'x');
    if (i % 2 == 0) {
      const uint32_t fileSize = uint32_t(bytes.size());
      std::string record = "SAUCE00" + std::string(83, ' ');
      record += std::string(reinterpret_cast<const char*>(&fileSize), 4);
      record += std::string(34, '\0');
      bytes += '\x1A' + record;
    }
    const int fd = open((dir + "/" + NameOf(i)).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::perror("write");
    close(fd);
  }
}

double CLoopSeconds(const std::string& dir) {
  const auto start = Clock::now();
  char tail[128];
  for (int i = 0; i < Files; ++i) {
    const std::string name = dir + "/" + NameOf(i);
    const int fd = open(name.c_str(), O_RDWR);
    const off_t length = lseek(fd, 0, SEEK_END);
    if (fd < 0 || pread(fd, tail, sizeof tail, length - 128) != 128) std::perror(name.c_str());
    const bool hasRecord = std::memcmp(tail, "SAUCE", 5) == 0;
    char record[129] = "\x1ASAUCE00";
    if (hasRecord) std::memcpy(record + 1, tail, 128);
    std::memset(record + 1 + 62, ' ', 20);
    record[1 + 62] = 'X';
    const bool written = hasRecord ? pwrite(fd, record + 1, 128, length - 128) == 128
                                   : pwrite(fd, record, 129, length) == 129;
    if (!written) std::perror(name.c_str());
    close(fd);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double PrismSeconds(const std::string& prism, const std::string& dir) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<std::string> arguments = {prism, "--set", "group=X"};
  for (int i = 0; i < Files; ++i) arguments.push_back(NameOf(i));
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t child;
  int status = 0;
  if (posix_spawn(&child, prism.c_str(), &actions, nullptr, argv.data(), environ) == 0) waitpid(child, &status, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "prism --set failed\n");
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string prism = argc > 1 ? argv[1] : PRISM_PATH;
  const std::string dir =
      std::filesystem::temp_directory_path() / ("batch_set_bench_" + std::to_string(getpid()));

  // A run of each to warm the caches, then the best of several, interleaved.
  MakeFiles(dir);
  CLoopSeconds(dir);
  MakeFiles(dir);
  PrismSeconds(prism, dir);
  double loop = 1e9, set = 1e9;
  for (int run = 0; run < Runs; ++run) {
    MakeFiles(dir);
    loop = std::min(loop, CLoopSeconds(dir));
    MakeFiles(dir);
    set = std::min(set, PrismSeconds(prism, dir));
  }
  std::filesystem::remove_all(dir);

  std::printf("%d files, half without a record, best of %d runs\n", Files, Runs);
  std::printf("  C loop (open, last 128 bytes, write the record, close)  %8.2f ms  %6.2f us/file\n", loop * 1e3,
              loop * 1e6 / Files);
  std::printf("  prism --set group=X                                    %8.2f ms  %6.2f us/file\n", set * 1e3,
              set * 1e6 / Files);
  std::printf("  ratio                                                  %8.2f  (at most 2, goal 1.2)\n", set / loop);
  return 0;
}
