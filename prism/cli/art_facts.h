// prism --json --art: what a file's art is, measured by the art reader, and
// the SHA-256 of its bytes, so that a pack's duplicates and a record's wrong
// sizes can be found.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "art/art_measure.h"
#include "sauce/sauce_record.h"

struct ArtFacts {
  art::ArtMeasure measure;
  uint64_t bytes = 0;  // the art's length: what comes before the SAUCE data
  std::array<uint8_t, 32> sha256{};
};

// The art's bytes end where the record's FileSize says when that is where
// the SAUCE data begins (or the end-of-file byte before it), else where the
// SAUCE data begins; a file without a record is art to its end.
int64_t ArtEnd(const sauce::Record* record, const sauce::Place& place, int64_t length);

// The facts of `art`, the bytes before the SAUCE data already in memory
// (an archive member's, or a file's as ReadArtFacts read them). `record`:
// the file's, null without one.
void MeasureArtBytes(std::span<const uint8_t> art, const sauce::Record* record, const sauce::Place& place,
                     std::string_view name, ArtFacts& facts);

// Reads the art of the open file `fd` (`length` bytes, its record as found)
// and measures it; false with errno when it cannot be read.
bool ReadArtFacts(int fd, int64_t length, const sauce::Record* record, const sauce::Place& place,
                  std::string_view name, ArtFacts& facts);

// ,"art":{"format":..., "columns":..., "rows":..., "ice":..., "fonts":[...],
// "rgb_colors":N, "damaged":..., "bytes":N, "sha256":"..."} (columns, rows
// and ice null when the art is not drawn, format null for a type prism does
// not know).
void AppendArtJson(std::string& out, const ArtFacts& facts);
