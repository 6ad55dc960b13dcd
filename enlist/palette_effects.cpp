#include "enlist/palette_effects.h"

#include <algorithm>

#include "enlist/video_effects.h"

Palette SavedPalette;
Palette WhitePalette;
Palette FadePalette;

void SavePalette() {
  for (int k = 0; k < 64; ++k) {
    OutPort(0x3C7, uint8_t(k));
    SavedPalette[k].red = InPort(0x3C9);
    SavedPalette[k].green = InPort(0x3C9);
    SavedPalette[k].blue = InPort(0x3C9);
    WhitePalette[k] = {63, 63, 63};
  }
}

void LoadPalette(const Palette& table) {
  for (int k = 0; k < 64; ++k) {
    OutPort(0x3C8, uint8_t(k));
    OutPort(0x3C9, table[k].red);
    OutPort(0x3C9, table[k].green);
    OutPort(0x3C9, table[k].blue);
  }
}

void FadeFromWhite() {
  std::array<bool, 64> done{};
  FadePalette = WhitePalette;
  for (;;) {
    for (int k = 0; k < 64; ++k) {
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
