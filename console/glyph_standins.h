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

class GlyphStandIns {
 public:
  // The table for `font`, worked out again only when the font changed.
  const std::array<StandIn, 256>& For(const FontRam& font);

 private:
  std::array<StandIn, 256> table_{};
  uint32_t generation_ = ~0u;
  bool valid_ = false;
};

}  // namespace console
