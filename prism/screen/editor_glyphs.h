// The editor's own glyph set and the VGA set-up that shows it.
#pragma once

#include <cstdint>

constexpr int EditorGlyphCount = 12;

// Twelve 8x16 glyphs for character codes 0-11: one byte per pixel line,
// top line first, bit 7 the leftmost pixel.
extern const uint8_t EditorGlyphs[EditorGlyphCount][16];

// What a terminal shows for each of them (Unicode).
extern const char32_t EditorGlyphStandIns[EditorGlyphCount];

// Switches the text mode to character cells 8 pixels wide: the sequencer's
// 8-dot character mode and horizontal pixel panning 0.
void SetEightDotCells();

// Loads the twelve EditorGlyphs at codes 0-11 and tells the terminal their
// stand-ins.
void LoadEditorGlyphs();

// The one-time glyph set-up of start-up (through UpdateScrollBar):
// SetEightDotCells, then LoadEditorGlyphs. SetTextMode undoes both.
void SetUpEditorGlyphs();
