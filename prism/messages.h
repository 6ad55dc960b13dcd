// Status-line messages, the fatal error report and the banner line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Printed on standard output at start, at the end and in every fatal error
// report.
inline constexpr std::string_view BannerLine =
    "PRISM ][ V1.1  (C) 1996 Wanderlee/Kelp Productions";

// What "--version" prints: the version the title band shows (V1.10; the
// banner line keeps its own older "V1.1").
inline constexpr std::string_view VersionLine = "prism V1.10\n";

// Shows `text` on the status line (from column 2) with "Press [Enter]" at
// column 67, all in `attribute`, waits for Enter (other keys are thrown
// away) and puts the row back as it was. A text longer than MessageWidth
// characters is cut so that it never runs under the prompt.
constexpr size_t MessageWidth = 64;
void ShowMessage(std::string_view text, uint8_t attribute);

// `words`, then ": " and `reason` when the whole fits MessageWidth; the
// words alone when it does not, so that a message is never cut mid-word.
std::string WithReason(std::string_view words, std::string_view reason);

// `text` for a report on the normal screen: each control character (0-31
// and 127) becomes the UTF-8 of its code page 437 glyph, as the screen
// shows it, so that a report shows what a file holds and the terminal acts
// on none of it. Other bytes pass as they are.
std::string ReportText(std::string_view text);

// Resets the text mode (standard glyphs), prints an empty line, the banner
// line, an empty line, "FATAL ERROR :" with the bell character and `text`
// (as ReportText) on standard output, and ends the program with exit code 1.
[[noreturn]] void FatalError(std::string_view text);
