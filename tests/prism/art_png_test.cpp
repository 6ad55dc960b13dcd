// prism --png against Debian's ansilove, the renderer the scene trusts: the
// same files drawn both ways must hold, cell by cell, the same colours and
// the same characters. Each picture is read back into cells through its own
// renderer's font, so the two fonts may differ in their pixels and nothing
// else may.
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "art/art_reader.h"
#include "console/default_font.h"
#include "console/pixel_presenter.h"
#include "prism/cli/png_output.h"
#include "prism/screen/art_viewer.h"
#include "prism/screen/sauce_record.h"
#include "tests/support/temp_dir.h"

using testing_support::TempDir;
using testing_support::WriteFile;
namespace fs = std::filesystem;

extern char** environ;

namespace {

using Glyph = std::array<uint8_t, 16>;
// Each bitmap with the smallest code that has it.
using GlyphTable = std::map<Glyph, int>;

GlyphTable TableOf(const uint8_t* font) {
  GlyphTable table;
  for (int code = 255; code >= 0; --code) {
    Glyph g;
    std::memcpy(g.data(), font + code * 16, 16);
    table[g] = code;
  }
  return table;
}

// A colour as the DAC holds it (6 bits a component), so that two ways of
// widening the DAC's values to 8 bits compare equal.
using Colour = std::array<int, 3>;

struct CellKey {
  int glyph;  // -1 one colour only, -2 no glyph of the font, -3 more than two colours
  Colour fg, bg;
  bool operator==(const CellKey&) const = default;
};

std::string Describe(const CellKey& k) {
  auto c = [](const Colour& x) {
    return std::to_string(x[0]) + "," + std::to_string(x[1]) + "," + std::to_string(x[2]);
  };
  return "glyph " + std::to_string(k.glyph) + " fg " + c(k.fg) + " bg " + c(k.bg);
}

struct Cells {
  int columns = 0, rows = 0;
  std::vector<CellKey> keys;
};

// The picture's cells: the first 8 pixels of each cell (a ninth column is
// the renderer's choice of letter spacing), its colours, and the glyph whose
// bitmap the foreground pixels draw. A cell of two colours reads as the
// glyph with the smaller code of the two ways round (a lower half block
// is an upper one with the colours swapped).
Cells Decode(const console::RgbaImage& image, int columns, const GlyphTable& font) {
  Cells cells;
  cells.columns = columns;
  cells.rows = image.height / 16;
  const int cellWidth = image.width / columns;
  for (int row = 0; row < cells.rows; ++row)
    for (int column = 0; column < columns; ++column) {
      std::vector<Colour> colours;
      std::array<Colour, 128> pixels;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
          const uint8_t* p =
              &image.pixels[(size_t(row * 16 + y) * image.width + column * cellWidth + x) * 4];
          Colour c{(p[0] * 63 + 127) / 255, (p[1] * 63 + 127) / 255, (p[2] * 63 + 127) / 255};
          pixels[size_t(y * 8 + x)] = c;
          if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
        }
      CellKey key{-3, colours[0], colours[0]};
      if (colours.size() == 1) {
        key.glyph = -1;
      } else if (colours.size() == 2) {
        key.glyph = -2;
        for (int way = 0; way < 2; ++way) {
          const Colour& fg = colours[size_t(way)];
          Glyph g{};
          for (int i = 0; i < 128; ++i)
            if (pixels[size_t(i)] == fg) g[size_t(i / 8)] |= uint8_t(0x80 >> (i % 8));
          const auto found = font.find(g);
          if (found != font.end() && (key.glyph < 0 || found->second < key.glyph))
            key = {found->second, fg, colours[size_t(1 - way)]};
        }
      }
      cells.keys.push_back(key);
    }
  return cells;
}

int Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

console::RgbaImage Png(const std::string& path) {
  auto image = console::ReadPng(path);
  EXPECT_TRUE(image) << path;
  return image ? *image : console::RgbaImage{};
}

// ansilove's own glyphs, read from its picture of every code as binary text.
const GlyphTable& AnsiloveFont() {
  static const GlyphTable table = [] {
    TempDir dir("art_png_font");
    std::string cells;
    for (int code = 0; code < 256; ++code) cells += {char(code), char(0x0F)};
    WriteFile(dir.path + "/all.bin", cells);
    EXPECT_EQ(Run({"ansilove", "-q", "-t", "bin", "-c", "16", "-o", dir.path + "/all.png",
                   dir.path + "/all.bin"}),
              0);
    const console::RgbaImage image = Png(dir.path + "/all.png");
    std::vector<uint8_t> font(256 * 16, 0);
    for (int code = 0; code < 256 && image.width == 128; ++code)
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
          const uint8_t* p =
              &image.pixels[(size_t((code / 16) * 16 + y) * image.width + (code % 16) * 8 + x) * 4];
          if (p[0] | p[1] | p[2]) font[size_t(code) * 16 + y] |= uint8_t(0x80 >> x);
        }
    return TableOf(font.data());
  }();
  return table;
}

