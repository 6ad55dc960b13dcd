#include "prism/cli/json_lister.h"

#include <cstdio>

#include "prism/cli/file_walk.h"
#include "prism/cli/json_writer.h"
#include "sauce/sauce_file.h"

namespace {

// Lines are gathered and written in blocks of this size; a failure writes
// those before it first, so that lines and messages keep their order.
constexpr size_t FlushAt = 1 << 16;

void Flush(std::string& out) {
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  out.clear();
}

// The line of one open regular file.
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

}  // namespace

bool ListJson(const std::vector<std::string>& paths, bool recursive) {
  std::string out;
  out.reserve(FlushAt + 4096);
  FileWalk walk;
  walk.recursive = recursive;
  walk.file = [&](int fd, const std::string& path, const struct stat& status) {
    ReportOpenFile(fd, path, status.st_size, out);
    if (out.size() >= FlushAt) Flush(out);
    return true;
  };
  walk.failure = [&](const std::string& path, const std::string& reason) {
    Flush(out);
    std::fprintf(stderr, "prism: %s: %s\n", path.c_str(), reason.c_str());
  };
  const bool ok = WalkFiles(paths, walk);
  Flush(out);
  return ok;
}
