// The walk every command-line mode takes over the paths it is given.
#include "prism/cli/file_walk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

struct Seen {
  std::vector<std::string> files, failures;
};

Seen Walk(const std::vector<std::string>& paths, bool recursive) {
  Seen seen;
  FileWalk walk;
  walk.recursive = recursive;
  walk.file = [&](int fd, const std::string& path, const struct stat& status) {
    struct stat again;
    EXPECT_EQ(fstat(fd, &again), 0);
    EXPECT_EQ(again.st_ino, status.st_ino);
    seen.files.push_back(path);
    return true;
  };
  walk.failure = [&](const std::string& path, const std::string& reason) {
    seen.failures.push_back(path + ": " + reason);
  };
  WalkFiles(paths, walk);
  return seen;
}

TEST(FileWalk, NameOrderAndOnlyRegularFilesInsideDirectories) {
  TempDir dir("file_walk");
  const std::string d = dir.path;
  mkdir((d + "/b").c_str(), 0755);
  mkdir((d + "/b/inner").c_str(), 0755);
  WriteFile(d + "/c.ans", "c");
  WriteFile(d + "/a.ans", "a");
  WriteFile(d + "/b/inner/z.ans", "z");
  WriteFile(d + "/b/y.ans", "y");
  symlink("a.ans", (d + "/link.ans").c_str());
  symlink("..", (d + "/b/loop").c_str());  // a link back up is never followed
  mkfifo((d + "/pipe").c_str(), 0644);

  Seen flat = Walk({d}, false);
  EXPECT_EQ(flat.files, (std::vector<std::string>{d + "/a.ans", d + "/c.ans"}));
  Seen deep = Walk({d + "/"}, true);
  EXPECT_EQ(deep.files, (std::vector<std::string>{d + "/a.ans", d + "/b/inner/z.ans", d + "/b/y.ans",
                                                  d + "/c.ans"}));
  EXPECT_TRUE(deep.failures.empty());

  // Named paths are followed wherever they lead; what is no file is said.
  Seen named = Walk({d + "/link.ans", d + "/pipe", d + "/none"}, false);
  EXPECT_EQ(named.files, (std::vector<std::string>{d + "/link.ans"}));
  EXPECT_EQ(named.failures, (std::vector<std::string>{d + "/pipe: not a regular file",
                                                      d + "/none: No such file or directory"}));
}

// Deeper than the process may hold directories open: one is open at a time.
TEST(FileWalk, DepthCostsNoDescriptors) {
  TempDir dir("file_walk");
  constexpr int Depth = 100;
  int fd = open(dir.path.c_str(), O_RDONLY | O_DIRECTORY);
  std::string path = dir.path;
  std::vector<std::string> expected;
  for (int level = 0; level < Depth; ++level) {
    const int file = openat(fd, "art.ans", O_WRONLY | O_CREAT, 0644);
    close(file);
    expected.push_back(path + "/art.ans");
    mkdirat(fd, "d", 0755);
    const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY);
    close(fd);
    fd = next;
    path += "/d";
  }
  close(fd);
  // "art.ans" sorts before "d": each level's file comes before the next level.
  rlimit limit;
  getrlimit(RLIMIT_NOFILE, &limit);
  const rlimit low{32, limit.rlim_max};
  setrlimit(RLIMIT_NOFILE, &low);
  const Seen seen = Walk({dir.path}, true);
  setrlimit(RLIMIT_NOFILE, &limit);
  EXPECT_TRUE(seen.failures.empty()) << seen.failures.front();
  EXPECT_EQ(seen.files, expected);
}

}  // namespace
