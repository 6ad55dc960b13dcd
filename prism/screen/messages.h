// Status-line messages and the fatal error report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "prism/core/version.h"

// Shows `text` on the status line (from column 2) with "Press [Enter]" at
// column 67, all in `attribute`, waits for Enter (other keys are thrown
// away) and puts the row back as it was. A text longer than MessageWidth
// characters is cut so that it never runs under the prompt.
constexpr size_t MessageWidth = 64;
void ShowMessage(std::string_view text, uint8_t attribute);

// White on red: a problem with one file, on the status line (and the
// question that may follow it there).
constexpr uint8_t ErrorAttribute = 0x4F;

// ShowMessage in ErrorAttribute: the program carries on once the user has
// read it.
void ShowError(std::string_view text);

// `words`, then ": " and `reason` when the whole fits MessageWidth; the
// words alone when it does not, so that a message is never cut mid-word.
std::string WithReason(std::string_view words, std::string_view reason);

// Resets the text mode (standard glyphs), prints an empty line, the banner
// line, an empty line, "FATAL ERROR :" with the bell character and `text`
// (as ReportText) on standard output, and ends the program with exit code 1.
[[noreturn]] void FatalError(std::string_view text);
