/*
 * Builds the Unicode table a terminal draws from for each code, cached by the font's generation
 * counter.
 */
#include "console/glyph_standins.h"

#include <cstring>

#include "console/cp437.h"
#include "console/default_font.h"

namespace console {

const std::array<StandIn, 256>& GlyphStandIns::For(const FontRam& font) {
  if (valid_ && generation_ == font.generation) return table_;
  for (int c = 0; c < 256; ++c) {
    if (font.standIns[c])
      table_[c] = {font.standIns[c], false};
    else
      table_[c] = {Cp437ToUnicode[c], false};
  }
  generation_ = font.generation;
  valid_ = true;
  return table_;
}

}  // namespace console
