#include "console/pixel_presenter.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <functional>

#include "console/scan_out.h"

namespace console {

namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

uint8_t Scale(uint8_t dac) { return uint8_t(((dac & 63) * 255 + 31) / 63); }

// How the machine's registers draw a cell: colours through the palette
// registers and the DAC, blink or bright backgrounds, the ninth column.
class CellPainter {
 public:
  explicit CellPainter(const Machine& m) : m_(m) {
    for (int c = 0; c < 16; ++c) {
      DacColor d = m.dac.colors[DacIndexOfColor(m, c)];
      colors_[c] = {Scale(d.red), Scale(d.green), Scale(d.blue), 255};
    }
    const uint8_t mode = m.attr.regs[AttributeController::ModeControl];
    blink_ = (mode & AttributeController::ModeBlink) != 0;
    lineGraphics_ = (mode & AttributeController::ModeLineGraphics) != 0;
    mapSelect_ = m.seq.regs[Sequencer::CharacterMapSelect];
  }

  // The colour number (0-15) of pixel `column` (0-8) of glyph line
  // `glyphLine` of a cell.
  int ColorOf(uint8_t character, uint8_t attribute, int glyphLine, int column) const {
    uint8_t bits = m_.font.glyphs[size_t(GlyphIndexOf(mapSelect_, character, attribute))][glyphLine];
    bool on;
    if (column < 8)
      on = (bits & (0x80 >> column)) != 0;
    else  // the 9th column continues the box-drawing characters' lines
      on = lineGraphics_ && character >= 0xC0 && character <= 0xDF && (bits & 1);
    // Blinking characters are drawn in their visible phase.
    int background = blink_ ? (attribute >> 4) & 7 : attribute >> 4;
    return on ? attribute & 15 : background;
  }

  const Rgba& Pixel(uint8_t character, uint8_t attribute, int glyphLine, int column) const {
    return colors_[ColorOf(character, attribute, glyphLine, column)];
  }
  const Rgba& Color(int number) const { return colors_[number]; }

 private:
  const Machine& m_;
  std::array<Rgba, 16> colors_;
  bool blink_ = true, lineGraphics_ = false;
  uint8_t mapSelect_ = 0;
};

void PutPixel(uint8_t*& out, const Rgba& c) {
  *out++ = c.r;
  *out++ = c.g;
  *out++ = c.b;
  *out++ = c.a;
}

}  // namespace

// The cursor is not drawn: it blinks, so no single picture holds it, and a
// screenshot is clearer without it.
RgbaImage RenderPixels(const Machine& m) {
  DisplayGeometry g = GeometryOf(m);
  auto lines = ScanOut(m);
  const CellPainter painter(m);
  RgbaImage image;
  image.width = ScreenColumns * g.cellWidth;
  image.height = DisplayLines;
  image.pixels.resize(size_t(image.width) * image.height * 4);
  uint8_t* out = image.pixels.data();
  for (const ScanLine& s : lines) {
    for (int x = 0; x < image.width; ++x) {
      // Panning brings in pixels of the cell past the last one, as the VGA
      // fetches it.
      int v = x + s.panPixels;
      int cell = v / g.cellWidth, column = v % g.cellWidth;
      uint32_t at = s.offset + cell * 2;
      PutPixel(out, painter.Pixel(VideoByte(m, at), VideoByte(m, at + 1), s.glyphLine, column));
    }
  }
  return image;
}

void RenderCellLines(const Machine& m, const uint8_t* cells, int columns, int rows,
                     const std::function<bool(const uint8_t* colors, int width)>& line) {
  const int cellWidth = GeometryOf(m).cellWidth;
  const CellPainter painter(m);
  const int width = columns * cellWidth;
  std::vector<uint8_t> pixels(static_cast<size_t>(width));
  for (int row = 0; row < rows; ++row)
    for (int glyphLine = 0; glyphLine < CellHeight; ++glyphLine) {
      uint8_t* out = pixels.data();
      const uint8_t* cell = cells + size_t(row) * columns * 2;
      for (int c = 0; c < columns; ++c, cell += 2)
        for (int x = 0; x < cellWidth; ++x)
          *out++ = uint8_t(painter.ColorOf(cell[0], cell[1], glyphLine, x));
      if (!line(pixels.data(), width)) return;
    }
}

std::array<std::array<uint8_t, 3>, 16> AttributeColors(const Machine& m) {
  const CellPainter painter(m);
  std::array<std::array<uint8_t, 3>, 16> colors;
  for (int c = 0; c < 16; ++c) colors[size_t(c)] = {painter.Color(c).r, painter.Color(c).g, painter.Color(c).b};
  return colors;
}

namespace {

// Writes a PNG under a temporary name beside `path` and renames it over
// `path` when `fill` succeeded, so a failure never leaves a half-written
// file there.
bool WriteBesideAndRename(const std::string& path, const std::function<bool(FILE*)>& fill) {
  std::string temporary = path + ".tmp" + std::to_string(getpid());
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return false;
  FILE* file = fdopen(fd, "wb");
  if (!file) {
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  bool ok = fill(file);
  ok = std::fflush(file) == 0 && ok;
  ok = fsync(fd) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

// libpng says nothing: its callers name what failed, once.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

// libpng's row-by-row writer for 16-colour pictures (4 bits a pixel, a
// pixel a byte in the rows handed over); errors come back as a jump to here.
bool WriteRows(FILE* file, int width, int height, const std::array<std::array<uint8_t, 3>, 16>& colors,
               const std::function<void(const std::function<bool(const uint8_t*, int)>&)>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int c = 0; c < 16; ++c) palette[c] = {colors[size_t(c)][0], colors[size_t(c)][1], colors[size_t(c)][2]};
  png_set_PLTE(png, info, palette, 16);
  // Filters gain nothing on a palette picture and cost time.
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_write_info(png, info);
  png_set_packing(png);
  rows([&](const uint8_t* pixels, int) {
    png_write_row(png, pixels);
    return true;
  });
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteCellsPngTo(std::FILE* file, const Machine& m, const uint8_t* cells, int columns, int rows) {
  if (columns <= 0 || rows <= 0) return false;
  const int width = columns * GeometryOf(m).cellWidth;
  return WriteRows(file, width, rows * CellHeight, AttributeColors(m), [&](const auto& line) {
    RenderCellLines(m, cells, columns, rows, line);
  });
}

bool WriteCellsPng(const std::string& path, const Machine& m, const uint8_t* cells, int columns,
                   int rows) {
  return WriteBesideAndRename(path, [&](FILE* file) { return WriteCellsPngTo(file, m, cells, columns, rows); });
}

bool WritePng(const std::string& path, const RgbaImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != size_t(image.width) * image.height * 4)
    return false;
  return WriteBesideAndRename(path, [&](FILE* file) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGBA;
    bool ok = png_image_write_to_stdio(&png, file, 0, image.pixels.data(), image.width * 4,
                                       nullptr) != 0;
    png_image_free(&png);
    return ok;
  });
}

std::optional<RgbaImage> ReadPng(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
  png.format = PNG_FORMAT_RGBA;
  RgbaImage image;
  image.width = png.width;
  image.height = png.height;
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace console
