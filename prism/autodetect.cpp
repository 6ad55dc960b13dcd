#include "prism/autodetect.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "prism/editor_screen.h"
#include "prism/file_list.h"
#include "prism/ini_config.h"
#include "prism/messages.h"
#include "prism/regular_file.h"
#include "prism/sauce_record.h"
#include "prism/text_ops.h"

extern char** environ;

std::string DetectorHome;

namespace {

constexpr uint8_t ErrorAttribute = 0x4F, BandAttr = 0x1F, NoticeAttr = 0x3F;
constexpr size_t JpegBytes = 1050;
constexpr int JfifLastStart = 1024, FrameLastMarker = 1025;

// Writes `text` over the leading characters of a blank-filled field.
void PutField(char* field, size_t width, std::string_view text) {
  std::memset(field, ' ', width);
  std::memcpy(field, text.data(), std::min(width, text.size()));
}

// The text after the first "." of the name; empty without one.
std::string Extension(const std::string& fileName) {
  const size_t dot = fileName.find('.');
  return dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
}

uint16_t LittleEndian(const uint8_t* at) { return uint16_t(at[0] | at[1] << 8); }

// The first `count` bytes of the file; positions past its end read as 0.
// The number of bytes the file gave, -1 when it could not be read. Opened
// as for the size and date: a file that cannot be written gives nothing.
long ReadStart(const std::string& fileName, uint8_t* bytes, size_t count) {
  std::memset(bytes, 0, count);
  const int fd = OpenRegularFile(fileName, true);
  if (fd < 0) return -1;
  const long got = ReadAt(fd, bytes, count, 0);
  close(fd);
  return got;
}

// A header of `count` bytes, all of them there.
bool ReadHeader(const std::string& fileName, uint8_t* bytes, size_t count) {
  return ReadStart(fileName, bytes, count) == long(count);
}

// Size and date from the open file.
void TakeSizeAndDate(int fd, const std::string& fileName) {
  struct stat status;
  if (fstat(fd, &status) != 0) {
    close(fd);
    FatalError("Error determining filesize of " + ShownName(fileName));
  }
  SauceRecord.FileSize = uint32_t(status.st_size);
  struct tm local;
  if (!localtime_r(&status.st_mtime, &local)) {
    close(fd);
    FatalError("Error determining date of " + ShownName(fileName));
  }
  char date[40];
  std::snprintf(date, sizeof date, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  std::memcpy(SauceRecord.Date, date, sizeof SauceRecord.Date);
}

}  // namespace

bool ScanJpeg(const uint8_t* bytes, size_t count, uint16_t& width, uint16_t& height) {
  // Positions count from 1; those past the bytes read hold 0.
  auto at = [&](int position) { return position >= 1 && size_t(position) <= count ? bytes[position - 1] : 0; };
  static constexpr uint8_t Start[] = {0xFF, 0xD8, 0xFF, 0xE0};
  static constexpr uint8_t Jfif[] = {'J', 'F', 'I', 'F', 0};
  bool jfif = false;
  for (int p = 1; p <= JfifLastStart && !jfif; ++p) {
    jfif = true;
    for (int k = 0; k < 4 && jfif; ++k) jfif = at(p + k) == Start[k];
    for (int k = 0; k < 5 && jfif; ++k) jfif = at(p + 6 + k) == Jfif[k];
  }
  if (!jfif) return false;
  // The two-byte marker: a lone 0xC0 turns up in tables and headers.
  for (int q = 2; q <= FrameLastMarker; ++q)
    if (at(q - 1) == 0xFF && at(q) == 0xC0) {
      height = uint16_t(at(q + 4) << 8 | at(q + 5));
      width = uint16_t(at(q + 6) << 8 | at(q + 7));
      return true;
    }
  return false;
}

void DetectByContent(const std::string& fileName) {
  const std::string extension = UpperText(Extension(fileName));
  SauceRecordData& r = SauceRecord;
  uint8_t head[11];
  if (extension == "GIF") {
    if (ReadHeader(fileName, head, sizeof head) && std::memcmp(head, "GIF", 3) == 0) {
      r.TInfo1 = LittleEndian(head + 6);
      r.TInfo2 = LittleEndian(head + 8);
      r.TInfo3 = uint16_t((head[10] & 7) + 1);
    }
  } else if (extension == "ANS") {
    r.TInfo1 = 80;
    r.TInfo2 = 25;
  } else if (extension == "RIP" || extension == "BIN") {
    r.TInfo1 = 640;
    r.TInfo2 = 350;
    r.TInfo3 = 16;
  } else if (extension == "XB") {
    if (ReadHeader(fileName, head, sizeof head) && std::memcmp(head, "XBIN", 4) == 0) {
      r.TInfo1 = LittleEndian(head + 5);
      r.TInfo2 = LittleEndian(head + 7);
    }
  } else if (extension == "JPG") {
    uint8_t start[JpegBytes];
    uint16_t width = 0, height = 0;
    if (ReadStart(fileName, start, sizeof start) >= 0 &&
        ScanJpeg(start, sizeof start, width, height)) {
      r.TInfo1 = width;
      r.TInfo2 = height;
      r.TInfo3 = 24;
    }
  }
}

std::string DetectorPath(const std::string& programPath, const std::string& fileName) {
  const std::string extension = Extension(fileName);
  // Without the program's path the name would be taken from the current
  // directory, where the art is.
  if (extension.empty() || programPath.empty()) return {};
  const size_t exe = ExeInProgramName(programPath);
  if (exe == std::string::npos) return programPath + extension;
  if (exe + 4 != programPath.size()) return {};
  return programPath.substr(0, exe) + extension + ".EXE";
}

void RunDetector(const std::string& path, const std::string& fileName) {
  const char* directory = std::getenv("TMPDIR");
  std::string shared = std::string(directory && *directory ? directory : "/tmp") +
                       "/prism-record-XXXXXX";
  const int fd = mkstemp(shared.data());
  if (fd < 0) return;
  const bool handedOver = write(fd, &SauceRecord, sizeof SauceRecord) == ssize_t(sizeof SauceRecord);
  close(fd);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int stream = 0; stream <= 2; ++stream)
    posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", stream ? O_WRONLY : O_RDONLY, 0);
  std::string name = fileName;
  char* arguments[] = {const_cast<char*>(path.c_str()), name.data(), shared.data(), nullptr};
  pid_t child = 0;
  int status = 0;
  bool exited = false;
  if (handedOver && posix_spawn(&child, path.c_str(), &actions, nullptr, arguments, environ) == 0) {
    pid_t waited;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    // Its exit status says nothing: a detector that ran to its end is heard.
    exited = waited == child && WIFEXITED(status);
  }
  posix_spawn_file_actions_destroy(&actions);

