// The first 64 colour registers as tables: kept before the flash to white,
// all white, and the working copy of the fade back.
#pragma once

#include <array>

#include "console/console.h"

constexpr int PaletteEntries = 64;
constexpr uint8_t FullComponent = 63;  // a DAC component's brightest

using Palette = std::array<DacColor, PaletteEntries>;

extern Palette SavedPalette;
extern Palette WhitePalette;
extern Palette FadePalette;

// SavedPalette from the display; WhitePalette all 63s.
void SavePalette();
// Colour registers 0-63 from `table`.
void LoadPalette(const Palette& table);
// From WhitePalette down to SavedPalette, one unit a frame; returns when
// every entry has arrived.
void FadeFromWhite();
