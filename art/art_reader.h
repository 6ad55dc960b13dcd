// Reads text art (ANSI, plain text, binary text, XBIN) into a canvas of
// character and attribute cells, as the scene's viewers on a PC showed it.
// Knows nothing of a screen and never prints: the caller shows the canvas
// and words what went wrong. Which formats there are, and how a file's
// format is decided, is art/formats.h; each reader has a file of its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace art {

// Bounds for hostile files: a canvas never grows past these. Cells beyond
// them are dropped while reading, so memory stays below 16 MiB of cells.
constexpr int MaxColumns = 1024;
constexpr int MaxRows = 8192;

// What a SAUCE record says about the art (or, without one, what the file's
// contents and name suggest: DescribeWithoutRecord).
struct ArtDescription {
  uint8_t dataType = 1;  // 1 character, 5 binary text, 6 XBIN
  uint8_t fileType = 1;  // for data type 1: 0 plain text, 1 ANSI, 2 ANSiMation
  uint16_t tinfo1 = 0;   // character width; 0: none given
  uint8_t flags = 0;     // bit 0 iCE colours, bits 1-2 letter spacing (2: 9 pixels)
  // The record's FileSize when it is where the SAUCE data begins: the art
  // ends there.
  std::optional<uint32_t> fileSize;
};

// An XBIN's palette entry, 6 bits a component as a VGA's DAC takes it.
struct PaletteColor {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const PaletteColor&) const = default;
};

// SyncTERM's font selection (CSI slot ; font SP D): which of its fonts the
// art asks for, and in which slot (0 the primary font).
struct FontRequest {
  uint16_t slot = 0, font = 0;
  bool operator==(const FontRequest&) const = default;
};

struct Canvas {
  int width = 0, height = 0;
  std::vector<uint8_t> cells;  // width x height (character, attribute) pairs, row-major
  bool iceColors = false;      // attribute bit 7 is a bright background, not blink
  bool nineDotCells = false;   // the art asks for 9-pixel letter spacing
  std::optional<std::array<PaletteColor, 16>> palette;
  // An XBIN's font: `fontGlyphs` glyphs (256 or 512) of 16 bytes each, the
  // file's lines at the top of each, any rest blank.
  int fontGlyphs = 0;
  int fontLines = 0;  // the file's glyph height, 1-32; lines past 16 are not kept
  std::vector<uint8_t> font;
  // What the art asks for beyond a VGA's text mode, as the reader met it
  // (neither is drawn): the fonts SyncTERM selects, distinct, in the order
  // first asked; and the 24-bit colours (0xRRGGBB, foreground or
  // background: CSI 38;2;R;G;B m, 48;2;..., PabloDraw's CSI 0/1;R;G;B t),
  // distinct, in ascending order.
  std::vector<FontRequest> fontsAsked;
  std::vector<uint32_t> rgbColorsAsked;

  uint8_t Character(int column, int row) const { return cells[(size_t(row) * width + column) * 2]; }
  uint8_t Attribute(int column, int row) const { return cells[(size_t(row) * width + column) * 2 + 1]; }
};

enum class ReadResult {
  Ok,
  NoViewer,   // a data type or file type that is not text art
  Damaged,    // an XBIN whose header or font is cut short or malformed
};

// Reads `bytes` (the file up to its SAUCE data) as `description` says,
// with the reader of its format. The canvas is at least 1 x 1 after a
// successful read.
ReadResult ReadArt(std::span<const uint8_t> bytes, const ArtDescription& description, Canvas& canvas);

// What to read a file as. `record` is what its SAUCE record says, or null
// when it has none. A record of a type prism draws is taken as it is. A
// file without a record, and one whose record says DataType 0, a text type
// without a viewer or a type SAUCE does not define while its contents are
// art (ContentsAreArt), is read as DescribeWithoutRecord says, still ending
// at the record's FileSize. A record that says picture, sound, archive or
// program is believed: ReadArt then finds no viewer.
ArtDescription DescribeFile(const ArtDescription* record, std::span<const uint8_t> bytes,
                            std::string_view fileName);

// For a file without a record: a drawable format by its signature (XBIN),
// else one without a signature by the name's extension (".bin": binary
// text, 160 columns), else ANSI.
ArtDescription DescribeWithoutRecord(std::span<const uint8_t> bytes, std::string_view fileName);

// Starts `canvas` afresh, keeping the memory its cells had: a canvas read
// into again and again (a batch over many files) asks for none anew.
void ClearCanvas(Canvas& canvas);

// Whether any cell is drawn with attribute bit 7: a bright background with
// iCE colours, blink without them.
bool DrawsBit7(const Canvas& canvas);

// The record's flags as the art reads them.
constexpr uint8_t FlagIceColors = 0x01;
constexpr uint8_t LetterSpacingMask = 0x06, LetterSpacing9 = 0x04;

}  // namespace art
