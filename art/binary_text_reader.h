// Binary text (.BIN): character and attribute pairs straight from a PC's
// video memory, in rows as wide as the record's FileType says (twice it).
// The file carries no width of its own.
#pragma once

#include <cstdint>
#include <span>

#include "art/art_reader.h"
#include "art/formats.h"

namespace art {

// The width of binary text whose record gives none (FileType 0), and of a
// .BIN file without a record: 160 columns, the width most binary text was
// drawn at. A first record says the same (BinaryTextSizes), so the file
// shows at one width before and after it gets one.
constexpr int BinaryTextColumns = 160;

ReadResult ReadBinaryText(std::span<const uint8_t> bytes, const ArtDescription& description, Canvas& canvas);

// A first record of binary text: FileType is half the width,
// BinaryTextColumns; the TInfo fields take RIP's screen (640 x 350, 16
// colours), as first records always have.
void BinaryTextSizes(std::span<const uint8_t> head, ContentSizes& sizes);

}  // namespace art
