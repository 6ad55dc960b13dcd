// The sizes a first record takes from formats prism does not draw: GIF and
// JPEG from their headers, RIPscrip's fixed screen. Each looks only at the
// bytes it is given (the file's start) and leaves the sizes as they were
// when the bytes are not of its format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "art/formats.h"

namespace art {

// What a GIF starts with; the version after it is not looked at.
constexpr std::string_view GifSignature = "GIF";

// The logical screen's width and height and its bits per pixel.
void GifSizes(std::span<const uint8_t> head, ContentSizes& sizes);
// A JFIF file's frame size (ScanJpeg), 24 bits per pixel.
void JpegSizes(std::span<const uint8_t> head, ContentSizes& sizes);
// RIPscrip's screen: 640 x 350 in 16 colours.
void RipSizes(std::span<const uint8_t> head, ContentSizes& sizes);

// The JPEG scan: a JFIF start within the first 1024 positions, then the
// frame header's marker 0xFF 0xC0 with its 0xC0 within the first 1025.
// Positions past the bytes given count as 0. False when either is missing.
bool ScanJpeg(const uint8_t* bytes, size_t count, uint16_t& width, uint16_t& height);

}  // namespace art
