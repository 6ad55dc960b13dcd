// Picture sizes from a file's first bytes, one reader per format: each
// looks only at the bytes it is given (a file's start, already read) and
// sets the record's TInfo fields, or leaves them when the bytes are not
// of its format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "sauce/sauce_record.h"

namespace sauce {

// The most any reader looks at: the JPEG scan's 1050 bytes.
constexpr size_t ContentHeadBytes = 1050;

using ContentReader = void (*)(std::span<const uint8_t> head, Record& record);

void ReadGifSizes(std::span<const uint8_t> head, Record& record);
void ReadXbinSizes(std::span<const uint8_t> head, Record& record);
void ReadJpegSizes(std::span<const uint8_t> head, Record& record);
void SetAnsiSizes(std::span<const uint8_t> head, Record& record);
void SetRipSizes(std::span<const uint8_t> head, Record& record);  // RIP and BIN alike

// The reader for an upper-case extension ("GIF", "XB", "JPG", "ANS", "RIP",
// "BIN"); null for any other.
ContentReader ContentReaderFor(std::string_view extension);

// The JPEG scan: a JFIF start within the first 1024 positions, then the
// frame header's marker 0xFF 0xC0 with its 0xC0 within the first 1025.
// Positions past the bytes given count as 0. False when either is missing.
bool ScanJpeg(const uint8_t* bytes, size_t count, uint16_t& width, uint16_t& height);

}  // namespace sauce
