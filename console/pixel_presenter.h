// The pixels presenter: the exact picture the VGA shows, loaded glyphs and
// palette included, as an RGBA buffer and a PNG file.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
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

// Draws `rows` x `columns` text cells (character and attribute pairs,
// row-major) as the machine's registers would show them (glyphs, palette,
// 8 or 9 dot cells, blink or bright backgrounds), 16 pixel lines a row,
// handing each pixel line, as colour numbers 0-15, to `line` until it
// returns false.
void RenderCellLines(const Machine& m, const uint8_t* cells, int columns, int rows,
                     const std::function<bool(const uint8_t* colors, int width)>& line);

// The RGB of colour numbers 0-15 through the palette registers and the DAC.
std::array<std::array<uint8_t, 3>, 16> AttributeColors(const Machine& m);

// Writes those cells as a 16-colour PNG one pixel line at a time, so memory does not
// grow with the picture. Returns false (and leaves no half-written file) on
// failure.
bool WriteCellsPng(const std::string& path, const Machine& m, const uint8_t* cells, int columns,
                   int rows);

// The same PNG written to `file` as it is drawn (a pipe, standard output,
// a file the caller names afterwards). False when libpng or a write
// failed; errno then says why, when a write did. Nothing is printed.
bool WriteCellsPngTo(std::FILE* file, const Machine& m, const uint8_t* cells, int columns, int rows);

// Writes `image` as PNG. Returns false (and leaves no half-written file) on
// failure.
bool WritePng(const std::string& path, const RgbaImage& image);

// Reads a PNG written by WritePng (for tests).
std::optional<RgbaImage> ReadPng(const std::string& path);

}  // namespace console
