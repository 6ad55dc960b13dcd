// An art file read into a canvas, as its record says (a file without one,
// or whose record says nothing of art, by its contents and name).
#pragma once

#include <string>

#include "art/art_reader.h"

// Files larger than this are read up to here; the canvas's own bounds
// (art::MaxColumns x art::MaxRows) cut long before on any real art.
constexpr long MaxArtFileBytes = 64L << 20;

// Reads the art of `fileName` as art::DescribeFile says: as its record says,
// or by its contents and name. Empty on success, else the reason in words.
std::string LoadArtFile(const std::string& fileName, art::Canvas& canvas);