// Draws `file` both ways and compares the cells. `ansiloveArgs` choose
// ansilove's reading of it as prism's record or contents choose prism's.
void ExpectSameCells(const std::string& file, const std::vector<std::string>& ansiloveArgs) {
  SCOPED_TRACE(file);
  TempDir dir("art_png");
  art::Canvas canvas;
  ASSERT_EQ(LoadArtFile(file, canvas), "");
  ASSERT_EQ(WriteArtPng(dir.path + "/prism.png", file), "");
  std::vector<std::string> args{"ansilove", "-q"};
  args.insert(args.end(), ansiloveArgs.begin(), ansiloveArgs.end());
  args.insert(args.end(), {"-o", dir.path + "/ansilove.png", file});
  ASSERT_EQ(Run(args), 0) << "ansilove is missing or failed (make test installs it)";

  // Both read through the file's own font when it has one.
  static const GlyphTable standard = TableOf(&console::DefaultFont[0][0]);
  const GlyphTable own = canvas.font.empty() ? GlyphTable{} : TableOf(canvas.font.data());
  const Cells mine =
      Decode(Png(dir.path + "/prism.png"), canvas.width, canvas.font.empty() ? standard : own);
  const Cells theirs = Decode(Png(dir.path + "/ansilove.png"), canvas.width,
                              canvas.font.empty() ? AnsiloveFont() : own);
  ASSERT_EQ(mine.rows, canvas.height);
  ASSERT_EQ(theirs.rows, mine.rows);
  int differing = 0;
  for (size_t i = 0; i < mine.keys.size(); ++i) {
    if (mine.keys[i] == theirs.keys[i] && mine.keys[i].glyph != -2 && mine.keys[i].glyph != -3) continue;
    if (++differing <= 5)
      ADD_FAILURE() << "cell " << i % size_t(canvas.width) + 1 << "," << i / size_t(canvas.width) + 1
                    << ": prism " << Describe(mine.keys[i]) << ", ansilove " << Describe(theirs.keys[i]);
  }
  EXPECT_EQ(differing, 0);
}

std::string WithSauce(std::string data, uint8_t dataType, uint8_t fileType, uint16_t tinfo1,
                      uint8_t flags) {
  sauce::Record r{};
  std::memcpy(r.ID, "SAUCE", 5);
  std::memcpy(r.Version, "00", 2);
  r.FileSize = uint32_t(data.size());
  r.DataType = dataType;
  r.FileType = fileType;
  r.TInfo1 = tinfo1;
  r.Flags = flags;
  data += '\x1A';
  data.append(reinterpret_cast<const char*>(&r), sizeof r);
  return data;
}

}  // namespace

// Real art by scene artists with real records, as Debian ships it.
TEST(ArtPng, AnsiloveExamplesCellByCell) {
  const fs::path examples = "/usr/share/doc/ansilove/examples";
  ASSERT_TRUE(fs::is_directory(examples)) << "Debian's ansilove package (make test installs it)";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(examples))
    if (entry.path().extension() == ".ans") {
      ExpectSameCells(entry.path(), {"-S"});
      ++files;
    }
  EXPECT_GT(files, 0);
}

TEST(ArtPng, SamplesCellByCell) {
  const std::string samples = TEST_SOURCE_DIR "/samples/";
  for (const char* name : {"CITY.ANS", "LOGO.ANS", "sunset-over-the-harbour.ans", "PLAIN.ANS",
                           "BADSIZE.ANS", "OLDIES/WAVE.ANS"})
    ExpectSameCells(samples + name, {"-S"});
  ExpectSameCells(samples + "FRAME.BIN", {"-t", "bin", "-c", "80"});
  ExpectSameCells(samples + "TILES.XB", {"-t", "xb"});
}

