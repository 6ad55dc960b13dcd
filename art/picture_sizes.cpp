/*
 * Reads a picture's sizes from the start of its file for a first record's TInfo fields. GIF takes
 * them from its fixed header, JPEG from a scan for a JFIF header and then a frame marker, and RIP
 * always gets 640 x 350 in 16 colours. Input too short or unrecognised leaves the sizes untouched.
 */
#include "art/picture_sizes.h"

#include <cstring>

namespace art {

namespace {

constexpr size_t GifHeaderBytes = 11;
constexpr int JfifLastStart = 1024, FrameLastMarker = 1025;

uint16_t LittleEndian(const uint8_t* at) { return uint16_t(at[0] | at[1] << 8); }

}  // namespace

void GifSizes(std::span<const uint8_t> head, ContentSizes& sizes) {
  if (head.size() < GifHeaderBytes ||
      std::memcmp(head.data(), GifSignature.data(), GifSignature.size()) != 0)
    return;
  sizes.tinfo1 = LittleEndian(&head[6]);
  sizes.tinfo2 = LittleEndian(&head[8]);
  // The low three bits of byte 10 plus one: 0x07 gives 8.
  sizes.tinfo3 = uint16_t((head[10] & 7) + 1);
}

void JpegSizes(std::span<const uint8_t> head, ContentSizes& sizes) {
  uint16_t width = 0, height = 0;
  if (!ScanJpeg(head.data(), head.size(), width, height)) return;
  sizes.tinfo1 = width;
  sizes.tinfo2 = height;
  sizes.tinfo3 = 24;
}

void RipSizes(std::span<const uint8_t>, ContentSizes& sizes) {
  sizes.tinfo1 = 640;
  sizes.tinfo2 = 350;
  sizes.tinfo3 = 16;
}

bool ScanJpeg(const uint8_t* bytes, size_t count, uint16_t& width, uint16_t& height) {
  // Positions count from 1; those past the bytes given hold 0.
  auto at = [&](int position) { return position >= 1 && size_t(position) <= count ? bytes[position - 1] : 0; };
  static constexpr uint8_t Start[] = {0xFF, 0xD8, 0xFF, 0xE0};
  static constexpr uint8_t Jfif[] = {'J', 'F', 'I', 'F', 0};
  bool jfif = false;
  // Tries each start from 1 to 1024: FF D8 FF E0 at p, then "JFIF" and a zero at p + 6, past the
  // two length bytes.
  for (int p = 1; p <= JfifLastStart && !jfif; ++p) {
    jfif = true;
    for (int k = 0; k < 4 && jfif; ++k) jfif = at(p + k) == Start[k];
    for (int k = 0; k < 5 && jfif; ++k) jfif = at(p + 6 + k) == Jfif[k];
  }
  if (!jfif) return false;
  // The two-byte marker: a lone 0xC0 turns up in tables and headers.
  for (int q = 2; q <= FrameLastMarker; ++q)
    if (at(q - 1) == 0xFF && at(q) == 0xC0) {
      // Big-endian, after the marker's two length bytes and one precision byte: height at q + 4,
      // width at q + 6.
      height = uint16_t(at(q + 4) << 8 | at(q + 5));
      width = uint16_t(at(q + 6) << 8 | at(q + 7));
      return true;
    }
  return false;
}

}  // namespace art
