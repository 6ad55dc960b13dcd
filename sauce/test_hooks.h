// Hooks into the SAUCE library for tests only: no program sets them.
#pragma once

#include <string>

namespace sauce {

// Called, when set, between the check and the change of a RecordFile's
// Write, Strip and RepairFileSize (under the lock): tests swap the file's
// name there, or start another writer.
extern void (*AfterSauceCheck)(const std::string& fileName);

// Called, when set, after each step of a RecordFile's Write that changes
// the file: tests look at the file there as a reader would.
extern void (*AfterSauceWriteStep)(const std::string& fileName);

// Called, when set, in place of the write of a new trailer: tests make it
// fail (returning an errno) to see that the file is put back.
extern int (*SauceWriteFault)();

}  // namespace sauce
