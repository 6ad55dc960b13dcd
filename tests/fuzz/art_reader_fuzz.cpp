// Feeds arbitrary bytes to the art reader as ANSI (width and flags from the
// first two bytes), as binary text and as XBIN (as given, and behind an XBIN
// signature). The canvas must hold exactly width x height cells within the
// bounds, the sanitizers see every write outside it, and a second read of
// the same bytes into the used canvas gives the same canvas.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "art/art_reader.h"

namespace {

bool Same(const art::Canvas& a, const art::Canvas& b) {
  return a.width == b.width && a.height == b.height && a.cells == b.cells &&
         a.iceColors == b.iceColors && a.nineDotCells == b.nineDotCells && a.palette == b.palette &&
         a.fontGlyphs == b.fontGlyphs && a.fontLines == b.fontLines && a.font == b.font;
}

void Check(std::span<const uint8_t> bytes, const art::ArtDescription& d) {
  static art::Canvas reused;  // holds whatever the previous input left
  art::Canvas fresh;
  const art::ReadResult result = art::ReadArt(bytes, d, fresh);
  if (art::ReadArt(bytes, d, reused) != result) std::abort();
  if (result != art::ReadResult::Ok) return;
  if (!Same(fresh, reused)) std::abort();
  if (fresh.width < 1 || fresh.width > art::MaxColumns || fresh.height < 1 ||
      fresh.height > art::MaxRows || fresh.cells.size() != size_t(fresh.width) * fresh.height * 2)
    std::abort();
  if (fresh.font.size() != size_t(fresh.fontGlyphs) * 16) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  art::ArtDescription ansi;
  if (size >= 2) {
    ansi.tinfo1 = uint16_t(data[0] * 5);
    ansi.flags = data[1];
    ansi.fileType = data[1] & 0x80 ? 0 : 1;
  }
  Check(bytes, ansi);

  art::ArtDescription bin;
  bin.dataType = 5;
  bin.fileType = size ? data[0] : 0;
  Check(bytes, bin);

  art::ArtDescription xbin;
  xbin.dataType = 6;
  Check(bytes, xbin);
  std::vector<uint8_t> signed_{'X', 'B', 'I', 'N', 0x1A};
  signed_.insert(signed_.end(), data, data + size);
  Check(signed_, xbin);
  return 0;
}