// Crafted: 160-column binary text with every attribute, iCE colours, and an
// XBIN with its own palette and font.
TEST(ArtPng, CraftedFilesCellByCell) {
  TempDir dir("art_png_crafted");
  std::string bin;
  for (int i = 0; i < 160 * 4; ++i) bin += {char(i * 7 % 256), char(i % 256)};
  WriteFile(dir.path + "/WIDE.BIN", WithSauce(bin, 5, 80, 0, art::FlagIceColors));
  ExpectSameCells(dir.path + "/WIDE.BIN", {"-t", "bin", "-c", "160", "-i"});

  std::string ice;
  for (int bg = 0; bg < 8; ++bg)
    ice += "\x1B[0;5;4" + std::to_string(bg) + ";3" + std::to_string(7 - bg) + "mice \x1B[0;4" +
           std::to_string(bg) + "mdark\r\n";
  WriteFile(dir.path + "/ICE.ANS", WithSauce(ice, 1, 1, 80, art::FlagIceColors));
  ExpectSameCells(dir.path + "/ICE.ANS", {"-S", "-i"});

  std::string xbin = "XBIN\x1A";
  xbin += {char(20), 0, char(3), 0, char(16), char(0x01 | 0x02 | 0x04)};
  for (int c = 0; c < 16; ++c) xbin += {char(c * 4), char(63 - c * 4), char(c * 2 + 20)};
  for (int code = 0; code < 256; ++code)
    for (int line = 0; line < 16; ++line) {
      // The standard glyphs turned upside down: the viewer must use these.
      uint8_t bits = console::DefaultFont[code][15 - line];
      xbin += char(bits);
    }
  for (int row = 0; row < 3; ++row) {
    xbin += "\xD3";  // both repeated, 20 cells
    xbin += {char('A' + row), char(0x1E + row * 0x21)};
  }
  WriteFile(dir.path + "/OWN.XB", xbin);
  ExpectSameCells(dir.path + "/OWN.XB", {"-t", "xb"});
}

// What a file is when no record says: a .BIN without one (ansilove's own
// width for binary text is 160 columns too), and ANSI whose record's
// DataType is 0, drawn as ansilove draws it from its name.
TEST(ArtPng, FilesTheirContentsDescribeCellByCell) {
  TempDir dir("art_png_contents");
  std::string bin;
  for (int i = 0; i < 160 * 3; ++i) bin += {char(i * 11 % 256), char(i * 7 % 128)};
  WriteFile(dir.path + "/NOREC.BIN", bin);
  ExpectSameCells(dir.path + "/NOREC.BIN", {"-t", "bin"});

  std::string ansi;
  for (int colour = 0; colour < 8; ++colour)
    ansi += "\x1B[0;1;3" + std::to_string(colour) + ";4" + std::to_string(7 - colour) + "mold \xDB\xB1\r\n";
  WriteFile(dir.path + "/UNDEF.ANS", WithSauce(ansi, 0, 0, 0, 0));
  ExpectSameCells(dir.path + "/UNDEF.ANS", {"-S"});
}

// A 512-glyph XBIN: attribute bit 3 draws from the font's second half and
// leaves the foreground among palette colours 0-7, as the format has it.
TEST(ArtPng, FiveHundredTwelveGlyphFontDrawsBothHalves) {
  TempDir dir("art_png_512");
  std::string xbin = "XBIN\x1A";
  xbin += {char(4), 0, char(1), 0, char(16), char(0x01 | 0x02 | 0x10)};
  auto paletteColour = [](int c) { return Colour{c * 4, 63 - c * 4, c * 2 + 20}; };
  for (int c = 0; c < 16; ++c) {
    const Colour p = paletteColour(c);
    xbin += {char(p[0]), char(p[1]), char(p[2])};
  }
  // The second half: the standard glyphs upside down.
  std::vector<uint8_t> font(512 * 16);
  for (int glyph = 0; glyph < 512; ++glyph)
    for (int line = 0; line < 16; ++line)
      font[size_t(glyph * 16 + line)] =
          glyph < 256 ? console::DefaultFont[glyph][line] : console::DefaultFont[glyph - 256][15 - line];
  xbin.append(font.begin(), font.end());
  xbin += "A\x1A" "A\x12" "B\x4F" "B\x47";
  WriteFile(dir.path + "/TWO.XB", xbin);
  ASSERT_EQ(WriteArtPng(dir.path + "/two.png", dir.path + "/TWO.XB"), "");

  GlyphTable table;
  for (int glyph = 511; glyph >= 0; --glyph) {
    Glyph g;
    std::memcpy(g.data(), &font[size_t(glyph * 16)], 16);
    table[g] = glyph;
  }
  const Cells cells = Decode(Png(dir.path + "/two.png"), 4, table);
  ASSERT_EQ(cells.rows, 1);
  const std::vector<CellKey> expected{{256 + 'A', paletteColour(2), paletteColour(1)},
                                      {'A', paletteColour(2), paletteColour(1)},
                                      {256 + 'B', paletteColour(7), paletteColour(4)},
                                      {'B', paletteColour(7), paletteColour(4)}};
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(cells.keys[i], expected[i]) << "cell " << i + 1 << ": " << Describe(cells.keys[i]);
}
