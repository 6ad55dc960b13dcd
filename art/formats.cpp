#include "art/formats.h"

#include <algorithm>
#include <cstring>

#include "art/ansi_reader.h"
#include "art/binary_text_reader.h"
#include "art/picture_sizes.h"
#include "art/xbin_reader.h"

namespace art {

namespace {

// SAUCE's data types.
constexpr uint8_t Character = 1, Bitmap = 2, BinaryText = 5, XBin = 6, Archive = 7, Executable = 8;

constexpr bool AnyFileType = true;
constexpr std::string_view None;

// name, data type, file type, any file type, signature, extensions, reader, sizes
constexpr Format Table[] = {
    // Text art, drawn. Plain text claims no extension: without a record a
    // .TXT or .NFO is read as ANSI, which draws text without escapes alike
    // and the escapes such files often hold as their authors saw them.
    {"Plain text", Character, 0, false, None, None, ReadPlainText, nullptr},
    {"ANSI", Character, 1, false, None, ".ans", ReadAnsi, AnsiSizes},
    {"ANSiMation", Character, 2, false, None, None, ReadAnsi, nullptr},
    {"Binary text", BinaryText, BinaryTextColumns / 2, AnyFileType, None, ".bin", ReadBinaryText, BinaryTextSizes},
    {"XBIN", XBin, 0, AnyFileType, XbinSignature, ".xb", ReadXbin, XbinSizes},
    // Text art prism does not draw.
    {"RIPscrip", Character, 3, false, None, ".rip", nullptr, RipSizes},
    {"TundraDraw", Character, 8, false, {"\x18TUNDRA24", 9}, ".tnd", nullptr, nullptr},
    // Pictures, archives and programs: their signatures tell them from art.
    {"GIF", Bitmap, 0, false, GifSignature, ".gif", nullptr, GifSizes},
    {"PNG", Bitmap, 10, false, {"\x89PNG\r\n\x1A\n", 8}, ".png", nullptr, nullptr},
    {"JPEG", Bitmap, 11, false, {"\xFF\xD8\xFF", 3}, ".jpg.jpeg", nullptr, JpegSizes},
    {"ZIP", Archive, 0, false, {"PK\x03\x04", 4}, ".zip", nullptr, nullptr},
    {"ARJ", Archive, 1, false, {"\x60\xEA", 2}, ".arj", nullptr, nullptr},
    {"RAR", Archive, 6, false, {"Rar!\x1A\x07", 6}, ".rar", nullptr, nullptr},
    {"DOS program", Executable, 0, false, "MZ", ".exe", nullptr, nullptr},
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

bool EndsAnExtension(char c) { return c == '.' || c == ' ' || c == '\t' || c == ',' || c == ';' || c == '/'; }

}  // namespace

std::span<const Format> Formats() { return Table; }

const Format* FormatOfType(uint8_t dataType, uint8_t fileType) {
  for (const Format& f : Table)
    if (f.dataType == dataType && (f.anyFileType || f.fileType == fileType)) return &f;
  return nullptr;
}

const Format* FormatOfSignature(std::span<const uint8_t> bytes) {
  for (const Format& f : Table)
    if (!f.signature.empty() && bytes.size() >= f.signature.size() &&
        std::memcmp(bytes.data(), f.signature.data(), f.signature.size()) == 0)
      return &f;
  return nullptr;
}

const Format* FormatOfExtension(std::string_view extension) {
  for (const Format& f : Table)
    if (ListsExtension(f.extensions, extension)) return &f;
  return nullptr;
}

bool ContentsAreArt(std::span<const uint8_t> bytes) {
  const Format* format = FormatOfSignature(bytes);
  return !format || format->read;
}

std::string_view ExtensionOf(std::string_view fileName) {
  const size_t slash = fileName.find_last_of('/');
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  const size_t dot = fileName.find_last_of('.');
  return dot == std::string_view::npos ? std::string_view() : fileName.substr(dot + 1);
}

bool ListsExtension(std::string_view list, std::string_view extension) {
  if (extension.empty()) return false;
  for (size_t dot = list.find('.'); dot != std::string_view::npos; dot = list.find('.', dot + 1)) {
    size_t end = dot + 1;
    while (end < list.size() && !EndsAnExtension(list[end])) ++end;
    const std::string_view listed = list.substr(dot + 1, end - dot - 1);
    if (listed.size() == extension.size() &&
        std::equal(listed.begin(), listed.end(), extension.begin(),
                   [](char a, char b) { return Lower(a) == Lower(b); }))
      return true;
  }
  return false;
}

}  // namespace art
