// The art viewer: a file's art shown as a VGA showed it, in the console's
// video memory, with its own cell width, blink or iCE colours, palette and
// font; scrolled and panned by the keys, with a status line.
#pragma once

#include <string>
#include <string_view>

#include "art/art_reader.h"
#include "prism/core/art_display.h"
#include "prism/core/art_file.h"

// The viewer's screen: the art on rows 1-23, the status line on row 24 (as
// prism's own), row 25 black, so a terminal of 24 rows shows it all.
constexpr int ArtRows = 23, ArtStatusRow = 24;
constexpr int PanStep = 8;  // columns Left and Right move wide art

// Shows `canvas` until Esc or F3; `shownName` names it on the status line.
void RunArtViewer(const art::Canvas& canvas, std::string_view shownName);

// F3 in the file list: views `fileName`, or says why it cannot, then puts
// the list's screen, glyphs, palette and registers back.
void ViewFile(const std::string& fileName);

// prism --view FILE: the viewer alone, on a display prepared for it.
void ViewArtMain(const art::Canvas& canvas, std::string_view shownName);

// The status line's text: the name, the size in columns x rows, the rows
// and (for wide art) the columns in view.
std::string ArtStatusText(std::string_view shownName, const art::Canvas& canvas, int top, int left);
