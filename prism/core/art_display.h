// A canvas as a VGA shows it: the registers, palette and font the art asks
// for, set in the console's machine. Shared by the viewer and --png.
#pragma once

#include "art/art_reader.h"

// Sets the display up for `canvas`: 9-dot cells with the ninth column of
// line-drawing characters, or 8-dot cells; the blink bit off for iCE
// colours; its palette into the DAC; its font, or the standard glyphs, in
// the font RAM: a 512-glyph font in character maps 0 and 1, attribute bit 3
// choosing the map and no longer brightening the foreground.
void SetUpArtDisplay(const art::Canvas& canvas);

