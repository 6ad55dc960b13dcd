#include "sauce/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sauce {

namespace {

// The process's own descriptors as a directory, opened once: a descriptor's
// link is then one step from it rather than a walk from /proc each time.
int OwnDescriptors() {
  static const int directory = open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC);
  return directory;
}

}  // namespace

int OpenRegularFile(const std::string& fileName, bool forWriting, struct stat* looked) {
  if (fileName.empty()) {
    errno = ENOENT;
    return -1;
  }
  // O_PATH finds the file without opening it: no device driver is woken and
  // no pipe waits for a writer.
  const int found = open(fileName.c_str(), O_PATH | O_CLOEXEC);
  if (found < 0) return -1;
  struct stat status;
  int fd = -1;
  if (fstat(found, &status) != 0) {
    // errno is set
  } else if (!S_ISREG(status.st_mode)) {
    errno = S_ISDIR(status.st_mode) ? EISDIR : ENXIO;
  } else if (forWriting && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    errno = EACCES;
  } else {
    // The descriptor's own link opens exactly the file that was looked at.
    const int flags = (forWriting ? O_RDWR : O_RDONLY) | O_NOCTTY | O_CLOEXEC;
    const std::string number = std::to_string(found);
    fd = OwnDescriptors() >= 0 ? openat(OwnDescriptors(), number.c_str(), flags)
                               : open(("/proc/self/fd/" + number).c_str(), flags);
    if (fd >= 0 && looked) *looked = status;
  }
  const int error = errno;
  close(found);
  errno = error;
  return fd;
}

long ReadAt(int fd, void* buffer, size_t count, long offset) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n =
        pread(fd, static_cast<char*>(buffer) + done, count - done, off_t(offset) + off_t(done));
    if (n < 0) return -1;
    if (n == 0) break;
    done += size_t(n);
  }
  return long(done);
}

}  // namespace sauce
