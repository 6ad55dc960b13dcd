// Status-line messages, the fatal error report and the banner line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Printed on standard output at start, at the end and in every fatal error
// report.
inline constexpr std::string_view BannerLine =
    "PRISM ][ V1.1  (C) 1996 Wanderlee/Kelp Productions";

// Shows `text` on the status line (from column 2) with "Press [Enter]" at
// column 67, all in `attribute`, waits for Enter (other keys are thrown
// away) and puts the row back as it was. A text longer than MessageWidth
// characters is cut so that it never runs under the prompt.
constexpr size_t MessageWidth = 64;
void ShowMessage(std::string_view text, uint8_t attribute);

// Resets the text mode (standard glyphs), prints an empty line, the banner
// line, an empty line, "FATAL ERROR :" with the bell character and `text`
// on standard output, and ends the program with exit code 1.
[[noreturn]] void FatalError(std::string_view text);
