#include "enlist/palette_effects.h"

#include <algorithm>

#include "enlist/video_effects.h"

Palette SavedPalette;
Palette WhitePalette;
Palette FadePalette;

void SavePalette() {
  for (int k = 0; k < PaletteEntries; ++k) {
    SavedPalette[k] = GetDacColor(k);
    WhitePalette[k] = {FullComponent, FullComponent, FullComponent};
  }
}

void LoadPalette(const Palette& table) {
  for (int k = 0; k < PaletteEntries; ++k) SetDacColor(k, table[k].red, table[k].green, table[k].blue);
}

void FadeFromWhite() {
  std::array<bool, PaletteEntries> done{};
  FadePalette = WhitePalette;
  for (;;) {
    for (int k = 0; k < PaletteEntries; ++k) {
      DacColor& c = FadePalette[k];
      const DacColor& target = SavedPalette[k];
      if (c.red > target.red) --c.red;
      if (c.green > target.green) --c.green;
      if (c.blue > target.blue) --c.blue;
      if (c == target) done[k] = true;
    }
    LoadPalette(FadePalette);
    // One step a frame: a plain retrace wait would return at once while the
    // retrace that ended the last step is still on.
    WaitForNextRetrace();
    if (std::ranges::all_of(done, [](bool d) { return d; })) return;
  }
}
