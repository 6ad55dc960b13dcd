// ANSI art and plain text, placed as ANSI.SYS placed them on a PC's screen.
// Plain text is the same reader with its escapes drawn as characters.
#pragma once

#include <cstdint>
#include <span>

#include "art/art_reader.h"
#include "art/formats.h"

namespace art {

// ANSI (and ANSiMation, drawn as its last frame): text up to the first SUB,
// with ANSI.SYS's ESC [ sequences.
ReadResult ReadAnsi(std::span<const uint8_t> bytes, const ArtDescription& description, Canvas& canvas);
// Plain text: the same placement, every ESC drawn as a character.
ReadResult ReadPlainText(std::span<const uint8_t> bytes, const ArtDescription& description, Canvas& canvas);

// A first record of an ANSI file: the 80 x 25 screen it was drawn on.
void AnsiSizes(std::span<const uint8_t> head, ContentSizes& sizes);

}  // namespace art
