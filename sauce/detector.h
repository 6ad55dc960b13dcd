// Running an extension detector: a program outside the system that may
// rewrite a file's first record.
#pragma once

#include <string>

#include "sauce/sauce_record.h"

namespace sauce {

// Runs the detector at `path` on `fileName`: the record goes to it in a
// temporary file of 128 bytes ($TMPDIR, else /tmp), named as its second
// argument, and comes back into `record` when the detector has exited and
// left exactly 128 bytes there. A detector that is missing, cannot start or
// is killed changes nothing. No shell is involved, and the detector gets no
// terminal: its standard input, output and error are /dev/null. True when
// the record came back.
bool RunDetector(const std::string& path, const std::string& fileName, Record& record);

// Takes what a detector left as the record when it is one (it says
// "SAUCE"): anything else would be saved as 128 bytes of junk behind the
// art, which no reader takes for a record. True when taken.
bool TakeDetectorRecord(const Record& returned, Record& record);

}  // namespace sauce
