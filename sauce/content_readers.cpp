/*
 * Fills a record's TInfo fields from a file's first bytes, one reader per format, and
 * ContentReaderFor picks the reader by extension. The GIF and XBIN readers take little-endian
 * sizes at fixed offsets, the JPEG reader goes through ScanJpeg, and the ANSI and RIP/BIN readers
 * set fixed values without looking at the bytes.
 */
#include "sauce/content_readers.h"

#include <cstring>

namespace sauce {

namespace {

// The GIF reader reads up to head[10] and the XBIN reader up to head[8], so one check of 11 bytes
// covers both.
constexpr size_t HeaderBytes = 11;  // what the GIF and XBIN readers need
constexpr int JfifLastStart = 1024, FrameLastMarker = 1025;

uint16_t LittleEndian(const uint8_t* at) { return uint16_t(at[0] | at[1] << 8); }

}  // namespace

void ReadGifSizes(std::span<const uint8_t> head, Record& r) {
  if (head.size() < HeaderBytes || std::memcmp(head.data(), "GIF", 3) != 0) return;
  r.TInfo1 = LittleEndian(&head[6]);
  r.TInfo2 = LittleEndian(&head[8]);
  // The low three bits plus one: a byte 0xF7 gives 7 + 1 = 8.
  r.TInfo3 = uint16_t((head[10] & 7) + 1);
}

void ReadXbinSizes(std::span<const uint8_t> head, Record& r) {
  if (head.size() < HeaderBytes || std::memcmp(head.data(), "XBIN", 4) != 0) return;
  r.TInfo1 = LittleEndian(&head[5]);
  r.TInfo2 = LittleEndian(&head[7]);
}

void ReadJpegSizes(std::span<const uint8_t> head, Record& r) {
  uint16_t width = 0, height = 0;
  if (!ScanJpeg(head.data(), head.size(), width, height)) return;
  r.TInfo1 = width;
  r.TInfo2 = height;
  r.TInfo3 = 24;
}

void SetAnsiSizes(std::span<const uint8_t>, Record& r) {
  r.TInfo1 = 80;
  r.TInfo2 = 25;
}

void SetRipSizes(std::span<const uint8_t>, Record& r) {
  r.TInfo1 = 640;
  r.TInfo2 = 350;
  r.TInfo3 = 16;
}

ContentReader ContentReaderFor(std::string_view extension) {
  // The match is exact and case-sensitive, so "gif" gets null; "RIP" and "BIN" share one reader.
  static constexpr struct {
    std::string_view extension;
    ContentReader reader;
  } Readers[] = {{"GIF", ReadGifSizes}, {"ANS", SetAnsiSizes}, {"RIP", SetRipSizes},
                 {"BIN", SetRipSizes},  {"XB", ReadXbinSizes}, {"JPG", ReadJpegSizes}};
  for (const auto& entry : Readers)
    if (entry.extension == extension) return entry.reader;
  return nullptr;
}

bool ScanJpeg(const uint8_t* bytes, size_t count, uint16_t& width, uint16_t& height) {
  // Positions count from 1; those past the bytes given hold 0.
  auto at = [&](int position) { return position >= 1 && size_t(position) <= count ? bytes[position - 1] : 0; };
  static constexpr uint8_t Start[] = {0xFF, 0xD8, 0xFF, 0xE0};
  static constexpr uint8_t Jfif[] = {'J', 'F', 'I', 'F', 0};
  bool jfif = false;
  // Each start p needs FF D8 FF E0 at p..p+3 and "JFIF" with its NUL at p+6..p+10; the two bytes
  // between are not checked.
  for (int p = 1; p <= JfifLastStart && !jfif; ++p) {
    jfif = true;
    for (int k = 0; k < 4 && jfif; ++k) jfif = at(p + k) == Start[k];
    for (int k = 0; k < 5 && jfif; ++k) jfif = at(p + 6 + k) == Jfif[k];
  }
  if (!jfif) return false;
  // The two-byte marker: a lone 0xC0 turns up in tables and headers.
  for (int q = 2; q <= FrameLastMarker; ++q)
    if (at(q - 1) == 0xFF && at(q) == 0xC0) {
      // Big-endian, four bytes past the 0xC0: 0x01 0x90 at q+4 and q+5 give a height of 400. Bytes
      // past the end read as 0.
      height = uint16_t(at(q + 4) << 8 | at(q + 5));
      width = uint16_t(at(q + 6) << 8 | at(q + 7));
      return true;
    }
  return false;
}

}  // namespace sauce
