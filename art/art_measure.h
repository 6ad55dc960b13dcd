// What a file's art is, measured by reading it: its format, its size in
// cells, whether it draws the attribute bit that iCE colours make a bright
// background, and what it asks for that a VGA's text mode cannot show.
// For archives and websites (prism --json --art) and the viewer's status
// line alike.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "art/art_reader.h"
#include "art/formats.h"

namespace art {

struct ArtMeasure {
  const Format* format = nullptr;  // null: a type prism does not know
  bool drawn = false;              // read into cells: the rest holds
  bool damaged = false;            // its reader found it malformed
  int columns = 0, rows = 0;
  bool bit7 = false;  // a cell with attribute bit 7 (DrawsBit7)
  std::vector<FontRequest> fonts;
  std::vector<uint32_t> rgbColors;
};

// Measures `bytes` (the file up to its SAUCE data) as DescribeFile says:
// `record` is what its record says, null without one. A file without a
// record whose contents are a picture, an archive or a program is that
// format, not drawn.
ArtMeasure MeasureArt(std::span<const uint8_t> bytes, const ArtDescription* record, std::string_view fileName);

}  // namespace art
