// The pixels presenter: the exact picture the VGA shows, loaded glyphs and
// palette included, as an RGBA buffer and a PNG file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/machine.h"

namespace console {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // RGBA row-major
  bool operator==(const RgbaImage&) const = default;
};

// The exact picture the VGA shows: 720x400 with 9-dot cells, 640x400 with
// 8-dot cells.
RgbaImage RenderPixels(const Machine& m);

// Writes `image` as PNG. Returns false (and leaves no half-written file) on
// failure.
bool WritePng(const std::string& path, const RgbaImage& image);

// Reads a PNG written by WritePng (for tests).
std::optional<RgbaImage> ReadPng(const std::string& path);

}  // namespace console
