// Reading, writing, removing and repairing the SAUCE trailer of a file.
//
// Every change goes through a RecordFile: it opens the file once, takes an
// exclusive lock on it, reads the trailer, lets the caller decide, and
// writes, all through that one descriptor and under that one lock, so that
// two writers (two prism runs, the batch and the edit form) take turns and
// never tangle a file. A failure is returned as a value (what failed and
// the system's error number) for the caller to word, and leaves the file
// byte for byte as it was.
//
// Readers take no lock. A writer that replaces a record first spoils the
// old record's "SAUCE", writes the new trailer without its own, cuts the
// file and writes "SAUCE" last; and Find reads a trailer twice and takes it
// only when both reads agree. So a reader sees the old record, no record,
// or the new one, never a mixture of the two.
#pragma once

#include <sys/types.h>

#include <ctime>

#include <cstdint>
#include <span>
#include <string>

#include "sauce/sauce_record.h"

namespace sauce {

enum class Fault : uint8_t {
  None,
  Open,              // the file could not be opened: `error` says why
  ReadOnly,          // the file has no write permission bit
  NoRecord,          // the file does not end in a record
  FileSizeMismatch,  // the record's FileSize is not where its SAUCE data begins
  Changed,           // not the file, or not the length, the record was read from
  Stat,              // its size could not be read
  Date,              // its date could not be read
  Read,              // its trailer could not be read
  Lock,              // the lock against other writers could not be taken
  Reserve,           // no room for the new trailer
  Write,
  Truncate,
};

struct Result {
  Fault fault = Fault::None;
  int error = 0;  // errno for Open, Stat, Read, Lock, Reserve, Write and Truncate
  explicit operator bool() const { return fault == Fault::None; }
};

// Which file a name led to, so that a later write can tell whether the
// name still leads there.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file at `fileName`; false when there is none.
bool IdentifyFile(const std::string& fileName, FileIdentity& identity);

// Reads the trailer at the end of the open file of `length` bytes (fstat's,
// when not given): the record, its place, and the comment lines it
// announces into `block` when one is given. NoRecord when the file does not
// end in one; Read (with errno) when its bytes could not be read; Changed
// when it would not hold still long enough to be read twice alike.
Result Find(int fd, int64_t length, Record& record, CommentBlock* block, Place& place);
Result Find(int fd, Record& record, CommentBlock* block, Place& place);

// Blanks `record` and `block`, then reads the file's trailer into them.
// NoRecord, Open or Read when there is none to be had.
Result Load(const std::string& fileName, Record& record, CommentBlock& block, Place& place);

// The bytes at a file's end that a read of its trailer took.
struct TrailerBytes {
  uint8_t data[LongestTrailer + 1];  // one more, to see that a file grew
  static_assert(LongestTrailer >= 4096, "a writer's first read fits");
  int64_t at = 0;
  size_t count = 0;
};

// One file's trailer, read and changed through one descriptor. What Open
// found stays readable until the object ends; a change checks what it
// needs against it. For Intent::Change the file is locked (an OFD lock on
// the whole file, see docs/prism.md) from Open until the object ends.
class RecordFile {
 public:
  // How far the changes go: each checks the record as found (and, but for
  // Look, the right to write) and writes only with Change.
  enum class Intent : uint8_t {
    Look,      // judge only: opened for reading, no lock
    Rehearse,  // a dry run: opened for writing when it can be, no lock
    Change,    // opened for writing and locked
  };

  RecordFile() = default;
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens `fileName`, locks it (Change) and reads its trailer; the comment
  // lines go into `block` when one is given (blank, as the record is, when
  // the file has none). A file that cannot be opened for writing is opened
  // for reading, so that its record is still judged: Access() then says
  // why it cannot be changed, and every change returns that. With
  // `expected`, a change is made only in that very file. Fails (Open,
  // Stat, Lock, Read, Changed) only when the trailer cannot be had at all.
  Result Open(const std::string& fileName, Intent intent, CommentBlock* block = nullptr,
              const FileIdentity* expected = nullptr);

  bool HasRecord() const { return found_; }
  // When the file was last changed, as Open found it.
  time_t ModifiedTime() const { return modified_; }
  const Record& FoundRecord() const { return record_; }  // blank when none
  const Place& FoundPlace() const { return place_; }     // -1s when none
  int64_t Length() const { return length_; }
  // The open file, for a caller that reads more of it (a first record's
  // size, date and contents). Never written through by anyone else.
  int Descriptor() const { return fd_; }
  // The whole file when Open read all of it (a small file), else nothing.
  std::span<const uint8_t> FirstBytes() const;
  // Success when the file can be changed; else ReadOnly or Open.
  const Result& Access() const { return access_; }

  // Writes `record` and the first `lines` lines of `block` (-1: up to the
  // last that is not blank; the record's Comments is set to the number)
  // after the record's FileSize, replacing the trailer that stood there.
  // Only when FileSize is where the file's SAUCE data begins (its length
  // when it has none), so a file that changed since its record was read is
  // never cut. The room a longer trailer needs is reserved before old bytes
  // are overwritten, and a write that fails puts the old bytes back (a
  // record added after the art is cut back). The steps are ordered so that
  // a reader meanwhile sees the old record, none, or the new one.
  Result Write(Record& record, const CommentBlock& block, int lines = -1);
  // Cuts the file at its record's FileSize: NoRecord without one,
  // FileSizeMismatch when FileSize is not where its SAUCE data begins.
  Result Strip();
  // Sets the record's FileSize to where the file's SAUCE data begins (the
  // end-of-file byte before it, when there is one), writing those four
  // bytes only, when it is not consistent already. `fileSize` gets the
  // value the record then holds. NoRecord without one.
  Result RepairFileSize(uint32_t& fileSize);

 private:
  // The checks every change makes before it touches the file.
  Result ReadyToChange() const;
  void Close();

  int fd_ = -1;
  Intent intent_ = Intent::Look;
  bool found_ = false;
  Record record_{};
  Place place_;
  int64_t length_ = 0;
  time_t modified_ = 0;
  TrailerBytes read_;  // what a failed Write puts back
  Result access_;
  FileIdentity identity_, expected_;
  bool checkIdentity_ = false;
  std::string fileName_;
};

// One RecordFile each: open, change, close.
//
// Store writes `record` and the used lines of `block` (RecordFile::Write);
// with `apply` false it does every check and changes nothing.
Result Store(const std::string& fileName, Record& record, const CommentBlock& block,
             const FileIdentity* expected = nullptr, bool apply = true, int lines = -1);

// Cuts the file at its record's FileSize when that is consistent. The
// trailer found is left in `record`, `block` and `place` (blank when none).
// A file that cannot be written is still read, so that a missing record or
// a wrong FileSize is reported before ReadOnly or Open. With `apply` false,
// only checks.
Result Strip(const std::string& fileName, Record& record, CommentBlock& block, Place& place,
             bool apply = true);

// RecordFile::RepairFileSize; with `apply` false, only computes the value.
Result RepairFileSize(const std::string& fileName, uint32_t& fileSize, bool apply = true);

}  // namespace sauce
