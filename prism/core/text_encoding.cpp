/*
 * Converts between code page 437 bytes and UTF-8 with the console's glyph tables. Fixed-width
 * record fields become UTF-8, command-line UTF-8 becomes code page 437 bytes or a reason it is
 * refused, and report text has its control bytes swapped for their glyphs.
 */
#include "prism/core/text_encoding.h"

#include <cstdint>
#include <cstdio>

#include "console/cp437.h"

std::string FieldToUtf8(const char* field, size_t width) {
  while (width > 0 && (field[width - 1] == ' ' || field[width - 1] == '\0')) --width;
  std::string out;
  for (size_t i = 0; i < width; ++i) console::AppendUtf8(out, console::Cp437ToUnicode[uint8_t(field[i])]);
  return out;
}

std::optional<std::string> Utf8ToCp437(std::string_view text, std::string& why) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const std::optional<char32_t> c = console::DecodeUtf8(text, at);
    if (!c) {
      why = "not valid UTF-8";
      return std::nullopt;
    }
    // Tested before the table lookup, so U+0001 is refused while its glyph ☺ is accepted.
    if (*c < 0x20 || *c == 0x7F) {
      why = "control characters are not allowed";
      return std::nullopt;
    }
    const int byte = console::UnicodeToCp437(*c);
    if (byte < 0) {
      std::string shown;
      console::AppendUtf8(shown, *c);
      char code[16];
      // For example "€" gives a reason ending in " (U+20AC) is not in code page 437".
      std::snprintf(code, sizeof code, " (U+%04X)", unsigned(*c));
      why = "\"" + shown + "\"" + code + " is not in code page 437";
      return std::nullopt;
    }
    out += char(byte);
  }
  return out;
}

std::string ReportText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    const uint8_t code = uint8_t(c);
    // Bytes from 128 up pass unchanged, so multi-byte UTF-8 sequences in the text survive intact.
    if (code < 32 || code == 127)
      console::AppendUtf8(shown, console::Cp437ToUnicode[code]);
    else
      shown += c;
  }
  return shown;
}
