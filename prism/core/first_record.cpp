#include "prism/core/first_record.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <ctime>
#include <span>
#include <string_view>
#include <unordered_map>

#include "art/formats.h"
#include "prism/core/ini_config.h"
#include "sauce/detector.h"
#include "sauce/regular_file.h"

std::string DetectorHome;

namespace {

// Writes `text` over the leading characters of a blank-filled field.
void PutField(char* field, size_t width, std::string_view text) {
  std::memset(field, ' ', width);
  std::memcpy(field, text.data(), std::min(width, text.size()));
}

// The text after the first "." of the name, as the detector's name takes
// it; empty without one.
std::string Extension(const std::string& fileName) {
  const size_t dot = fileName.find('.');
  return dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
}

// Size, date and the first bytes of the open file.
sauce::Result TakeFileFacts(const FileFacts& facts, sauce::Record& r, uint8_t* head, size_t& headBytes) {
  r.FileSize = uint32_t(facts.size);
  struct tm local;
  if (!localtime_r(&facts.modified, &local)) return {sauce::Fault::Date, errno};
  char date[40];
  std::snprintf(date, sizeof date, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  std::memcpy(r.Date, date, sizeof r.Date);
  const size_t wanted = size_t(std::min<int64_t>(facts.size, art::ContentHeadBytes));
  if (facts.start.size() >= wanted) {
    std::copy_n(facts.start.begin(), wanted, head);
    headBytes = wanted;
    return {};
  }
  const long got = sauce::ReadAt(facts.fd, head, art::ContentHeadBytes, 0);
  headBytes = got > 0 ? size_t(got) : 0;
  return {};
}

// DataType and FileType from the INI's FILETYPE entries that list the
// name's extension (the last one in the file decides), then the sizes the
// contents give for that type. When no entry lists it, the extension as
// the art formats know it picks the sizes and the type stays 0.
void TakeTypeAndSizes(std::string_view fileName, std::span<const uint8_t> head, sauce::Record& r) {
  const std::string_view extension = art::ExtensionOf(fileName);
  if (extension.empty()) return;
  bool typed = false;
  for (const FileTypeEntry& e : FileTypeTable)
    // Codes that do not fit the record's bytes are passed over.
    if (art::ListsExtension(e.Extensions, extension) && e.DataType <= 255 && e.FileType <= 255) {
      r.DataType = uint8_t(e.DataType);
      r.FileType = uint8_t(e.FileType);
      typed = true;
    }
  const art::Format* format = typed ? art::FormatOfType(r.DataType, r.FileType) : art::FormatOfExtension(extension);
  if (!format || !format->sizes) return;
  art::ContentSizes sizes{r.FileType, r.TInfo1, r.TInfo2, r.TInfo3};
  format->sizes(head, sizes);
  // Binary text's width; a record whose type is still 0 holds none.
  if (typed) r.FileType = sizes.fileType;
  r.TInfo1 = sizes.tinfo1;
  r.TInfo2 = sizes.tinfo2;
  r.TInfo3 = sizes.tinfo3;
}

}  // namespace

sauce::Result DetectRecord(const std::string& path, sauce::Record& r, DetectionFailure onFailure) {
  // Opened as for writing, although nothing is written: a file that cannot
  // be written gets no size, date or picture size. One open for all three.
  const int fd = sauce::OpenRegularFile(path, true);
  if (fd < 0) {
    const sauce::Result failed{sauce::Fault::Open, errno};
    if (!onFailure(path, failed)) return failed;
    const sauce::Result detected = DetectRecord(nullptr, path, r, onFailure);
    return detected ? failed : detected;
  }
  sauce::Result detected;
  struct stat status;
  if (fstat(fd, &status) != 0) {
    detected = {sauce::Fault::Stat, errno};
    if (onFailure(path, detected)) DetectRecord(nullptr, path, r, onFailure);
  } else {
    const FileFacts facts{fd, status.st_size, status.st_mtime};
    detected = DetectRecord(&facts, path, r, onFailure);
  }
  close(fd);
  return detected;
}

sauce::Result DetectRecord(const FileFacts* file, const std::string& path, sauce::Record& r,
                           DetectionFailure onFailure) {
  // The prefixes and the extension are the name's; the file is handed to
  // the detector by its path.
  const std::string fileName = path.substr(path.find_last_of('/') + 1);
  sauce::Blank(r);
  if (!GroupName.empty()) PutField(r.Group, sizeof r.Group, GroupName);
  // Every matching prefix is applied: the last one in the file decides.
  for (const AuthorPrefixEntry& e : AuthorPrefixTable)
    if (fileName.starts_with(e.Prefix)) PutField(r.Author, sizeof r.Author, e.Author);

  sauce::Result result;
  uint8_t head[art::ContentHeadBytes];
  size_t headBytes = 0;
  if (file) {
    const sauce::Result facts = TakeFileFacts(*file, r, head, headBytes);
    if (!facts) {
      result = facts;
      if (!onFailure(path, result)) return result;
    }
  }

  // No extension (no ".", or nothing after it): no type, sizes or detector.
  const std::string extension = Extension(fileName);
  if (extension.empty()) return result;
  TakeTypeAndSizes(fileName, {head, headBytes}, r);
  if (const std::string& detector = FindDetector(fileName); !detector.empty())
    sauce::RunDetector(detector, path, r);
  return result;
}

const std::string& FindDetector(const std::string& fileName) {
  static const std::string none;
  // Keyed by the detector's path: the program's, and the extension.
  static std::unordered_map<std::string, bool> runnable;
  static const std::string program = ProgramPath();
  const std::string detector = DetectorPath(DetectorHome.empty() ? program : DetectorHome, fileName);
  if (detector.empty()) return none;
  const auto [entry, fresh] = runnable.try_emplace(detector, false);
  if (fresh) entry->second = sauce::CanRunDetector(detector);
  return entry->second ? entry->first : none;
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

