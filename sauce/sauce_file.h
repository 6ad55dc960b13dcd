// Reading, writing, removing and repairing the SAUCE trailer of a file.
// Each operation opens the file once and does its checks and its change
// through that one descriptor; a failure is returned as a value (what
// failed and the system's error number) for the caller to word, and
// leaves the file byte for byte as it was.
#pragma once

#include <sys/types.h>

#include <cstdint>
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
  Reserve,           // no room for the new trailer
  Write,
  Truncate,
};

struct Result {
  Fault fault = Fault::None;
  int error = 0;  // errno for Open, Stat, Reserve, Write and Truncate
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

// Blanks `record` and `block`, then reads the file's trailer into them.
// NoRecord (or Open) when the file has none.
Result Load(const std::string& fileName, Record& record, CommentBlock& block,
                      Place& place);

// Writes `record` and the used lines of `block` after the record's FileSize,
// replacing the trailer that stood there. Only when FileSize is where the
// file's SAUCE data begins (its length when it has none), so a file that
// changed since its record was read is never cut; and, with `expected`,
// only into that very file. The room the new trailer needs is reserved
// before anything changes. Sets the record's Comments to `lines`, or when
// that is -1 to the number of the last line that is not blank. With `apply`
// false, does every check and changes nothing.
Result Store(const std::string& fileName, Record& record,
                       const CommentBlock& block, const FileIdentity* expected = nullptr,
                       bool apply = true, int lines = -1);

// Cuts the file at its record's FileSize when that is consistent. The
// trailer found is left in `record`, `block` and `place` (blank when none).
// A file that cannot be written is still read, so that a missing record or
// a wrong FileSize is reported before ReadOnly or Open. With `apply` false,
// only checks.
Result Strip(const std::string& fileName, Record& record,
                       CommentBlock& block, Place& place, bool apply = true);

// Sets the record's FileSize to where the file's SAUCE data begins (the
// end-of-file byte before it, when there is one), writing those four bytes
// only. `fileSize` gets the value the record then holds. With `apply`
// false, only computes it.
Result RepairFileSize(const std::string& fileName, uint32_t& fileSize, bool apply = true);

// Called, when set, between the check and the change of Store and
// Strip: tests swap the file's name there.
extern void (*AfterSauceCheck)(const std::string& fileName);
// Called, when set, in place of the write of the new trailer: tests make
// it fail (returning an errno) to see that the file is put back.
extern int (*SauceWriteFault)();

}  // namespace sauce
