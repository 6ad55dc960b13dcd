#include "sauce/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sauce {

namespace {

// errno for a file that is not one to open: 0 when it is.
int Refusal(const struct stat& status, bool forWriting) {
  if (!S_ISREG(status.st_mode)) return S_ISDIR(status.st_mode) ? EISDIR : ENXIO;
  if (forWriting && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  return 0;
}

int Fail(int error) {
  errno = error;
  return -1;
}

// A name that is a symbolic link: O_PATH follows it without opening what it
// leads to, and the descriptor's own link then opens exactly the file that
// was looked at.
int OpenThroughLink(const std::string& fileName, bool forWriting, int flags, struct stat* looked) {
  const int found = open(fileName.c_str(), O_PATH | O_CLOEXEC);
  if (found < 0) return -1;
  struct stat status;
  int fd = -1;
  if (fstat(found, &status) != 0) {
    // errno is set
  } else if (const int refused = Refusal(status, forWriting)) {
    errno = refused;
  } else {
    fd = open(("/proc/self/fd/" + std::to_string(found)).c_str(), flags);
    if (fd >= 0 && looked) *looked = status;
  }
  const int error = errno;
  close(found);
  errno = error;
  return fd;
}

}  // namespace

int OpenRegularFile(const std::string& fileName, bool forWriting, struct stat* looked) {
  if (fileName.empty()) return Fail(ENOENT);
  const int flags = (forWriting ? O_RDWR : O_RDONLY) | O_NOCTTY | O_CLOEXEC;
  // The name is looked at first, which opens nothing: no device driver is
  // woken and no pipe waits for a writer.
  struct stat named;
  if (lstat(fileName.c_str(), &named) != 0) return -1;
  if (S_ISLNK(named.st_mode)) return OpenThroughLink(fileName, forWriting, flags, looked);
  if (const int refused = Refusal(named, forWriting)) return Fail(refused);
  // A regular file, opened by its name as it was looked at: not through a
  // link swapped in meanwhile, and without waiting should a pipe have been.
  const int fd = open(fileName.c_str(), flags | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return errno == ELOOP ? OpenThroughLink(fileName, forWriting, flags, looked) : -1;
  struct stat status;
  const int refused = fstat(fd, &status) != 0 ? errno : Refusal(status, forWriting);
  if (refused) {
    close(fd);
    return Fail(refused);
  }
  if (looked) *looked = status;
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
