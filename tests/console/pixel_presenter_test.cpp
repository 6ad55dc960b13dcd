// The exact VGA picture: cells, glyphs, palette, panning and the split line.
#include "console/pixel_presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/support/cases.h"
#include "tests/support/headless.h"

using namespace console;
using testing_support::RunHeadless;
namespace fs = std::filesystem;

namespace {

// Colours of the pictures below. DAC 1 and 62 are reprogrammed by Setup();
// 'o' (colour 4) and 'b' (colour 9, DAC 57) keep the mode 3 palette.
struct Shade {
  char symbol;
  uint8_t r, g, b;
};
constexpr Shade Legend[] = {
    {'.', 40, 81, 121},  // colour 1: DAC (10, 20, 30)
    {'#', 255, 202, 0},  // colour 14: DAC (63, 50, 0)
    {'o', 170, 0, 0},    // colour 4: DAC (42, 0, 0)
    {'b', 85, 85, 255},  // colour 9: DAC (21, 21, 63)
};

constexpr uint8_t Checker = 1, Bar = 2, RightEdge = 3, Diagonal = 4;
constexpr uint8_t Frame = 0x81;  // left and right column set on every line

void LoadGlyph(int code, auto lineBits) {
  uint8_t glyph[16];
  for (int line = 0; line < 16; ++line) glyph[line] = uint8_t(lineBits(line));
  LoadGlyphs(code, 1, glyph);
}

// The glyphs and palette every picture here uses.
void Setup() {
  LoadGlyph(Checker, [](int line) { return line % 2 ? 0x55 : 0xAA; });
  LoadGlyph(Bar, [](int) { return 0x18; });
  LoadGlyph(RightEdge, [](int) { return 0x01; });
  LoadGlyph(Diagonal, [](int line) { return 0x80 >> (line % 8); });
  for (int code : {0xBF, 0xC0, 0xDF, 0xE0}) LoadGlyph(code, [](int) { return Frame; });
  SetDacColor(1, 10, 20, 30);
  SetDacColor(62, 63, 50, 0);
}

void Put(int row, int column, uint8_t character, uint8_t attribute, int page = 0) {
  uint8_t* cell = VideoPages() + page * PageBytes + row * 160 + column * 2;
  cell[0] = character;
  cell[1] = attribute;
}

void WriteAttr(uint8_t index, uint8_t value) {
  InPort(0x3DA);
  OutPort(0x3C0, index | 0x20);
  OutPort(0x3C0, value);
}

void UseEightDotCells() {
  OutPort(0x3C4, 1);
  OutPort(0x3C5, 0x01);
}

// Renders the picture `program` leaves, after Setup() and with every cell of
// video memory a blank in colours 14 on 1.
RgbaImage Render(const std::function<void()>& program) {
  HeadlessPresenter p;
  RgbaImage image;
  RunHeadless(
      [&] {
        Setup();
        for (int i = 0; i < VideoMemorySize; i += 2) Put(0, i / 2, ' ', 0x1E);
        program();
        WaitInputStatus(StatusRetrace, StatusRetrace);  // start and panning take effect
        image = RenderPixels(TheMachine);
      },
      p);
  return image;
}

// A region of `image` as rows of legend symbols ('?' for other colours).
std::string Region(const RgbaImage& image, int x0, int y0, int width, int height) {
  std::string out;
  for (int y = y0; y < y0 + height; ++y) {
    for (int x = x0; x < x0 + width; ++x) {
      const uint8_t* px = &image.pixels[(size_t(y) * image.width + x) * 4];
      char symbol = '?';
      for (const Shade& s : Legend)
        if (px[0] == s.r && px[1] == s.g && px[2] == s.b && px[3] == 255) symbol = s.symbol;
      out += symbol;
    }
    out += '\n';
  }
  return out;
}

std::string Picture(std::initializer_list<const char*> rows) {
  std::string out;
  for (const char* row : rows) out += std::string(row) + '\n';
  return out;
}

TEST(PixelPresenter, NineDotCellsShowLoadedGlyphsInDacColours) {
  RgbaImage image = Render([] {
    Put(0, 0, Checker, 0x1E);
    Put(0, 1, Bar, 0x1E);
    Put(0, 2, RightEdge, 0x1E);
    Put(1, 0, Bar, 0x41);  // colours swapped, and on the next text row
  });
  ASSERT_EQ(image.width, 720);
  ASSERT_EQ(image.height, 400);
  ASSERT_EQ(image.pixels.size(), 720u * 400 * 4);
  EXPECT_EQ(Region(image, 0, 0, 28, 3), Picture({
                                            "#.#.#.#.....##...........#..",
                                            ".#.#.#.#....##...........#..",
                                            "#.#.#.#.....##...........#..",
                                        }));
  EXPECT_EQ(Region(image, 0, 15, 10, 2), Picture({
                                             ".#.#.#.#..",
                                             "ooo..oooo.",
                                         }));
}

TEST(PixelPresenter, NinthColumnRepeatsTheEighthOnlyForLineGraphics) {
  auto frames = [] {
    Put(0, 0, 0xBF, 0x1E);
    Put(0, 1, 0xC0, 0x1E);
    Put(0, 2, 0xDF, 0x1E);
    Put(0, 3, 0xE0, 0x1E);
  };
  EXPECT_EQ(Region(Render(frames), 0, 0, 36, 1),
            Picture({"#......#.#......###......###......#."}));
  RgbaImage off = Render([&] {
    frames();
    WriteAttr(0x10, 0x08);  // line graphics off
  });
  EXPECT_EQ(Region(off, 0, 0, 36, 1), Picture({"#......#.#......#.#......#.#......#."}));
}

TEST(PixelPresenter, EightDotCellsAreNarrowerAndHaveNoNinthColumn) {
  RgbaImage image = Render([] {
    UseEightDotCells();
    Put(0, 0, Checker, 0x1E);
    Put(0, 1, Bar, 0x1E);
    Put(0, 2, 0xC0, 0x1E);
    Put(0, 79, RightEdge, 0x1E);
  });
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  EXPECT_EQ(Region(image, 0, 0, 25, 2), Picture({
                                            "#.#.#.#....##...#......#.",
                                            ".#.#.#.#...##...#......#.",
                                        }));
  EXPECT_EQ(Region(image, 632, 0, 8, 1), Picture({".......#"}));
}

TEST(PixelPresenter, PanningShiftsThePictureLeftAndBringsInTheNextCell) {
  auto cells = [] {
    Put(0, 0, Checker, 0x1E);
    Put(0, 1, Bar, 0x1E);
    Put(1, 0, Checker, 0x14);  // the byte after row 0's last cell
  };
  RgbaImage nine = Render([&] {
    cells();
    WriteAttr(0x13, 2);  // 9-dot cells: 3 pixels
  });
  EXPECT_EQ(Region(nine, 0, 0, 12, 1), Picture({".#.#.....##."}));
  EXPECT_EQ(Region(nine, 714, 0, 6, 1), Picture({"...o.o"}));
  RgbaImage eight = Render([&] {
    cells();
    UseEightDotCells();
    WriteAttr(0x13, 5);
  });
  EXPECT_EQ(Region(eight, 0, 0, 11, 1), Picture({".#....##..."}));
  EXPECT_EQ(Region(eight, 632, 0, 8, 1), Picture({"...o.o.o"}));
}

TEST(PixelPresenter, SplitLineShowsTheStartOfMemoryBelowIt) {
  RgbaImage image = Render([] {
    Put(0, 0, Diagonal, 0x1E);
    Put(6, 0, Diagonal, 0x14, /*page=*/1);
    WriteCrtc(0x0C, 2000 >> 8);  // start at page 1
    WriteCrtc(0x0D, 2000 & 255);
    WriteCrtc(0x18, 100);
    WriteCrtc(0x07, 0x0F);
    WriteCrtc(0x09, 0x0F);
  });
  EXPECT_EQ(Region(image, 0, 98, 9, 4), Picture({
                                            "..o......",
                                            "...o.....",
                                            "#........",
                                            ".#.......",
                                        }));
}

TEST(PixelPresenter, BlinkIsDrawnVisibleAndTheCursorIsNotDrawn) {
  auto cells = [] {
    Put(0, 0, Checker, 0x9E);
    MoveCursor(2, 1);  // on the blank cell beside it
    SetCursorLines(0, 15);
  };
  RgbaImage blinking = Render(cells);
  EXPECT_EQ(Region(blinking, 0, 0, 18, 1), Picture({"#.#.#.#..........."}));
  std::string blankCell;
  for (int line = 0; line < 16; ++line) blankCell += ".........\n";
  EXPECT_EQ(Region(blinking, 9, 0, 9, 16), blankCell);
  RgbaImage bright = Render([&] {
    cells();
    WriteAttr(0x10, 0x04);  // blink off: bit 7 brightens the background
  });
  EXPECT_EQ(Region(bright, 0, 0, 9, 1), Picture({"#b#b#b#bb"}));
}

// Sequencer register 3 names two character maps: map A (bits 5, 3-2) draws
// the cells whose attribute has bit 3 set, map B (bits 4, 1-0) the others.
TEST(PixelPresenter, AttributeBitThreeDrawsFromTheMapTheSelectRegisterNames) {
  struct Case {
    std::string name;
    uint8_t select;
    const char* row;  // a cell with bit 3 set (0x1E), then one with it clear (0x14)
  };
  testing_support::ForEachCase(
      std::vector<Case>{
          {"one map", 0x00, "...##......oo..."},
          {"bit 3 set draws map 1", 0x04, ".......#...oo..."},
          {"bit 3 clear draws map 1", 0x01, "...##..........o"},
          {"both map 1", 0x05, ".......#.......o"},
          {"map numbers 6 and 5 (high bits): 0 and 1", 0x39, "...##..........o"},
      },
      [](const Case& c) {
        RgbaImage image = Render([&] {
          UseEightDotCells();
          uint8_t edge[16];
          std::fill_n(edge, 16, uint8_t(0x01));
          LoadGlyphs(Bar, 1, edge, 1);  // map 1's Bar is a right edge
          Put(0, 0, Bar, 0x1E);
          Put(0, 1, Bar, 0x14);
          OutPort(0x3C4, 3);
          OutPort(0x3C5, c.select);
        });
        EXPECT_EQ(Region(image, 0, 5, 16, 1), Picture({c.row}));
      });
}

class PngFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "pixels-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

TEST_F(PngFiles, RoundTripKeepsEveryPixel) {
  RgbaImage image = Render([] {
    Put(0, 0, Checker, 0x1E);
    Put(24, 79, Diagonal, 0x9C);
  });
  std::string path = dir_ / "shot.png";
  ASSERT_TRUE(WritePng(path, image));
  std::optional<RgbaImage> back = ReadPng(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 720);
  EXPECT_EQ(back->height, 400);
  EXPECT_TRUE(*back == image);
  EXPECT_EQ(Entries(), std::vector<std::string>{"shot.png"});
}

TEST_F(PngFiles, FailureLeavesNoFileBehind) {
  RgbaImage image = Render([] {});
  EXPECT_FALSE(WritePng(dir_ / "missing" / "shot.png", image));
  fs::create_directory(dir_ / "taken.png");  // cannot be replaced by a file
  EXPECT_FALSE(WritePng(dir_ / "taken.png", image));
  RgbaImage truncated = image;
  truncated.pixels.pop_back();
  EXPECT_FALSE(WritePng(dir_ / "short.png", truncated));
  EXPECT_EQ(Entries(), std::vector<std::string>{"taken.png"});
  EXPECT_FALSE(ReadPng(dir_ / "none.png").has_value());
}

// Cells of any size, written a pixel line at a time, draw as the screen
// does: the first 25 rows of video memory give the screen's own picture,
// in 9-dot cells with the line-drawing characters' ninth column, and rows
// past the 25th go on below.
TEST_F(PngFiles, CellsOfAnyHeightDrawAsTheScreenDoes) {
  HeadlessPresenter p;
  RgbaImage screen;
  bool written = false, tall = false, refused = true;
  RunHeadless(
      [&] {
        ::Setup();
        for (int i = 0; i < VideoMemorySize; i += 2) Put(0, i / 2, ' ', 0x1E);
        Put(0, 0, 0xC0, 0x1E);   // a frame corner: its line runs into the ninth column
        Put(0, 1, 0xBF, 0x1E);   // not a line-drawing code: no ninth column
        Put(24, 79, Diagonal, 0x9C);
        Put(29, 0, Bar, 0x41);  // row 30
        screen = RenderPixels(TheMachine);
        written = WriteCellsPng(dir_ / "screen.png", TheMachine, VideoPages(), 80, 25);
        tall = WriteCellsPng(dir_ / "tall.png", TheMachine, VideoPages(), 80, 30);
        refused = WriteCellsPng(dir_ / "missing" / "x.png", TheMachine, VideoPages(), 80, 1);
      },
      p);
  ASSERT_TRUE(written);
  ASSERT_TRUE(tall);
  EXPECT_FALSE(refused);
  // 0xC0's ninth column continues its line, 0xBF's does not.
  EXPECT_EQ(Region(screen, 0, 0, 18, 1), "#......###......#.\n");
  std::optional<RgbaImage> same = ReadPng(dir_ / "screen.png");
  ASSERT_TRUE(same);
  EXPECT_TRUE(*same == screen);
  std::optional<RgbaImage> longer = ReadPng(dir_ / "tall.png");
  ASSERT_TRUE(longer);
  ASSERT_EQ(longer->width, 720);
  ASSERT_EQ(longer->height, 480);
  EXPECT_TRUE(std::equal(screen.pixels.begin(), screen.pixels.end(), longer->pixels.begin()));
  EXPECT_EQ(Region(*longer, 0, 29 * 16, 9, 1), "ooo..oooo\n");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"screen.png", "tall.png"}));
}

}  // namespace
