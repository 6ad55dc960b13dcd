// Shows screens as the VGA would: loads each 80x25 screen into video memory
// on the headless console and writes the exact picture as a PNG.
//
//   render_image SCREEN PICTURE.png [SCREEN PICTURE.png ...]
//
// A SCREEN is a raw .BIN (4000 bytes of character and attribute) or a
// ScreenImage with its 6-byte header in front (4006 bytes).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "console/console.h"
#include "console/headless_presenter.h"
#include "console/machine.h"
#include "console/pixel_presenter.h"

namespace {

constexpr size_t ImageHeader = 6;

bool ReadScreen(const char* path, std::vector<uint8_t>& cells) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "render_image: cannot read %s\n", path);
    return false;
  }
  cells.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (cells.size() == PageBytes + ImageHeader) cells.erase(cells.begin(), cells.begin() + ImageHeader);
  if (cells.size() != PageBytes) {
    std::fprintf(stderr, "render_image: %s is neither a .BIN screen nor a screen image\n", path);
    return false;
  }
  return true;
}

bool Render(const char* screenPath, const char* pngPath) {
  std::vector<uint8_t> cells;
  if (!ReadScreen(screenPath, cells)) return false;
  bool written = false;
  console::HeadlessPresenter presenter;
  console::RunProgram(
      [&] {
        std::memcpy(VideoPages(), cells.data(), PageBytes);
        written = console::WritePng(pngPath, console::RenderPixels(console::TheMachine));
      },
      presenter);
  if (!written) std::fprintf(stderr, "render_image: cannot write %s\n", pngPath);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: render_image SCREEN PICTURE.png [SCREEN PICTURE.png ...]\n");
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2)
    if (!Render(argv[i], argv[i + 1])) return 1;
  return 0;
}
