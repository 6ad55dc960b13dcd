// Feeds arbitrary bytes to prism's INI reader as its INI file, with the
// real keyword table, on the headless console so that the error report and
// the program's end are caught.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/headless_presenter.h"
#include "prism/core/ini_config.h"
#include "prism/screen/ini_report.h"

namespace {

// One in-memory file for every input; each parse opens it afresh by path.
struct InputFile {
  int fd;
  std::string path;
};

const InputFile& Input() {
  static const InputFile file = [] {
    int fd = memfd_create("parse_ini_fuzz", 0);
    if (fd < 0) std::abort();
    return InputFile{fd, "/proc/self/fd/" + std::to_string(fd)};
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = Input().fd;
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size)) std::abort();

  console::HeadlessPresenter presenter;
  int code = console::RunProgram(
      [] {
        if (!ReserveIniTables()) std::abort();
        AddExitHandler(ReleaseIniTables);
        LoadIniFile(Input().path);
        // Every entry went through its keyword's limit, so no table grew.
        if (DataTypeTable.size() > DataTypeCapacity || FileTypeTable.size() > FileTypeCapacity ||
            AuthorPrefixTable.size() > AuthorPrefixCapacity ||
            FlagNamesTable.size() > FlagNamesCapacity || InfoNamesTable.size() > InfoNamesCapacity)
          std::abort();
      },
      presenter);
  // Accepted, or reported as an error.
  if (code != 0 && (code != 1 || presenter.normalScreen.find("  Error in INI File on line ") ==
                                     std::string::npos))
    std::abort();
  return 0;
}
