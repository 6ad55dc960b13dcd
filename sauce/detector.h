// Running an extension detector: a program outside the system that may
// rewrite a file's first record.
#pragma once

#include <string>

#include "sauce/sauce_record.h"

namespace sauce {

// True when `path` is a regular file this process may execute: a detector
// that could run. Tells nothing of what it will do.
bool CanRunDetector(const std::string& path);

// Runs the detector at `path` on `fileName`: the record goes to it in an
// unnamed 128-byte file in memory, whose path (/proc/self/fd/N, open in
// the detector as its descriptor N) is its second argument; it comes back
// into `record` when the detector has exited and left exactly 128 bytes
// there. Nothing is made in any directory, so a prism killed meanwhile
// leaves nothing behind. A detector that is missing, cannot start or is
// killed changes nothing. No shell is involved, and the detector gets no
// terminal: its standard input, output and error are /dev/null. True when
// the record came back.
bool RunDetector(const std::string& path, const std::string& fileName, Record& record);

// Takes what a detector left as the record when it is one (it says
// "SAUCE"): anything else would be saved as 128 bytes of junk behind the
// art, which no reader takes for a record. True when taken.
bool TakeDetectorRecord(const Record& returned, Record& record);

}  // namespace sauce
