// Autodetection on the screen: the first record of a file that has none,
// with the notice on the status line while it is made (see
// prism/core/first_record.h).
#pragma once

#include <string>

// Fills the in-memory SauceRecord for `fileName` (a file of the current
// directory without a record) with the notice on the status line. Writes
// nothing to the file.
void Autodetect(const std::string& fileName);
