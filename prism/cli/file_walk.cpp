/*
 * Visits the regular files named, or found under named directories, opening each relative to the
 * directory just listed and checking it again on its open descriptor. WalkDirectory keeps a stack
 * of Levels (sorted entries and a cursor) but holds only one directory descriptor. It goes down by
 * openat and back up by "..", whose device and inode must match the recorded parent.
 */
#include "prism/cli/file_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// O_NONBLOCK keeps open from waiting when a FIFO stands at the name; VisitFile's fstat then
// rejects it.
constexpr int FileFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr int DirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

struct Entry {
  std::string name;
  unsigned char type;
};

// One directory on the way down: its entries, the next to visit, and which
// directory it is, so that coming back up through ".." can tell it is.
struct Level {
  std::string prefix;  // its path with a "/" at the end
  std::vector<Entry> entries;
  size_t next = 0;
  dev_t device;
  ino_t inode;
};

bool Fail(const FileWalk& walk, const std::string& path, int error) {
  walk.failure(path, std::strerror(error));
  return false;
}

// A name that was a regular file when looked at may have been swapped.
bool VisitFile(const FileWalk& walk, int fd, const std::string& path) {
  struct stat status;
  // The type is judged on the open descriptor, not the listing. walk.file reports its own
  // failures, so only a non-regular file is reported here.
  const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  const bool ok = regular && walk.file(fd, path, status);
  close(fd);
  if (!regular) walk.failure(path, "not a regular file");
  return ok;
}

// The entries of the directory open at `fd`, in name order; false with
// errno when it cannot be read.
bool ReadEntries(int fd, std::vector<Entry>& entries) {
  // fdopendir takes over the descriptor it gets, and closedir closes it, so a duplicate is used
  // and `fd` stays open for openat.
  const int own = dup(fd);
  DIR* dir = own >= 0 ? fdopendir(own) : nullptr;
  if (!dir) {
    if (own >= 0) close(own);
    return false;
  }
  // readdir returns null both at the end and on error; errno, zeroed first, tells which, and is
  // kept across closedir and the sort.
  errno = 0;
  while (const dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      entries.push_back({e->d_name, e->d_type});
  }
  const int error = errno;
  closedir(dir);
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  errno = error;
  return error == 0;
}

bool Enter(int fd, const std::string& path, std::vector<Level>& levels) {
  struct stat status;
  Level level{path.ends_with('/') ? path : path + "/", {}, 0, 0, 0};
  if (fstat(fd, &status) != 0 || !ReadEntries(fd, level.entries)) return false;
  level.device = status.st_dev;
  level.inode = status.st_ino;
  levels.push_back(std::move(level));
  return true;
}

bool WalkDirectory(const FileWalk& walk, const std::string& path) {
  int fd = open(path.c_str(), DirectoryFlags);
  std::vector<Level> levels;
  if (fd < 0 || !Enter(fd, path, levels)) {
    const int error = errno;
    if (fd >= 0) close(fd);
    return Fail(walk, path, error);
  }
  bool ok = true;
  while (!levels.empty() && !(walk.stop && walk.stop())) {
    Level& level = levels.back();
    // If ".." is no longer the recorded parent, the rest of this path is abandoned.
    if (level.next == level.entries.size()) {
      levels.pop_back();
      if (levels.empty()) break;
      // Back up through "..", which must be the directory that was left.
      const int parent = openat(fd, "..", DirectoryFlags);
      close(fd);
      fd = parent;
      struct stat status;
      const Level& up = levels.back();
      if (fd < 0 || fstat(fd, &status) != 0 || status.st_dev != up.device || status.st_ino != up.inode) {
        walk.failure(up.prefix, "moved while it was listed");
        if (fd >= 0) close(fd);
        return false;
      }
      continue;
    }
    Entry& entry = level.entries[level.next++];
    const std::string entryPath = level.prefix + entry.name;
    // Some file systems give no type in the listing. An entry that cannot be stat'ed now is
    // skipped silently, and anything neither regular nor a directory is marked as a link, which
    // both branches pass over.
    if (entry.type == DT_UNKNOWN) {
      struct stat status;
      if (fstatat(fd, entry.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
      entry.type = S_ISREG(status.st_mode) ? DT_REG : S_ISDIR(status.st_mode) ? DT_DIR : DT_LNK;
    }
    if (entry.type == DT_REG) {
      // If a link now stands at the name, O_NOFOLLOW makes the open fail, and that failure is
      // reported.
      const int file = openat(fd, entry.name.c_str(), FileFlags | O_NOFOLLOW);
      // `ok` comes last, so the visit runs even after an earlier failure.
      ok = (file >= 0 ? VisitFile(walk, file, entryPath) : Fail(walk, entryPath, errno)) && ok;
    } else if (entry.type == DT_DIR && walk.recursive) {
      const int child = openat(fd, entry.name.c_str(), DirectoryFlags | O_NOFOLLOW);
      if (child < 0) {
        ok = Fail(walk, entryPath, errno) && ok;
      } else if (!Enter(child, entryPath, levels)) {
        ok = Fail(walk, entryPath, errno) && ok;
        close(child);
      } else {
        // The parent is closed and reached again through ".." later. `level` and `entry` may
        // dangle once Enter has grown `levels`, and are not used again in this step.
        close(fd);
        fd = child;
      }
    }
  }
  close(fd);
  return ok;
}

}  // namespace

bool WalkFiles(const std::vector<std::string>& paths, const FileWalk& walk) {
  bool ok = true;
  for (const std::string& path : paths) {
    if (walk.stop && walk.stop()) break;
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
      ok = Fail(walk, path, errno) && ok;
    } else if (S_ISDIR(status.st_mode)) {
      ok = WalkDirectory(walk, path) && ok;
    } else if (!S_ISREG(status.st_mode)) {
      walk.failure(path, "not a regular file");
      ok = false;
    } else {
      const int fd = open(path.c_str(), FileFlags);
      ok = (fd >= 0 ? VisitFile(walk, fd, path) : Fail(walk, path, errno)) && ok;
    }
  }
  return ok;
}
