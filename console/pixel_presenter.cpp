#include "console/pixel_presenter.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cstdio>

#include "console/scan_out.h"

namespace console {

namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

uint8_t Scale(uint8_t dac) { return uint8_t(((dac & 63) * 255 + 31) / 63); }

}  // namespace

// The cursor is not drawn: it blinks, so no single picture holds it, and a
// screenshot is clearer without it.
RgbaImage RenderPixels(const Machine& m) {
  DisplayGeometry g = GeometryOf(m);
  auto lines = ScanOut(m);
  std::array<Rgba, 16> colors;
  for (int c = 0; c < 16; ++c) {
    DacColor d = m.dac.colors[DacIndexOfColor(m, c)];
    colors[c] = {Scale(d.red), Scale(d.green), Scale(d.blue), 255};
  }
  const uint8_t mode = m.attr.regs[AttributeController::ModeControl];
  const bool blink = (mode & AttributeController::ModeBlink) != 0;
  const bool lineGraphics = (mode & AttributeController::ModeLineGraphics) != 0;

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
      uint8_t character = VideoByte(m, at), attribute = VideoByte(m, at + 1);
      uint8_t bits = m.font.glyphs[character][s.glyphLine];
      bool on;
      if (column < 8)
        on = (bits & (0x80 >> column)) != 0;
      else  // the 9th column continues the box-drawing characters' lines
        on = lineGraphics && character >= 0xC0 && character <= 0xDF && (bits & 1);
      // Blinking characters are drawn in their visible phase.
      int background = blink ? (attribute >> 4) & 7 : attribute >> 4;
      const Rgba& c = colors[on ? attribute & 15 : background];
      *out++ = c.r;
      *out++ = c.g;
      *out++ = c.b;
      *out++ = c.a;
    }
  }
  return image;
}

bool WritePng(const std::string& path, const RgbaImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != size_t(image.width) * image.height * 4)
    return false;
  // Written beside the target and renamed over it, so that a failure never
  // leaves a half-written file under `path`.
  std::string temporary = path + ".tmp" + std::to_string(getpid());
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return false;
  FILE* file = fdopen(fd, "wb");
  if (!file) {
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = image.width;
  png.height = image.height;
  png.format = PNG_FORMAT_RGBA;
  bool ok = png_image_write_to_stdio(&png, file, 0, image.pixels.data(),
                                     image.width * 4, nullptr) != 0;
  png_image_free(&png);
  ok = std::fflush(file) == 0 && ok;
  ok = fsync(fd) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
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
