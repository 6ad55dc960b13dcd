#include "prism/cli/png_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/headless_presenter.h"
#include "console/machine.h"
#include "console/pixel_presenter.h"
#include "console/presenter.h"
#include "prism/cli/standard_output.h"
#include "prism/core/art_display.h"
#include "prism/core/art_file.h"
#include "sauce/regular_file.h"
#include "sauce/sauce_file.h"

namespace {

constexpr char PngSignature[] = "\x89PNG\r\n\x1A\n";
constexpr size_t PngSignatureBytes = 8;

struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const Identity&) const = default;
};

// What is at `path` now, without following a link; false when nothing is.
bool LookAt(const std::string& path, Identity& identity) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return false;
  identity = {status.st_dev, status.st_ino};
  return true;
}

// Whether the regular file at `path` (opened without following a link and
// without waiting) starts with a PNG's signature and carries no record.
std::string CheckPngFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  struct stat status;
  char head[PngSignatureBytes] = {};
  std::string refusal;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    refusal = "not a regular file: not replaced";
  } else if (sauce::ReadAt(fd, head, sizeof head, 0) != long(sizeof head) ||
             std::memcmp(head, PngSignature, PngSignatureBytes) != 0) {
    refusal = "not a PNG file: not replaced";
  } else {
    sauce::Record record;
    sauce::Place place;
    const sauce::Result found = sauce::Find(fd, status.st_size, record, nullptr, place);
    if (found) refusal = "holds a SAUCE record: not replaced";
  }
  close(fd);
  return refusal;
}

// Draws the canvas into `file` as a PNG; false with errno when a write failed.
bool DrawPng(const art::Canvas& canvas, std::FILE* file) {
  bool written = false;
  int error = 0;
  console::HeadlessPresenter presenter;
  console::RunProgram(
      [&] {
        SetTextMode();
        SetUpArtDisplay(canvas);
        errno = 0;
        written = console::WriteCellsPngTo(file, console::TheMachine, canvas.cells.data(), canvas.width,
                                           canvas.height);
        error = errno;
      },
      presenter);
  errno = error;
  return written;
}

std::string Reason(int error, const char* otherwise) { return error ? std::strerror(error) : otherwise; }

// Puts the picture at `temporary` in the place of `path`: a new name only
// if nothing took it meanwhile, an old PNG only if it is still the file
// that was looked at. Empty on success.
std::string PutInPlace(const std::string& temporary, const std::string& path, bool existing,
                       const Identity& looked) {
  if (!existing) {
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno == EEXIST) return "appeared while the picture was drawn: not replaced";
    if (errno != EINVAL && errno != ENOSYS) return std::strerror(errno);
    // A file system without renameat2's flags: a hard link is as careful.
    if (link(temporary.c_str(), path.c_str()) != 0)
      return errno == EEXIST ? "appeared while the picture was drawn: not replaced" : std::strerror(errno);
    unlink(temporary.c_str());
    return {};
  }
  if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
    // The old file now stands at the temporary name: it must be the one
    // that was looked at, else it goes back.
    Identity swapped;
    if (LookAt(temporary, swapped) && swapped == looked) {
      unlink(temporary.c_str());
      return {};
    }
    renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE);
    return "changed while the picture was drawn: not replaced";
  }
  if (errno != EINVAL && errno != ENOSYS) return std::strerror(errno);
  // Without an exchange, looked at once more just before the rename.
  Identity now;
  bool stillThere = false;
  if (!LookAt(path, now) || !(now == looked) || !PngOutputRefusal(path, stillThere).empty())
    return "changed while the picture was drawn: not replaced";
  return std::rename(temporary.c_str(), path.c_str()) == 0 ? std::string() : std::strerror(errno);
}

// A failed write is said by the standard output's own rules (a reader gone
// ends the run quietly); the caller sees OutputFailed().
std::string WriteToStandardOutput(const art::Canvas& canvas) {
  if (isatty(STDOUT_FILENO)) return "standard output: a terminal (pipe the picture, or name a file)";
  EndQuietlyOnClosedPipe();
  if (!DrawPng(canvas, stdout))
    OutputFailedWith(errno);
  else
    FlushOut();
  return {};
}

std::string WriteToFile(const art::Canvas& canvas, const std::string& path, bool existing, const Identity& looked) {
  const std::string temporary = path + ".tmp" + std::to_string(getpid());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return path + ": " + std::strerror(errno);
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    const int error = errno;
    close(fd);
    unlink(temporary.c_str());
    return path + ": " + std::strerror(error);
  }
  bool ok = DrawPng(canvas, file);
  int error = errno;
  if (ok && (std::fflush(file) != 0 || fsync(fd) != 0)) ok = false, error = errno;
  if (std::fclose(file) != 0 && ok) ok = false, error = errno;
  std::string failure = ok ? PutInPlace(temporary, path, existing, looked) : Reason(error, "cannot write the PNG");
  if (!failure.empty()) {
    unlink(temporary.c_str());
    return path + ": " + failure;
  }
  return {};
}

}  // namespace

std::string PngOutputRefusal(const std::string& pngPath, bool& existing) {
  struct stat status;
  existing = false;
  if (lstat(pngPath.c_str(), &status) != 0) return errno == ENOENT ? std::string() : std::strerror(errno);
  existing = true;
  if (S_ISLNK(status.st_mode)) return "a symbolic link: not replaced";
  if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(status.st_mode)) return "not a regular file: not replaced";
  return CheckPngFile(pngPath);
}

std::string WriteArtPng(const std::string& pngPath, const std::string& fileName) {
  const bool toStandardOutput = pngPath == "-";
  bool existing = false;
  Identity looked;
  if (!toStandardOutput) {
    if (std::string refusal = PngOutputRefusal(pngPath, existing); !refusal.empty())
      return pngPath + ": " + refusal;
    // The input itself (by any name) is never the output.
    struct stat input;
    if (existing && LookAt(pngPath, looked) && stat(fileName.c_str(), &input) == 0 &&
        Identity{input.st_dev, input.st_ino} == looked)
      return pngPath + ": the art file itself: not replaced";
  }
  art::Canvas canvas;
  if (std::string failure = LoadArtFile(fileName, canvas); !failure.empty()) return fileName + ": " + failure;
  return toStandardOutput ? WriteToStandardOutput(canvas) : WriteToFile(canvas, pngPath, existing, looked);
}
