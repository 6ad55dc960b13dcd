/*
 * Opens the file as a regular file and reads up to MaxArtFileBytes from its start. It then looks
 * for a SAUCE record, trims the bytes to the art, and hands them with the record's type fields to
 * art::DescribeFile and art::ReadArt. Every failure comes back as words, and the descriptor is
 * closed before any return that follows the open.
 */
#include "prism/core/art_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "sauce/regular_file.h"
#include "sauce/sauce_file.h"
#include "sauce/sauce_record.h"

namespace {

std::string ReasonOf(int error) {
  if (error == ENXIO) return "not a regular file";
  return std::strerror(error);
}

}  // namespace

std::string LoadArtFile(const std::string& fileName, art::Canvas& canvas) {
  const int fd = sauce::OpenRegularFile(fileName, false);
  if (fd < 0) return ReasonOf(errno);
  struct stat status;
  if (fstat(fd, &status) != 0) {
    const int error = errno;
    close(fd);
    return ReasonOf(error);
  }
  std::vector<uint8_t> bytes(size_t(std::min<long>(status.st_size, MaxArtFileBytes)));
  const long got = sauce::ReadAt(fd, bytes.data(), bytes.size(), 0);
  // errno is saved before Find and close can change it.
  const int error = errno;
  sauce::Record sauceRecord;
  sauce::Place place;
  const bool hasRecord = bool(sauce::Find(fd, status.st_size, sauceRecord, nullptr, place));
  close(fd);
  if (got < 0) return ReasonOf(error);
  bytes.resize(size_t(got));

  art::ArtDescription record;
  if (hasRecord) {
    // The art is what comes before the SAUCE data; FileSize ends it sooner
    // only when it is where that data begins (or the end-of-file byte).
    const int64_t sauceStart = sauce::DataStart(place);
    // This only shortens the bytes: a file longer than MaxArtFileBytes may already have been cut
    // before its SAUCE data begins.
    if (int64_t(bytes.size()) > sauceStart) bytes.resize(size_t(sauceStart));
    record.dataType = sauceRecord.DataType;
    record.fileType = sauceRecord.FileType;
    record.tinfo1 = sauceRecord.TInfo1;
    record.flags = sauceRecord.Flags;
    // fileSize keeps its default when FileSize disagrees with where the data starts.
    if (sauce::FileSizeConsistent(sauceRecord.FileSize, place)) record.fileSize = uint32_t(sauceRecord.FileSize);
  }
  // A record that says nothing of the art gives way to the contents.
  const art::ArtDescription description = art::DescribeFile(hasRecord ? &record : nullptr, bytes, fileName);
  switch (art::ReadArt(bytes, description, canvas)) {
    case art::ReadResult::Ok:
      return {};
    case art::ReadResult::NoViewer:
      return "no viewer for data type " + std::to_string(description.dataType) + ", file type " +
             std::to_string(description.fileType);
    case art::ReadResult::Damaged:
      return "damaged XBIN header, palette or font";
  }
  return "unreadable";
}
