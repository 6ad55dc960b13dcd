// Code page 437 and Unicode, and UTF-8 both ways. DecodeUtf8 is the one
// validating decoder of whole texts (names, paths, command lines); the
// terminal's key decoder keeps its own, which takes typed bytes as they
// stream in and can wait for the rest of a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

extern const char32_t Cp437ToUnicode[256];

// The code page 437 byte for a Unicode character, or -1 when it has none.
// Characters below 0x80 map to themselves.
int UnicodeToCp437(char32_t c);

void AppendUtf8(std::string& out, char32_t c);

// The character that starts at `at` in `text` (at < text.size()), moving
// `at` past it; nullopt, and `at` past one byte only, for a byte that does
// not start a valid UTF-8 sequence: a stray continuation byte, an overlong
// form, a surrogate, past U+10FFFF or cut short.
// Inline: names and paths are decoded a character at a time in loops that
// are mostly ASCII.
inline std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return uint8_t(text[i]); };
  const uint8_t lead = byte(at);
  size_t length;
  char32_t c, least;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, least = 0x10000;
  } else {
    ++at;
    return std::nullopt;
  }
  if (text.size() - at < length) {
    ++at;
    return std::nullopt;
  }
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return std::nullopt;
    }
    c = c << 6 | (byte(at + i) & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++at;
    return std::nullopt;
  }
  at += length;
  return c;
}

bool IsValidUtf8(std::string_view text);

}  // namespace console
