#include "sauce/sauce_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

#include "sauce/regular_file.h"

namespace sauce {

void (*AfterSauceCheck)(const std::string& fileName) = nullptr;
int (*SauceWriteFault)() = nullptr;

namespace {

constexpr off_t FileSizeOffset = offsetof(Record, FileSize);

Result Failed(Fault fault, int error = 0) { return {fault, error}; }

// Opens for reading and writing; a file without a write permission bit is
// ReadOnly rather than a bare EACCES.
int OpenForChange(const std::string& fileName, Result& result) {
  const int fd = OpenRegularFile(fileName, true);
  if (fd < 0) {
    const int error = errno;
    struct stat status;
    const bool noWriteBit = error == EACCES && stat(fileName.c_str(), &status) == 0 &&
                            (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    result = noWriteBit ? Failed(Fault::ReadOnly, error) : Failed(Fault::Open, error);
  }
  return fd;
}

bool WriteAll(int fd, const void* buffer, size_t count, off_t offset) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = pwrite(fd, static_cast<const char*>(buffer) + done, count - done, offset + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// True when `fileSize` is where the open file's SAUCE data begins, or the one
// byte before it; for a file without a record, when it is the file's length.
bool SizeFits(int fd, uint32_t fileSize, off_t length) {
  Record record;
  Place place;
  if (!Find(fd, record, nullptr, place)) return length == off_t(fileSize);
  return FileSizeConsistent(fileSize, place);
}

// Replaces what follows `at` with `tail`, the whole or nothing: the room is
// reserved first, and a write that fails puts the old bytes back.
Result ReplaceTail(int fd, off_t at, off_t length, const std::string& tail) {
  const off_t newLength = at + off_t(tail.size());
  if (newLength > length &&
      fallocate(fd, FALLOC_FL_KEEP_SIZE, length, newLength - length) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS)
    return Failed(Fault::Reserve, errno);

  // What stood there is a trailer (SizeFits held): small.
  std::string old(size_t(length - at), '\0');
  if (ReadAt(fd, old.data(), old.size(), at) != long(old.size()))
    return Failed(Fault::Write, errno ? errno : EIO);
  auto restore = [&](Fault fault, int error) {
    WriteAll(fd, old.data(), old.size(), at);
    ftruncate(fd, length);
    return Failed(fault, error);
  };
  if (SauceWriteFault) {
    if (const int error = SauceWriteFault()) {
      // As a write that got half way: part of the new tail is on disk.
      WriteAll(fd, tail.data(), tail.size() / 2, at);
      return restore(Fault::Write, error);
    }
  }
  if (!WriteAll(fd, tail.data(), tail.size(), at)) return restore(Fault::Write, errno);
  if (newLength < length && ftruncate(fd, newLength) != 0)
    return restore(Fault::Truncate, errno);
  return {};
}

}  // namespace

bool IdentifyFile(const std::string& fileName, FileIdentity& identity) {
  struct stat status;
  if (stat(fileName.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  identity = {status.st_dev, status.st_ino};
  return true;
}

Result Load(const std::string& fileName, Record& record, CommentBlock& block,
                      Place& place) {
  Blank(record, block);
  place = {};
  const int fd = OpenRegularFile(fileName, false);
  if (fd < 0) return Failed(Fault::Open, errno);
  const bool found = Find(fd, record, &block, place);
  close(fd);
  if (found) return {};
  Blank(record, block);
  return Failed(Fault::NoRecord);
}

Result Store(const std::string& fileName, Record& record,
                       const CommentBlock& block, const FileIdentity* expected, bool apply,
                       int lines) {
  if (lines < 0) lines = UsedCommentLines(block);
  record.Comments = uint8_t(lines);

  Result result;
  const int fd = OpenForChange(fileName, result);
  if (fd < 0) return result;
  struct stat status;
  if (fstat(fd, &status) != 0) {
    result = Failed(Fault::Stat, errno);
  } else if (expected && !(FileIdentity{status.st_dev, status.st_ino} == *expected)) {
    result = Failed(Fault::Changed);
  } else if (!SizeFits(fd, record.FileSize, status.st_size)) {
    // The file is checked through the descriptor that then changes it, so
    // the file cut is the one whose size was checked.
    result = Failed(Fault::Changed);
  } else if (apply) {
    if (AfterSauceCheck) AfterSauceCheck(fileName);
    result = ReplaceTail(fd, off_t(record.FileSize), status.st_size, Tail(record, block, lines));
  }
  close(fd);
  return result;
}

Result Strip(const std::string& fileName, Record& record,
                       CommentBlock& block, Place& place, bool apply) {
  Blank(record, block);
  place = {};
  Result opened;
  int fd = apply ? OpenForChange(fileName, opened) : -1;
  const bool writable = fd >= 0;
  if (!writable) fd = OpenRegularFile(fileName, false);
  if (fd < 0) return Failed(Fault::Open, errno);

  Result result;
  if (!Find(fd, record, &block, place)) {
    Blank(record, block);
    place = {};
    result = Failed(Fault::NoRecord);
  } else if (!FileSizeConsistent(record.FileSize, place)) {
    result = Failed(Fault::FileSizeMismatch);
  } else if (!apply) {
    // the check is all
  } else if (!writable) {
    result = opened;
  } else {
    if (AfterSauceCheck) AfterSauceCheck(fileName);
    if (ftruncate(fd, off_t(record.FileSize)) != 0) result = Failed(Fault::Truncate, errno);
  }
  close(fd);
  return result;
}

Result RepairFileSize(const std::string& fileName, uint32_t& fileSize, bool apply) {
  Result result;
  int fd = apply ? OpenForChange(fileName, result) : OpenRegularFile(fileName, false);
  if (fd < 0) return result.fault != Fault::None ? result : Failed(Fault::Open, errno);

  Record record;
  Place place;
  if (!Find(fd, record, nullptr, place)) {
    result = Failed(Fault::NoRecord);
  } else if (FileSizeConsistent(record.FileSize, place)) {
    fileSize = record.FileSize;  // nothing to mend
  } else {
    const int64_t start = DataStart(place);
    uint8_t before = 0;
    const int byteBefore = start > 0 && ReadAt(fd, &before, 1, start - 1) == 1 ? before : -1;
    fileSize = RepairedFileSize(place, byteBefore);
    if (apply) {
      const uint8_t bytes[4] = {uint8_t(fileSize), uint8_t(fileSize >> 8), uint8_t(fileSize >> 16),
                                uint8_t(fileSize >> 24)};
      if (!WriteAll(fd, bytes, sizeof bytes, place.recordPos + FileSizeOffset))
        result = Failed(Fault::Write, errno);
    }
  }
  close(fd);
  return result;
}

}  // namespace sauce
