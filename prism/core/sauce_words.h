// The words for what a SAUCE operation met, for the status line and the
// command line alike.
#pragma once

#include <string>

#include "sauce/sauce_file.h"

// The system's words for a system error, "read-only", "the file changed on
// disk", ...; empty for success.
std::string SauceReason(const sauce::Result& result);
