// Files that make writes fail, for tests that a failed write changes
// nothing. Needs nothing but the system.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace testing_support {

// While alive the process works as an ordinary user, so that a read-only
// file stays read-only when the tests run as root.
struct Unprivileged {
  bool wasRoot = geteuid() == 0;
  bool ok = !wasRoot || seteuid(65534) == 0;
  ~Unprivileged() {
    if (wasRoot && ok && seteuid(0) != 0) std::abort();
  }
};

// A file in memory that refuses to shrink: truncation fails on it.
struct UnshrinkableFile {
  int fd;
  std::string path;
  explicit UnshrinkableFile(const std::string& bytes) {
    fd = memfd_create("unshrinkable", MFD_ALLOW_SEALING);
    path = "/proc/self/fd/" + std::to_string(fd);
    EXPECT_EQ(pwrite(fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
    EXPECT_EQ(fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK), 0);
  }
  ~UnshrinkableFile() { close(fd); }
};

}  // namespace testing_support
