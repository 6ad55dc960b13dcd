// The sizes a first record takes from a file's start, by the file's format
// (its SAUCE type), over bytes already read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/binary_text_reader.h"
#include "art/formats.h"

namespace {

// Checks each format's sizes reader, which fills a first record's tinfo1-3 from the file's leading
// bytes. ReadSizes looks the row up by data type and file type, seeds fileType from the type, and
// lets the reader fill a ContentSizes. Read narrows that to the three tinfo fields, so a case
// compares against a Sizes whose all-zero default means that nothing was found. The first test
// runs a table of well-formed, truncated and mislabelled headers. The second checks that only
// binary text rewrites fileType.
struct Sizes {
  uint16_t tinfo1 = 0, tinfo2 = 0, tinfo3 = 0;
  bool operator==(const Sizes&) const = default;
};

struct Type {
  uint8_t dataType, fileType;
};

art::ContentSizes ReadSizes(Type type, const std::string& bytes) {
  art::ContentSizes sizes;
  // fileType is set before the reader runs because a reader may overwrite it: binary text does,
  // and every other format leaves it as it was.
  sizes.fileType = type.fileType;
  const art::Format* format = art::FormatOfType(type.dataType, type.fileType);
  EXPECT_TRUE(format && format->sizes) << int(type.dataType) << "/" << int(type.fileType);
  // The call is skipped when the row or its reader is missing, so one bad type fails its own case
  // and the loop goes on.
  if (format && format->sizes) format->sizes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, sizes);
  return sizes;
}

Sizes Read(Type type, const std::string& bytes) {
  const art::ContentSizes s = ReadSizes(type, bytes);
  return {s.tinfo1, s.tinfo2, s.tinfo3};
}

// Builds a JFIF start padded with 'j' up to frameAt, followed by an FF C0 frame header whose
// big-endian height and width are 0x0190 = 400 and 0x0280 = 640. frameAt must be at least 12, or
// resize cuts into the JFIF start.
std::string Jpeg(size_t frameAt) {
  std::string bytes = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 11) + std::string(1, '\0');
  bytes.resize(frameAt, 'j');
  bytes += std::string("\xFF\xC0\x00\x11\x08\x01\x90\x02\x80", 9);  // 400 high, 640 wide
  return bytes;
}

// Each pair is (DataType, FileType). The 40 in Bin is a width that the second test expects the
// reader to replace.
constexpr Type Gif{2, 0}, Xbin{6, 0}, JpegType{2, 11}, Ansi{1, 1}, Rip{1, 3}, Bin{5, 40};

TEST(ContentReaders, ReadTheirFormatsHeadersAndNothingElse) {
  struct Case {
    const char* what;
    Type type;
    std::string bytes;
    Sizes sizes;
  };
  // GIF width and height are little-endian: 0x0140 = 320 and 0x00C8 = 200. XBIN's are 0x00A0 = 160
  // columns and 0x0032 = 50 rows, and its font height is not a size, so tinfo3 stays 0. A header
  // one byte short or a wrong signature leaves every size at 0.
  const Case cases[] = {
      {"GIF", Gif, std::string("GIF89a\x40\x01\xC8\x00\xF7", 11), {320, 200, 8}},
      {"GIF one byte short", Gif, std::string("GIF89a\x40\x01\xC8\x00", 10), {}},
      {"not a GIF", Gif, std::string("PNG89a\x40\x01\xC8\x00\xF7", 11), {}},
      {"XBIN", Xbin, std::string("XBIN\x1A\xA0\x00\x32\x00\x10\x00", 11), {160, 50, 0}},
      {"XBIN cut short", Xbin, std::string("XBIN\x1A\xA0\x00", 7), {}},
      {"JPEG", JpegType, Jpeg(100), {640, 400, 24}},
      {"JPEG frame header past 1025", JpegType, Jpeg(1030), {}},
      {"JPEG without JFIF", JpegType, std::string("\xFF\xD8\xFF\xE1", 4) + Jpeg(100).substr(4), {}},
      {"ANSI, nothing read", Ansi, "", {80, 25, 0}},
      {"RIP", Rip, "", {640, 350, 16}},
      {"BIN", Bin, "", {640, 350, 16}},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.type, c.bytes), c.sizes) << c.what;
  EXPECT_EQ(art::FormatOfType(2, 10)->sizes, nullptr);  // PNG: none
}

// Binary text has no header: its width is the one it is shown at without a
// record, whatever width the type named.
TEST(ContentReaders, BinaryTextTakesTheWidthItIsShownAtAndOthersKeepTheFileType) {
  EXPECT_EQ(ReadSizes(Bin, "").fileType, art::BinaryTextColumns / 2);
  // JPEG bytes are given to every other format so that the reader gets some contents, and fileType
  // must still come back unchanged.
  for (Type type : {Gif, Xbin, JpegType, Ansi, Rip})
    EXPECT_EQ(ReadSizes(type, Jpeg(100)).fileType, type.fileType) << int(type.dataType);
}

}  // namespace
