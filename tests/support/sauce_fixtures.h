// SAUCE trailers built field by field, for tests of the code that reads
// and writes them. Needs nothing but the standard library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace testing_support::sauce_fixtures {

constexpr size_t FixtureCommentLineLength = 64;

inline std::string Field(std::string_view text, size_t width, char pad = ' ') {
  std::string field(text.substr(0, width));
  field.resize(width, pad);
  return field;
}

inline std::string Little(uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += char(value >> (8 * i) & 0xFF);
  return out;
}

struct Record {
  std::string id = "SAUCE", version = "00";
  std::string title = "", author = "", group = "", date = "        ";
  char pad = ' ';  // of title, author and group
  uint32_t fileSize = 0;
  uint8_t dataType = 0, fileType = 0;
  uint16_t tinfo1 = 0, tinfo2 = 0, tinfo3 = 0, tinfo4 = 0;
  uint8_t comments = 0, flags = 0;
  std::string filler = "";  // padded with zero bytes

  std::string Bytes() const {
    return Field(id, 5) + Field(version, 2) + Field(title, 35, pad) + Field(author, 20, pad) +
           Field(group, 20, pad) + Field(date, 8) + Little(fileSize, 4) + char(dataType) +
           char(fileType) + Little(tinfo1, 2) + Little(tinfo2, 2) + Little(tinfo3, 2) +
           Little(tinfo4, 2) + char(comments) + char(flags) + Field(filler, 22, '\0');
  }
};

inline std::string Line(int n) { return Field("comment line " + std::to_string(n), FixtureCommentLineLength); }

// "COMNT" (or `id`) and lines 1 to `count`.
inline std::string Block(int count, std::string id = "COMNT") {
  for (int n = 1; n <= count; ++n) id += Line(n);
  return id;
}

// Stands for a file's own data: every byte value, 0x1A and ESC included.
inline std::string Art(size_t length) {
  std::string art;
  for (size_t i = 0; i < length; ++i) art += char((i * 131 + 7) % 251);
  return art;
}

}  // namespace testing_support::sauce_fixtures
