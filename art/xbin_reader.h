// XBIN: an 11-byte header ("XBIN", Ctrl-Z, width, height, font height,
// flags), an optional palette and font, then plain or run-length
// compressed character and attribute pairs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "art/art_reader.h"
#include "art/formats.h"

namespace art {

// The five bytes every XBIN starts with: "XBIN" and the Ctrl-Z that stops
// DOS's TYPE before the binary header. "XBIN" alone is not enough: text
// that happens to begin with the word is not an XBIN.
constexpr std::string_view XbinSignature{"XBIN\x1A", 5};

struct XbinHeader {
  int width = 0, height = 0;  // in characters, as the header gives them
  int fontLines = 0;          // the font's glyph height
  bool hasPalette = false, hasFont = false, compressed = false, nonBlink = false, font512 = false;
};
constexpr size_t XbinHeaderBytes = 11;

// The header of `bytes`, when they start with the signature and hold the
// whole header; nothing else is checked.
std::optional<XbinHeader> ReadXbinHeader(std::span<const uint8_t> bytes);

ReadResult ReadXbin(std::span<const uint8_t> bytes, const ArtDescription& description, Canvas& canvas);

// A first record of an XBIN: the header's width and height.
void XbinSizes(std::span<const uint8_t> head, ContentSizes& sizes);

}  // namespace art
