#include "art/art_reader.h"

#include "art/formats.h"

namespace art {

namespace {

// SAUCE's data types that say a file is a picture, a sound, an archive or a
// program. A record naming one is believed; the rest (None, a text type
// without a viewer, a number SAUCE does not define) say nothing about art
// that the contents cannot overrule.
bool NamesAnotherKind(uint8_t dataType) {
  constexpr uint8_t Bitmap = 2, Vector = 3, Audio = 4, Archive = 7, Executable = 8;
  return dataType == Bitmap || dataType == Vector || dataType == Audio || dataType == Archive ||
         dataType == Executable;
}

ArtDescription DescriptionOf(const Format& format) {
  ArtDescription d;
  d.dataType = format.dataType;
  d.fileType = format.fileType;
  return d;
}

}  // namespace

void ClearCanvas(Canvas& canvas) {
  std::vector<uint8_t> cells = std::move(canvas.cells);
  std::vector<uint32_t> colors = std::move(canvas.rgbColorsAsked);
  cells.clear();
  colors.clear();
  canvas = Canvas{};
  canvas.cells = std::move(cells);
  canvas.rgbColorsAsked = std::move(colors);
}

bool DrawsBit7(const Canvas& canvas) {
  for (size_t i = 1; i < canvas.cells.size(); i += 2)
    if (canvas.cells[i] & 0x80) return true;
  return false;
}

ReadResult ReadArt(std::span<const uint8_t> bytes, const ArtDescription& d, Canvas& canvas) {
  ClearCanvas(canvas);
  const Format* format = FormatOfType(d.dataType, d.fileType);
  if (!format || !format->read) return ReadResult::NoViewer;
  return format->read(bytes, d, canvas);
}

ArtDescription DescribeFile(const ArtDescription* record, std::span<const uint8_t> bytes,
                            std::string_view fileName) {
  if (!record) return DescribeWithoutRecord(bytes, fileName);
  const Format* format = FormatOfType(record->dataType, record->fileType);
  if ((format && format->read) || NamesAnotherKind(record->dataType) || !ContentsAreArt(bytes)) return *record;
  // Old packs are full of records that say nothing of the art (DataType 0).
  ArtDescription d = DescribeWithoutRecord(bytes, fileName);
  d.fileSize = record->fileSize;
  return d;
}

ArtDescription DescribeWithoutRecord(std::span<const uint8_t> bytes, std::string_view fileName) {
  if (const Format* format = FormatOfSignature(bytes); format && format->read) return DescriptionOf(*format);
  const std::string_view extension = ExtensionOf(fileName);
  for (const Format& f : Formats())
    if (f.read && f.signature.empty() && ListsExtension(f.extensions, extension)) return DescriptionOf(f);
  return ArtDescription{};  // ANSI
}

}  // namespace art
