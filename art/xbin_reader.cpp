/*
 * Reads XBIN files into a canvas. ReadXbinHeader checks the signature and decodes the fixed header
 * fields. ReadXbin then walks the palette, font and cell data in that order with a single offset,
 * writing cells through a CanvasWriter and copying the palette, font and blink mode onto the
 * canvas at the end. XbinSizes fills a first record's sizes from the header alone.
 */
#include "art/xbin_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "art/canvas_writer.h"

namespace art {

std::optional<XbinHeader> ReadXbinHeader(std::span<const uint8_t> bytes) {
  if (bytes.size() < XbinHeaderBytes ||
      std::memcmp(bytes.data(), XbinSignature.data(), XbinSignature.size()) != 0)
    return std::nullopt;
  XbinHeader h;
  // Width and height are little-endian 16-bit values: bytes 0x50 0x00 give 80.
  h.width = bytes[5] | bytes[6] << 8;
  h.height = bytes[7] | bytes[8] << 8;
  h.fontLines = bytes[9];
  const uint8_t flags = bytes[10];
  h.hasPalette = flags & 0x01;
  h.hasFont = flags & 0x02;
  h.compressed = flags & 0x04;
  h.nonBlink = flags & 0x08;
  h.font512 = flags & 0x10;
  return h;
}

// The record's description is not looked at: the header says it all.
ReadResult ReadXbin(std::span<const uint8_t> bytes, const ArtDescription&, Canvas& canvas) {
  const std::optional<XbinHeader> header = ReadXbinHeader(bytes);
  if (!header || header->width == 0) return ReadResult::Damaged;
  const XbinHeader& h = *header;
  size_t at = XbinHeaderBytes;

  std::optional<std::array<PaletteColor, 16>> palette;
  if (h.hasPalette) {
    // The palette is 16 colours of 3 bytes, 48 in all, each value masked to 6 bits (0-63).
    if (bytes.size() < at + 48) return ReadResult::Damaged;
    palette.emplace();
    for (int i = 0; i < 16; ++i)
      (*palette)[size_t(i)] = {uint8_t(bytes[at + i * 3] & 63), uint8_t(bytes[at + i * 3 + 1] & 63),
                               uint8_t(bytes[at + i * 3 + 2] & 63)};
    at += 48;
  }
  std::vector<uint8_t> font;
  const int glyphs = h.font512 ? 512 : 256;
  if (h.hasFont) {
    if (h.fontLines < 1 || h.fontLines > 32) return ReadResult::Damaged;
    // The file stores each glyph at its own height, so 256 glyphs of 8 lines take 2048 bytes. Each
    // glyph is copied into a 16-byte slot: glyphs shorter than 16 lines are padded with zeros, and
    // lines past 16 are dropped.
    const size_t size = size_t(glyphs) * h.fontLines;
    if (bytes.size() < at + size) return ReadResult::Damaged;
    font.assign(size_t(glyphs) * 16, 0);
    const int kept = std::min(h.fontLines, 16);
    for (int g = 0; g < glyphs; ++g)
      std::memcpy(&font[size_t(g) * 16], &bytes[at + size_t(g) * h.fontLines], size_t(kept));
    at += size;
  }

  // The canvas grows with the cells the data holds: rows a cut-short file
  // never reaches are not shown, and a header's size alone takes no memory.
  const int width = h.width;
  CanvasWriter out(canvas, width);
  const int rows = std::min(h.height, MaxRows);
  const size_t total = size_t(width) * size_t(rows);
  size_t cell = 0;
  auto put = [&](uint8_t character, uint8_t attribute) {
    out.Put(int(cell % width), int(cell / width), character, attribute);
    ++cell;
  };
  if (!h.compressed) {
    // Stops when fewer than two bytes remain, so a trailing odd byte is ignored.
    for (; cell < total && at + 1 < bytes.size(); at += 2) put(bytes[at], bytes[at + 1]);
  } else {
    while (cell < total && at < bytes.size()) {
      const uint8_t head = bytes[at++];
      // The top two bits give the kind and the low six give the count minus one, so 0x45 is kind 1
      // with 6 cells. Kind 0 reads a character and an attribute for every cell, kind 1 repeats one
      // character, kind 2 repeats one attribute, and kind 3 repeats both. Data that ends mid-run
      // leaves the cells written so far.
      const int kind = head >> 6, count = (head & 63) + 1;
      uint8_t character = 0, attribute = 0;
      if (kind == 1 || kind == 3) {
        if (at >= bytes.size()) break;
        character = bytes[at++];
      }
      if (kind == 2 || kind == 3) {
        if (at >= bytes.size()) break;
        attribute = bytes[at++];
      }
      for (int i = 0; i < count && cell < total; ++i) {
        uint8_t c = character, a = attribute;
        if (kind == 0 || kind == 2) {
          if (at >= bytes.size()) break;
          c = bytes[at++];
        }
        if (kind == 0 || kind == 1) {
          if (at >= bytes.size()) break;
          a = bytes[at++];
        }
        put(c, a);
      }
    }
  }
  out.Finish();
  canvas.iceColors = h.nonBlink;
  canvas.palette = palette;
  // The canvas keeps its existing font fields when the header has no font, but its palette is
  // always replaced, with nullopt when the file has none.
  if (h.hasFont) {
    canvas.fontGlyphs = glyphs;
    canvas.fontLines = h.fontLines;
    canvas.font = std::move(font);
  }
  return ReadResult::Ok;
}

// Sizes stay as they were when the bytes are not an XBIN.
void XbinSizes(std::span<const uint8_t> head, ContentSizes& sizes) {
  const std::optional<XbinHeader> header = ReadXbinHeader(head);
  if (!header) return;
  sizes.tinfo1 = uint16_t(header->width);
  sizes.tinfo2 = uint16_t(header->height);
}

}  // namespace art
