// Which Unicode character a terminal shows for each code under the current
// font: its own character while its glyph is the standard one, the stand-in a
// program gave, or else the character whose shape is closest to the bitmap.
#pragma once

#include <array>
#include <cstdint>

#include "console/machine.h"

namespace console {

struct StandIn {
  char32_t character = U' ';
  bool inverse = false;  // draw with foreground and background swapped
  bool operator==(const StandIn&) const = default;
};

// The character whose 8x16 shape is closest to `glyph`: a code page 437
// character by its standard glyph, or a block element, maybe inverted.
StandIn ClosestStandIn(const std::array<uint8_t, 16>& glyph);

class GlyphStandIns {
 public:
  using Table = std::array<StandIn, FontRam::MapCount * FontRam::GlyphsPerMap>;
  // The table for `font`, one entry a glyph of each map (as FontRam::glyphs),
  // worked out again only when the font changed.
  const Table& For(const FontRam& font);

 private:
  Table table_{};
  uint32_t generation_ = ~0u;
  bool valid_ = false;
};

}  // namespace console
