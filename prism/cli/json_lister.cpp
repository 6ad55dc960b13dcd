#include "prism/cli/json_lister.h"

#include <cerrno>

#include "prism/cli/art_facts.h"
#include "prism/cli/file_walk.h"
#include "prism/cli/json_writer.h"
#include "prism/cli/standard_output.h"
#include "prism/core/sauce_words.h"
#include "sauce/sauce_file.h"

namespace {

// Lines are gathered and written in blocks of this size; a failure writes
// those before it first, so that lines and messages keep their order.
constexpr size_t FlushAt = 1 << 16;

void Flush(std::string& out) {
  PutOut(out);
  FlushOut();
  out.clear();
}

// The line of one open regular file; false (and no line) when its trailer,
// or its art when asked, cannot be read: a read that fails is not "no
// record".
bool ReportOpenFile(int fd, const std::string& path, off_t size, bool art, std::string& out) {
  sauce::Record record;
  static sauce::CommentBlock block;  // large: kept out of the stack
  FileReport report{path, uint64_t(size), nullptr, nullptr, {}};
  const sauce::Result found = sauce::Find(fd, size, record, &block, report.place);
  if (found) {
    report.record = &record;
    report.comments = &block;
  } else if (found.fault != sauce::Fault::NoRecord) {
    Flush(out);
    ReportFailure(path, SauceReason(found));
    return false;
  }
  // Only --art reads beyond the file's tail. An archive member's bytes,
  // already in memory, would go to MeasureArtBytes instead.
  static ArtFacts facts;
  if (art) {
    if (!ReadArtFacts(fd, size, report.record, report.place, path, facts)) {
      Flush(out);
      ReportFailure(path, errno ? SauceReason({sauce::Fault::Read, errno}) : "the file changed on disk");
      return false;
    }
    report.art = &facts;
  }
  AppendFileJson(out, report);
  return true;
}

}  // namespace

bool ListJson(const std::vector<std::string>& paths, bool recursive, bool art) {
  std::string out;
  out.reserve(FlushAt + 4096);
  FileWalk walk;
  walk.recursive = recursive;
  walk.file = [&](int fd, const std::string& path, const struct stat& status) {
    const bool ok = ReportOpenFile(fd, path, status.st_size, art, out);
    if (out.size() >= FlushAt) Flush(out);
    return ok;
  };
  walk.failure = [&](const std::string& path, const std::string& reason) {
    Flush(out);
    ReportFailure(path, reason);
  };
  walk.stop = [] { return OutputFailed(); };
  const bool ok = WalkFiles(paths, walk);
  Flush(out);
  return ok && !OutputFailed();
}
