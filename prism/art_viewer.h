// The art viewer: a file's art shown as a VGA showed it, in the console's
// video memory, with its own cell width, blink or iCE colours, palette and
// font; scrolled and panned by the keys, with a status line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "art/art_reader.h"

// Files larger than this are read up to here; the canvas's own bounds
// (art::MaxColumns x art::MaxRows) cut long before on any real art.
constexpr long MaxArtFileBytes = 64L << 20;

// The viewer's screen: the art on rows 1-23, the status line on row 24 (as
// prism's own), row 25 black, so a terminal of 24 rows shows it all.
constexpr int ArtRows = 23, ArtStatusRow = 24;
constexpr int PanStep = 8;  // columns Left and Right move wide art

// Reads the art of `fileName` as its record says (a file without one by its
// contents and name). Empty on success, else the reason in words.
std::string LoadArtFile(const std::string& fileName, art::Canvas& canvas);

// Sets the display up for `canvas`: 9-dot cells with the ninth column of
// line-drawing characters, or 8-dot cells; the blink bit off for iCE
// colours; its palette into the DAC; its font, or the standard glyphs, in
// the font RAM: a 512-glyph font in character maps 0 and 1, attribute bit 3
// choosing the map and no longer brightening the foreground.
void SetUpArtDisplay(const art::Canvas& canvas);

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
