/*
 * Escapes text for messages. A UTF-8 sequence is copied as it is unless it is a control character
 * or a backslash; a rejected sequence or a control is written byte by byte through
 * AppendByteEscape.
 */
#include "prism/core/escaped_text.h"

#include <cstdint>

#include "console/cp437.h"

namespace {

void AppendByteEscape(std::string& out, uint8_t byte) {
  static constexpr char Hex[] = "0123456789abcdef";
  out += "\\x";
  out += Hex[byte >> 4];
  out += Hex[byte & 15];
}

}  // namespace

std::string EscapedForMessage(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const size_t start = at;
    const std::optional<char32_t> c = console::DecodeUtf8(text, at);
    if (c && *c == '\\') {
      out += "\\\\";
    } else if (c && *c >= 0x20 && *c != 0x7F && !(*c >= 0x80 && *c <= 0x9F)) {
      out.append(text.substr(start, at - start));
    } else {
      // Each byte of the sequence is escaped on its own, so U+0085 becomes \xc2\x85.
      for (size_t i = start; i < at; ++i) AppendByteEscape(out, uint8_t(text[i]));
    }
  }
  return out;
}
