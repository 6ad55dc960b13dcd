/*
 * Lays the bytes out two at a time as character and attribute cells, row by row, then takes the
 * record's flags.
 */
#include "art/binary_text_reader.h"

#include <algorithm>

#include "art/canvas_writer.h"
#include "art/picture_sizes.h"

namespace art {

ReadResult ReadBinaryText(std::span<const uint8_t> bytes, const ArtDescription& d, Canvas& canvas) {
  bytes = WithinFileSize(bytes, d);
  // Example: FileType 80 gives 160 columns; FileType 0 falls back to BinaryTextColumns.
  const int width = d.fileType > 0 ? d.fileType * 2 : BinaryTextColumns;
  CanvasWriter out(canvas, width);
  const size_t cells = bytes.size() / 2;  // a last odd byte is dropped
  // Caps the cells at MaxRows full rows.
  const size_t limit = std::min(cells, size_t(width) * MaxRows);
  for (size_t i = 0; i < limit; ++i)
    out.Put(int(i % width), int(i / width), bytes[i * 2], bytes[i * 2 + 1]);
  out.Finish();
  TakeRecordFlags(d, canvas);
  return ReadResult::Ok;
}

void BinaryTextSizes(std::span<const uint8_t> head, ContentSizes& sizes) {
  sizes.fileType = BinaryTextColumns / 2;
  RipSizes(head, sizes);
}

}  // namespace art
