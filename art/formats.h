// What a file is, decided in one place: the formats prism knows, one row
// each (name, SAUCE type, signature, extensions, reader, sizes), and the
// rules that pick a row for a file. The viewer and --png (through
// DescribeFile and ReadArt), autodetection (the sizes of a first record)
// and anything that wants to name a file's format ask here.
//
// A new format is a row in formats.cpp and, when prism can draw it or take
// its sizes, a reader in a file of its own beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "art/art_reader.h"

namespace art {

// What a first record takes from a file's contents: the sizes its TInfo
// fields hold and, for binary text, the width its FileType holds (half the
// columns). A reader changes only what its format tells.
struct ContentSizes {
  uint8_t fileType = 0;
  uint16_t tinfo1 = 0, tinfo2 = 0, tinfo3 = 0;
};

// The most of a file's start any size reader looks at: the JPEG scan's
// 1050 bytes.
constexpr size_t ContentHeadBytes = 1050;

using CanvasReader = ReadResult (*)(std::span<const uint8_t> bytes, const ArtDescription& description,
                                    Canvas& canvas);
using SizeReader = void (*)(std::span<const uint8_t> head, ContentSizes& sizes);

struct Format {
  std::string_view name;
  // The SAUCE record's DataType and FileType for it. With `anyFileType`
  // every FileType of the data type is this format (binary text keeps its
  // width there); `fileType` is then the one a file without a record gets.
  uint8_t dataType = 0, fileType = 0;
  bool anyFileType = false;
  // The bytes every file of the format starts with; empty when it has none.
  // A format with a signature is known by it alone, never by its name.
  std::string_view signature;
  // Its usual extensions, each with its dot, in lower case (".jpg.jpeg"):
  // what a file without a record is known by when its format has no
  // signature, and what picks the sizes reader when the INI file names no
  // type for the extension.
  std::string_view extensions;
  CanvasReader read = nullptr;  // null: prism has no viewer for it
  SizeReader sizes = nullptr;   // null: a first record takes nothing from the contents
};

// Every row, in the order the lookups try them.
std::span<const Format> Formats();

// The format of a record's type; null when prism knows none.
const Format* FormatOfType(uint8_t dataType, uint8_t fileType);
// The format whose signature `bytes` (a file's start) begin with; null when
// none does.
const Format* FormatOfSignature(std::span<const uint8_t> bytes);
// The format whose usual extensions hold `extension` (without its dot,
// any case); null when none does.
const Format* FormatOfExtension(std::string_view extension);

// Whether `bytes` (a file's start) may be text art: no format prism cannot
// draw claims them by its signature (a picture, an archive, a program).
bool ContentsAreArt(std::span<const uint8_t> bytes);

// A file name's extension: the text after the last "." of its last
// component, so "x.cp437.ans" is "ans" and "x.a" is "a"; empty when the
// name has no "." or ends in one.
std::string_view ExtensionOf(std::string_view fileName);

// Whether `list` holds `extension` (without its dot), whole and without
// regard to case. The list is written as a FILETYPE entry's Extensions and
// a row's `extensions` are: each extension with its leading dot, with any
// separator or none (".ANS.ans", ".JPG .JPEG"); an extension runs from its
// dot to the next dot, blank, comma, semicolon or slash.
bool ListsExtension(std::string_view list, std::string_view extension);

}  // namespace art
