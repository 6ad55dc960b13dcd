/*
 * Measures a file by describing it, reading it into a canvas kept per thread, and copying the
 * canvas's size, bit-7 use, fonts and 24-bit colours into an ArtMeasure. A file without a record
 * whose signature names a format prism cannot draw gets only that format.
 */
#include "art/art_measure.h"

#include <utility>

namespace art {

ArtMeasure MeasureArt(std::span<const uint8_t> bytes, const ArtDescription* record, std::string_view fileName) {
  ArtMeasure measure;
  if (!record && !ContentsAreArt(bytes)) {
    measure.format = FormatOfSignature(bytes);
    return measure;
  }
  const ArtDescription description = DescribeFile(record, bytes, fileName);
  measure.format = FormatOfType(description.dataType, description.fileType);
  // Kept between calls: a batch measuring many files asks for the cells'
  // memory once.
  thread_local Canvas canvas;
  const ReadResult result = ReadArt(bytes, description, canvas);
  measure.damaged = result == ReadResult::Damaged;
  // Damaged or NoViewer returns here, so drawn stays false and columns, rows and the lists stay
  // empty.
  if (result != ReadResult::Ok) return measure;
  measure.drawn = true;
  measure.columns = canvas.width;
  measure.rows = canvas.height;
  measure.bit7 = DrawsBit7(canvas);
  measure.fonts = canvas.fontsAsked;
  measure.rgbColors = canvas.rgbColorsAsked;
  return measure;
}

}  // namespace art
