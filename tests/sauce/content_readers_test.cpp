// The picture readers over bytes already read.
#include "sauce/content_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Default equality lets EXPECT_EQ compare all three fields at once.
struct Sizes {
  uint16_t tinfo1 = 0, tinfo2 = 0, tinfo3 = 0;
  bool operator==(const Sizes&) const = default;
};

// The reader fills TInfo1 to TInfo3 of a zeroed record. An unknown extension fails the test and
// leaves all three at zero.
Sizes Read(const char* extension, const std::string& bytes) {
  sauce::Record record{};
  const sauce::ContentReader reader = sauce::ContentReaderFor(extension);
  EXPECT_NE(reader, nullptr) << extension;
  // The string's bytes are passed as a pointer and a length, so embedded NUL bytes count.
  if (reader) reader({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, record);
  return {record.TInfo1, record.TInfo2, record.TInfo3};
}

// A 12-byte header, then 'j' filler up to frameAt, then the frame header, so frameAt is the frame
// header's offset.
std::string Jpeg(size_t frameAt) {
  std::string bytes = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 11) + std::string(1, '\0');
  bytes.resize(frameAt, 'j');
  bytes += std::string("\xFF\xC0\x00\x11\x08\x01\x90\x02\x80", 9);  // 400 high, 640 wide
  return bytes;
}

TEST(ContentReaders, ReadTheirFormatsHeadersAndNothingElse) {
  struct Case {
    const char* what;
    const char* extension;
    std::string bytes;
    Sizes sizes;
  };
  // ANS, RIP and BIN read no bytes and give fixed sizes. Headers that are cut short or of another
  // format leave all zeros.
  const Case cases[] = {
      {"GIF", "GIF", std::string("GIF89a\x40\x01\xC8\x00\xF7", 11), {320, 200, 8}},
      {"GIF one byte short", "GIF", std::string("GIF89a\x40\x01\xC8\x00", 10), {}},
      {"not a GIF", "GIF", std::string("PNG89a\x40\x01\xC8\x00\xF7", 11), {}},
      {"XBIN", "XB", std::string("XBIN\x1A\xA0\x00\x32\x00\x10\x00", 11), {160, 50, 0}},
      {"XBIN cut short", "XB", std::string("XBIN\x1A\xA0\x00", 7), {}},
      {"JPEG", "JPG", Jpeg(100), {640, 400, 24}},
      {"JPEG frame header past 1025", "JPG", Jpeg(1030), {}},
      {"JPEG without JFIF", "JPG", std::string("\xFF\xD8\xFF\xE1", 4) + Jpeg(100).substr(4), {}},
      {"ANSI, nothing read", "ANS", "", {80, 25, 0}},
      {"RIP", "RIP", "", {640, 350, 16}},
      {"BIN", "BIN", "", {640, 350, 16}},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.extension, c.bytes), c.sizes) << c.what;
  EXPECT_EQ(sauce::ContentReaderFor("PNG"), nullptr);
  EXPECT_EQ(sauce::ContentReaderFor("gif"), nullptr);  // upper case only
}

}  // namespace
