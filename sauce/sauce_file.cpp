#include "sauce/sauce_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include "sauce/regular_file.h"
#include "sauce/test_hooks.h"

namespace sauce {

void (*AfterSauceCheck)(const std::string& fileName) = nullptr;
void (*AfterSauceWriteStep)(const std::string& fileName) = nullptr;
int (*SauceWriteFault)() = nullptr;

namespace {

constexpr off_t FileSizeOffset = offsetof(Record, FileSize);
// A reader's first read takes the record and, mostly, the comment lines
// before it. A writer's takes a page: the whole of a small file, whose first
// bytes a first record is made from.
constexpr size_t ReaderFirstRead = 1024, WriterFirstRead = 4096;
// A trailer that differs between two reads this many times running is
// being rewritten without pause: the reader gives up.
constexpr int ReadAttempts = 16;

Result Failed(Fault fault, int error = 0) { return {fault, error}; }

// Opens for reading and writing; a file without a write permission bit is
// ReadOnly rather than a bare EACCES.
int OpenForChange(const std::string& fileName, Result& result, struct stat* status) {
  const int fd = OpenRegularFile(fileName, true, status);
  if (fd < 0) {
    const int error = errno;
    struct stat named;
    const bool noWriteBit = error == EACCES && stat(fileName.c_str(), &named) == 0 &&
                            (named.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    result = noWriteBit ? Failed(Fault::ReadOnly, error) : Failed(Fault::Open, error);
  }
  return fd;
}

// An OFD lock on the whole file, waited for. It belongs to this open file,
// not to the process: closing another descriptor of the same file (a
// reader's, autodetection's) does not drop it, as it would a classic fcntl
// lock; and it conflicts with the classic locks other programs take.
Result LockWholeFile(int fd) {
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  while (fcntl(fd, F_OFD_SETLKW, &lock) != 0)
    if (errno != EINTR) return Failed(Fault::Lock, errno);
  return {};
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

// Reads `count` bytes at `at` into `buffer`: Read on an error, Changed when
// the file ends sooner (it was cut meanwhile).
Result ReadRange(int fd, uint8_t* buffer, size_t count, int64_t at) {
  const long got = ReadAt(fd, buffer, count, long(at));
  if (got < 0) return Failed(Fault::Read, errno);
  return size_t(got) == count ? Result{} : Failed(Fault::Changed);
}

// Reads the last `count` bytes of a file of `length` bytes, and one more:
// a file that is no longer `length` bytes long is Changed (and looked at
// afresh), so that no fstat is needed to tell that it still is.
Result ReadEnd(int fd, uint8_t* buffer, size_t count, int64_t length) {
  const off_t at = off_t(length) - off_t(count);
  size_t done = 0;
  // A read that stops short of what was asked has met the end of the file:
  // one read, mostly.
  while (done < count) {
    const ssize_t n = pread(fd, buffer + done, count + 1 - done, at + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed(Fault::Read, errno);
    if (n == 0) break;
    done += size_t(n);
  }
  return done == count ? Result{} : Failed(Fault::Changed);
}

// A trailer read once: the file's last bytes, and from where its SAUCE
// data begins when the comment block starts before them. `bytes` keeps what
// was parsed, for a second read to compare and a write to put back.
Result ReadTrailerOnce(int fd, int64_t length, Record& record, CommentBlock* block, Place& place,
                       size_t firstRead, TrailerBytes& bytes) {
  bytes.count = size_t(std::min<int64_t>(length, int64_t(firstRead)));
  bytes.at = length - int64_t(bytes.count);
  if (Result read = ReadEnd(fd, bytes.data, bytes.count, length); !read) return read;
  Parsed parsed = Parse({bytes.data, bytes.count}, uint64_t(length), record, block, place);
  // Twice at most: the first read holds the record whenever there is one.
  for (int round = 0; parsed == Parsed::ShortTail && round < 2; ++round) {
    bytes.at = DataStart(place);
    bytes.count = size_t(length - bytes.at);  // at most LongestTrailer: the record announces no more
    if (Result read = ReadEnd(fd, bytes.data, bytes.count, length); !read) return read;
    parsed = Parse({bytes.data, bytes.count}, uint64_t(length), record, block, place);
  }
  return parsed == Parsed::Found ? Result{} : Failed(Fault::NoRecord);
}

// Reads the trailer of the file thought `length` bytes long (set to what it
// is when that was wrong); with `twice`, reads its bytes again and takes
// them only when both reads agree, so that a writer caught half way is
// never taken for a record.
Result FindTrailer(int fd, int64_t& length, Record& record, CommentBlock* block, Place& place, bool twice,
                   size_t firstRead, TrailerBytes& bytes) {
  for (int attempt = 0; attempt < ReadAttempts; ++attempt) {
    if (attempt > 0) {
      struct stat status;
      if (fstat(fd, &status) != 0) return Failed(Fault::Stat, errno);
      length = status.st_size;
    }
    const Result read = ReadTrailerOnce(fd, length, record, block, place, firstRead, bytes);
    if (read.fault == Fault::Changed) continue;
    if (!read || !twice) return read;
    uint8_t again[LongestTrailer + 1];
    const Result reread = ReadEnd(fd, again, bytes.count, length);
    if (reread.fault == Fault::Read) return reread;
    if (reread && std::memcmp(bytes.data, again, bytes.count) == 0) return {};
  }
  place = {};
  return Failed(Fault::Changed);
}

}  // namespace

bool IdentifyFile(const std::string& fileName, FileIdentity& identity) {
  struct stat status;
  if (stat(fileName.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  identity = {status.st_dev, status.st_ino};
  return true;
}

Result Find(int fd, int64_t length, Record& record, CommentBlock* block, Place& place) {
  TrailerBytes bytes;
  return FindTrailer(fd, length, record, block, place, true, ReaderFirstRead, bytes);
}

Result Find(int fd, Record& record, CommentBlock* block, Place& place) {
  struct stat status;
  if (fstat(fd, &status) != 0) return Failed(Fault::Stat, errno);
  return Find(fd, status.st_size, record, block, place);
}

Result Load(const std::string& fileName, Record& record, CommentBlock& block, Place& place) {
  Blank(record, block);
  place = {};
  const int fd = OpenRegularFile(fileName, false);
  if (fd < 0) return Failed(Fault::Open, errno);
  const Result found = Find(fd, record, &block, place);
  close(fd);
  if (!found) {
    Blank(record, block);
    place = {};
  }
  return found;
}

// ---- RecordFile -------------------------------------------------------------

RecordFile::~RecordFile() { Close(); }

void RecordFile::Close() {
  // Closing the one descriptor of the open file releases its lock.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

Result RecordFile::Open(const std::string& fileName, Intent intent, CommentBlock* block,
                        const FileIdentity* expected) {
  Close();
  intent_ = intent;
  fileName_ = fileName;
  checkIdentity_ = expected != nullptr;
  if (expected) expected_ = *expected;
  found_ = false;
  place_ = {};
  block ? Blank(record_, *block) : Blank(record_);

  access_ = {};
  struct stat status;
  if (intent == Intent::Look)
    access_ = Failed(Fault::Open, EBADF);  // opened for reading only
  else
    fd_ = OpenForChange(fileName, access_, &status);
  if (fd_ < 0) {
    fd_ = OpenRegularFile(fileName, false, &status);
    if (fd_ < 0) return Failed(Fault::Open, errno);
  }
  length_ = status.st_size;
  modified_ = status.st_mtime;
  identity_ = {status.st_dev, status.st_ino};
  // Other writers wait from here until this object ends: the trailer read
  // now is the one the change replaces.
  const bool locked = intent == Intent::Change && access_;
  if (locked) {
    if (Result lock = LockWholeFile(fd_); !lock) {
      Close();
      return lock;
    }
  }

  // The length was taken before the lock; the read tells whether it still
  // holds. Under the lock no writer of ours is half way: one read is enough.
  const Result found = FindTrailer(fd_, length_, record_, block, place_, !locked, WriterFirstRead, read_);
  if (found) {
    found_ = true;
    return {};
  }
  block ? Blank(record_, *block) : Blank(record_);
  place_ = {};
  if (found.fault == Fault::NoRecord) return {};
  Close();
  return found;
}

std::span<const uint8_t> RecordFile::FirstBytes() const {
  if (fd_ < 0 || read_.at != 0) return {};
  return {read_.data, read_.count};
}

Result RecordFile::ReadyToChange() const {
  if (!access_) return access_;
  if (checkIdentity_ && !(identity_ == expected_)) return Failed(Fault::Changed);
  return {};
}

Result RecordFile::Write(Record& record, const CommentBlock& block, int lines) {
  if (lines < 0) lines = UsedCommentLines(block);
  record.Comments = uint8_t(lines);
  if (intent_ != Intent::Look) {
    if (Result ready = ReadyToChange(); !ready) return ready;
  }
  // FileSize must be where the SAUCE data begins (or the byte before it),
  // or the file's length when it has none: then the file is the one whose
  // record was read, and what is cut is the old trailer and nothing else.
  const bool fits = found_ ? FileSizeConsistent(record.FileSize, place_) : length_ == int64_t(record.FileSize);
  if (!fits) return Failed(Fault::Changed);
  if (intent_ != Intent::Change) return {};
  if (AfterSauceCheck) AfterSauceCheck(fileName_);

  std::string tail = Tail(record, block, lines);
  const off_t at = off_t(record.FileSize), length = off_t(length_);
  const off_t newLength = at + off_t(tail.size());
  // The room is reserved before old bytes are overwritten. A record added
  // after the art overwrites nothing: a failed write is cut back.
  if (newLength > length && at < length &&
      fallocate(fd_, FALLOC_FL_KEEP_SIZE, length, newLength - length) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS)
    return Failed(Fault::Reserve, errno);

  // What stood there is a trailer (FileSize fits): small, and mostly read
  // already.
  std::string old(size_t(length - at), '\0');
  if (at >= read_.at && int64_t(length) == read_.at + int64_t(read_.count)) {
    std::memcpy(old.data(), read_.data + (at - read_.at), old.size());
  } else if (Result read = ReadRange(fd_, reinterpret_cast<uint8_t*>(old.data()), old.size(), at); !read) {
    return read.fault == Fault::Read ? read : Failed(Fault::Changed);
  }
  auto restore = [&](Fault fault, int error) {
    WriteAll(fd_, old.data(), old.size(), at);
    ftruncate(fd_, length);
    return Failed(fault, error);
  };

  // A reader that looks meanwhile must see the old record, none, or the
  // new one: the old record's "SAUCE" goes first, the new one's comes
  // last. A record added to a file without one needs neither: until the
  // write is whole, the file's last bytes are not a record.
  const off_t newRecordAt = newLength - off_t(sizeof record);
  const char signature = tail[size_t(newRecordAt - at)];
  auto stepDone = [&] {
    if (AfterSauceWriteStep) AfterSauceWriteStep(fileName_);
  };
  if (found_) {
    tail[size_t(newRecordAt - at)] = '\0';
    if (!WriteAll(fd_, "", 1, length - off_t(sizeof record))) return restore(Fault::Write, errno);
    stepDone();
  }
  if (SauceWriteFault) {
    if (const int error = SauceWriteFault()) {
      // As a write that got half way: part of the new tail is on disk.
      WriteAll(fd_, tail.data(), tail.size() / 2, at);
      return restore(Fault::Write, error);
    }
  }
  if (!WriteAll(fd_, tail.data(), tail.size(), at)) return restore(Fault::Write, errno);
  stepDone();
  if (newLength < length) {
    if (ftruncate(fd_, newLength) != 0) return restore(Fault::Truncate, errno);
    stepDone();
  }
  if (found_) {
    if (!WriteAll(fd_, &signature, 1, newRecordAt)) return restore(Fault::Write, errno);
    stepDone();
  }
  return {};
}

Result RecordFile::Strip() {
  if (!found_) return Failed(Fault::NoRecord);
  if (!FileSizeConsistent(record_.FileSize, place_)) return Failed(Fault::FileSizeMismatch);
  if (intent_ == Intent::Look) return {};
  if (Result ready = ReadyToChange(); !ready) return ready;
  if (intent_ != Intent::Change) return {};
  if (AfterSauceCheck) AfterSauceCheck(fileName_);
  // One cut: a reader sees the trailer whole or not at all.
  if (ftruncate(fd_, off_t(record_.FileSize)) != 0) return Failed(Fault::Truncate, errno);
  return {};
}

Result RecordFile::RepairFileSize(uint32_t& fileSize) {
  if (intent_ != Intent::Look) {
    if (Result ready = ReadyToChange(); !ready) return ready;
  }
  if (!found_) return Failed(Fault::NoRecord);
  if (FileSizeConsistent(record_.FileSize, place_)) {
    fileSize = record_.FileSize;  // nothing to mend
    return {};
  }
  const int64_t start = DataStart(place_);
  uint8_t before = 0;
  int byteBefore = -1;
  if (start > 0) {
    if (Result read = ReadRange(fd_, &before, 1, start - 1); !read) return read;
    byteBefore = before;
  }
  fileSize = RepairedFileSize(place_, byteBefore);
  if (intent_ != Intent::Change) return {};
  if (AfterSauceCheck) AfterSauceCheck(fileName_);
  const uint8_t bytes[4] = {uint8_t(fileSize), uint8_t(fileSize >> 8), uint8_t(fileSize >> 16),
                            uint8_t(fileSize >> 24)};
  if (!WriteAll(fd_, bytes, sizeof bytes, place_.recordPos + FileSizeOffset)) return Failed(Fault::Write, errno);
  record_.FileSize = fileSize;
  return {};
}

// ---- One change each --------------------------------------------------------

Result Store(const std::string& fileName, Record& record, const CommentBlock& block,
             const FileIdentity* expected, bool apply, int lines) {
  if (lines < 0) lines = UsedCommentLines(block);
  record.Comments = uint8_t(lines);
  RecordFile file;
  const Result opened =
      file.Open(fileName, apply ? RecordFile::Intent::Change : RecordFile::Intent::Rehearse, nullptr, expected);
  return opened ? file.Write(record, block, lines) : opened;
}

Result Strip(const std::string& fileName, Record& record, CommentBlock& block, Place& place, bool apply) {
  RecordFile file;
  const Result opened =
      file.Open(fileName, apply ? RecordFile::Intent::Change : RecordFile::Intent::Look, &block);
  record = file.FoundRecord();
  place = file.FoundPlace();
  return opened ? file.Strip() : opened;
}

Result RepairFileSize(const std::string& fileName, uint32_t& fileSize, bool apply) {
  RecordFile file;
  const Result opened = file.Open(fileName, apply ? RecordFile::Intent::Change : RecordFile::Intent::Look);
  return opened ? file.RepairFileSize(fileSize) : opened;
}

}  // namespace sauce
