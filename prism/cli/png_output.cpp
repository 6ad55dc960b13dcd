#include "prism/cli/png_output.h"

#include <cerrno>
#include <cstring>

#include "console/console.h"
#include "console/headless_presenter.h"
#include "console/machine.h"
#include "console/pixel_presenter.h"
#include "console/presenter.h"
#include "prism/core/art_display.h"
#include "prism/core/art_file.h"

std::string WriteArtPng(const std::string& pngPath, const std::string& fileName) {
  art::Canvas canvas;
  if (std::string failure = LoadArtFile(fileName, canvas); !failure.empty())
    return fileName + ": " + failure;
  bool written = false;
  int error = 0;
  console::HeadlessPresenter presenter;
  console::RunProgram(
      [&] {
        SetTextMode();
        SetUpArtDisplay(canvas);
        errno = 0;
        written = console::WriteCellsPng(pngPath, console::TheMachine, canvas.cells.data(),
                                         canvas.width, canvas.height);
        error = errno;
      },
      presenter);
  if (!written) return pngPath + ": " + (error ? std::strerror(error) : "cannot write the PNG");
  return {};
}
