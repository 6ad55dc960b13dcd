#include "prism/cli/json_lister.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "prism/cli/json_writer.h"
#include "sauce/sauce_file.h"

namespace {

void Fail(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "prism: %s: %s\n", path.c_str(), reason.c_str());
}

// The report of one open regular file.
void ReportOpenFile(int fd, const std::string& path, off_t size, std::string& out) {
  sauce::Record record;
  static sauce::CommentBlock block;  // large: kept out of the stack
  FileReport report{path, uint64_t(size), nullptr, nullptr, {}};
  if (sauce::Find(fd, size, record, &block, report.place)) {
    report.record = &record;
    report.comments = &block;
  }
  AppendFileJson(out, report);
}


class JsonLister {
 public:
  explicit JsonLister(bool recursive) : recursive_(recursive) { out_.reserve(FlushAt + 4096); }
  ~JsonLister() { Flush(); }

  bool Path(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return Failed(path, std::strerror(errno));
    if (S_ISDIR(status.st_mode)) return Directory(path);
    if (!S_ISREG(status.st_mode)) return Failed(path, "not a regular file");
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    return fd >= 0 ? File(fd, path) : Failed(path, std::strerror(errno));
  }

 private:
  static constexpr size_t FlushAt = 1 << 16;
  bool recursive_;
  std::string out_;

  bool Failed(const std::string& path, const std::string& reason) {
    Flush();  // the lines before it come first
    Fail(path, reason);
    return false;
  }

  void Flush() {
    std::fwrite(out_.data(), 1, out_.size(), stdout);
    std::fflush(stdout);
    out_.clear();
  }

  // A name that was a regular file when looked at may have been swapped.
  bool File(int fd, const std::string& path) {
    struct stat status;
    bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (ok) ReportOpenFile(fd, path, status.st_size, out_);
    close(fd);
    if (!ok) return Failed(path, "not a regular file");
    if (out_.size() >= FlushAt) Flush();
    return true;
  }

  // Files in name order (by bytes); links and other kinds are passed over.
  bool Directory(const std::string& path) {
    const int dirFd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = dirFd >= 0 ? fdopendir(dirFd) : nullptr;
    if (!dir) {
      if (dirFd >= 0) close(dirFd);
      return Failed(path, std::strerror(errno));
    }
    struct Entry {
      std::string name;
      unsigned char type;
    };
    std::vector<Entry> entries;
    while (const dirent* e = readdir(dir)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      entries.push_back({e->d_name, e->d_type});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    const std::string prefix = path.ends_with('/') ? path : path + "/";
    bool ok = true;
    for (Entry& entry : entries) {
      if (entry.type == DT_UNKNOWN) {
        struct stat status;
        if (fstatat(dirFd, entry.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        entry.type = S_ISREG(status.st_mode) ? DT_REG : S_ISDIR(status.st_mode) ? DT_DIR : DT_LNK;
      }
      if (entry.type == DT_REG) {
        const int fd = openat(dirFd, entry.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        ok = (fd >= 0 ? File(fd, prefix + entry.name) : Failed(prefix + entry.name, std::strerror(errno))) && ok;
      } else if (entry.type == DT_DIR && recursive_) {
        ok = Directory(prefix + entry.name) && ok;
      }
    }
    closedir(dir);
    return ok;
  }
};

}  // namespace

bool ListJson(const std::vector<std::string>& paths, bool recursive) {
  JsonLister lister(recursive);
  bool ok = true;
  for (const std::string& path : paths) ok = lister.Path(path) && ok;
  return ok;
}
