#include "prism/core/text_encoding.h"

#include <cstdint>
#include <cstdio>

#include "console/cp437.h"

std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& at) {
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

bool IsValidUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();)
    if (!DecodeUtf8(text, at)) return false;
  return true;
}

std::string FieldToUtf8(const char* field, size_t width) {
  while (width > 0 && (field[width - 1] == ' ' || field[width - 1] == '\0')) --width;
  std::string out;
  for (size_t i = 0; i < width; ++i) console::AppendUtf8(out, console::Cp437ToUnicode[uint8_t(field[i])]);
  return out;
}

std::optional<std::string> Utf8ToCp437(std::string_view text, std::string& why) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const std::optional<char32_t> c = DecodeUtf8(text, at);
    if (!c) {
      why = "not valid UTF-8";
      return std::nullopt;
    }
    if (*c < 0x20 || *c == 0x7F) {
      why = "control characters are not allowed";
      return std::nullopt;
    }
    const int byte = console::UnicodeToCp437(*c);
    if (byte < 0) {
      std::string shown;
      console::AppendUtf8(shown, *c);
      char code[16];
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
    if (code < 32 || code == 127)
      console::AppendUtf8(shown, console::Cp437ToUnicode[code]);
    else
      shown += c;
  }
  return shown;
}