  if (exited) {
    const int back = open(shared.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat info;
    SauceRecordData record;
    if (back >= 0 && fstat(back, &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_size == off_t(sizeof record) && ReadAt(back, &record, sizeof record, 0) == long(sizeof record))
      SauceRecord = record;
    if (back >= 0) close(back);
  }
  unlink(shared.c_str());
}

void Autodetect(const std::string& fileName) {
  const int columns = ScreenWriter.columnsPerRow;
  std::string saved(size_t(columns) * 2, '\0');
  CopyCells(CellAddress(StatusLine, 1), reinterpret_cast<uint8_t*>(saved.data()), columns);
  PutString(RepeatChar(' ', 80), StatusLine, 1, BandAttr);
  PutString("AUTODETECTING... Group, Author, Date, FileSize, FileType, TInfo, Flags", StatusLine, 2,
            NoticeAttr);

  ClearSauce();
  SauceRecordData& r = SauceRecord;
  if (!GroupName.empty()) PutField(r.Group, sizeof r.Group, GroupName);
  // Every matching prefix is applied: the last one in the file decides.
  for (const AuthorPrefixEntry& e : AuthorPrefixTable)
    if (fileName.starts_with(e.Prefix)) PutField(r.Author, sizeof r.Author, e.Author);

  // Opened as for writing, although nothing is written: a file that cannot
  // be written gets no size or date.
  if (const int fd = OpenRegularFile(fileName, true); fd < 0) {
    ShowMessage("Error opening " + ShownName(fileName), ErrorAttribute);
  } else {
    TakeSizeAndDate(fd, fileName);
    close(fd);
  }

  // A name ending in "." has no extension: it would match every entry.
  if (const std::string extension = Extension(fileName); !extension.empty()) {
    const std::string dotted = "." + extension;
    for (const FileTypeEntry& e : FileTypeTable)
      // Codes that do not fit the record's bytes are passed over.
      if (e.Extensions.find(dotted) != std::string::npos && e.DataType <= 255 && e.FileType <= 255) {
        r.DataType = uint8_t(e.DataType);
        r.FileType = uint8_t(e.FileType);
      }
    DetectByContent(fileName);
    const std::string detector =
        DetectorPath(DetectorHome.empty() ? ProgramPath() : DetectorHome, fileName);
    if (!detector.empty()) RunDetector(detector, fileName);
  }

  CopyCells(reinterpret_cast<const uint8_t*>(saved.data()), CellAddress(StatusLine, 1), columns);
}
