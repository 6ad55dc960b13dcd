// Opening the files that prism reads and changes: only ever a regular file,
// and for writing only one that has a write permission bit.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace sauce {

// Opens `fileName` (relative to the current directory) for reading, or for
// reading and writing, and returns the descriptor, or -1 with errno set:
// EISDIR for a directory, ENXIO for anything else that is not a regular file.
//
// The name is looked up once, without opening what it names; only when that
// is a regular file is it opened, through the same lookup, so that a name
// swapped meanwhile for a pipe or a device is never opened. A file without
// any write permission bit is read-only for every user, root included, as
// the DOS attribute was: opening it for writing fails with EACCES. With
// `status`, the file's status as it was looked at goes there.
int OpenRegularFile(const std::string& fileName, bool forWriting, struct stat* status = nullptr);

// Reads up to `count` bytes at `offset`; the number read (short only at the
// end of the file), -1 on an error.
long ReadAt(int fd, void* buffer, size_t count, long offset);

}  // namespace sauce
