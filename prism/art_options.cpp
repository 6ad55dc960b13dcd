/*
 * Handles prism's --view and --png options. Both load the art file first; --view hands the loaded
 * canvas to the terminal viewer through the two globals below, and --png prepares the display
 * headless and writes the cells as a PNG. Errors print "prism: ..." on standard error.
 */
#include "prism/art_options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "console/headless_presenter.h"
#include "console/pixel_presenter.h"
#include "console/terminal/terminal_presenter.h"
#include "prism/art_viewer.h"
#include "prism/file_list.h"

const char* const ArtOptionsUsage =
    "  --view FILE          show the art of FILE as a VGA showed it; Esc ends\n"
    "  --png OUT.png FILE   write the whole art of FILE as a PNG picture\n";

namespace {

// What --view shows; RunInTerminal takes a plain function.
art::Canvas ViewedCanvas;
// Must be filled before RunInTerminal calls ViewOne.
std::string ViewedName;

void ViewOne() { ViewArtMain(ViewedCanvas, ViewedName); }

std::string LastComponent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // "dir/b.ans" gives "b.ans"; a path ending in '/' is returned whole.
  return slash == std::string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "prism: %s\n", text.c_str());
  return 1;
}

}  // namespace

std::string WriteArtPng(const std::string& pngPath, const std::string& fileName) {
  art::Canvas canvas;
  if (std::string failure = LoadArtFile(fileName, canvas); !failure.empty())
    return fileName + ": " + failure;
  bool written = false;
  int error = 0;
  console::HeadlessPresenter presenter;
  console::RunProgram(
      [&] {
        // Text mode, then the canvas's cell width, palette and font, all before the cells are
        // written, so the picture matches what the viewer shows.
        SetTextMode();
        SetUpArtDisplay(canvas);
        // Cleared before the write and read right after it, so only the write's own reason is
        // reported; 0 gives the generic text.
        errno = 0;
        written = console::WriteCellsPng(pngPath, console::TheMachine, canvas.cells.data(),
                                         canvas.width, canvas.height);
        error = errno;
      },
      presenter);
  if (!written) return pngPath + ": " + (error ? std::strerror(error) : "cannot write the PNG");
  return {};
}

int RunArtOptions(int argc, char** argv) {
  // -1 tells the caller argv holds neither option, so it can go on with its own handling.
  if (argc < 2) return -1;
  const std::string_view option = argv[1];
  if (option == "--view") {
    if (argc != 3) {
      // Fail's 1 is dropped: a wrong use exits with 2.
      Fail("--view takes one FILE (see --help)");
      return 2;
    }
    if (std::string failure = LoadArtFile(argv[2], ViewedCanvas); !failure.empty())
      return Fail(std::string(argv[2]) + ": " + failure);
    ViewedName = ShownName(LastComponent(argv[2]));
    return console::RunInTerminal(ViewOne, "prism");
  }
  if (option == "--png") {
    if (argc != 4) {
      Fail("--png takes OUT.png and FILE (see --help)");
      return 2;
    }
    const std::string failure = WriteArtPng(argv[2], argv[3]);
    return failure.empty() ? 0 : Fail(failure);
  }
  return -1;
}
