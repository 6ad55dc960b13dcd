// How many colours the terminal draws: what the user forces, what the
// environment and the terminfo entry say, and what the terminal answers to
// queries sent as the full screen starts. TERM alone under-sells many
// terminals (Debian's xterm says "xterm" and draws direct colours).
#pragma once

#include <string>
#include <string_view>

#include "console/terminal/terminal_writer.h"

namespace console {

// The environment variable that forces the depth: "16", "256" or "24bit".
inline constexpr const char* ForceColorsVariable = "CONSOLE_COLORS";

struct ColorEvidence {
  std::string forced, colorTerm, term;  // the variables as set, "" when not
  int terminfoColors = -1;              // the entry's "colors", -1 without one
  bool terminfoDirect = false;          // the entry's "RGB" flag
  // The terminal's answers to ColorQuery.
  bool answered = false;      // it answered the last query (device attributes)
  bool echoesDirect = false;  // it reported a direct colour set as such
  bool palette256 = false;    // it reported palette colour 255
  int deviceType = -1;        // first number of its secondary device attributes
};

// The variables and the terminfo entry of $TERM.
ColorEvidence ColorEvidenceFromEnvironment();
// False when the answer cannot change the decision (forced, COLORTERM, the
// Linux console, which knows none of the queries).
bool ColorQueryWanted(const ColorEvidence& evidence);
// Sets a direct colour and asks it back (DECRQSS), asks for palette colour
// 255 and for both device attributes; the primary ones come last, so their
// answer says that every answer is in. Leaves the pen at the default.
std::string ColorQuery();
// Takes an answer to ColorQuery; false when `raw` is none.
bool TakeColorReply(std::string_view raw, ColorEvidence& evidence);
ColorMode DecideColorMode(const ColorEvidence& evidence);

// How long the start waits for the answers of a terminal that may never
// give them.
constexpr int ColorReplyTimeoutMs = 200;

}  // namespace console
