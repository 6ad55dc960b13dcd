#include "enlist/intro.h"

#include <cstring>

#include "enlist/form_pages.h"
#include "enlist/menu.h"
#include "enlist/palette_effects.h"
#include "enlist/screen_images.h"
#include "enlist/video_effects.h"
#include "formkit/screen_writer.h"

std::array<uint8_t, PageBytes> UserScreen{};

namespace {

constexpr int VirtualRowBytes = 320;
constexpr int LeftHalf = 0, RightHalf = 160;

// An 80x25 image into one half of the 160-column virtual screen, from
// virtual row `firstRow` down.
void CopyToHalf(ScreenImageIndex image, int half, int firstRow = 0) {
  const uint8_t* cells = ImageCells(ScreenImages[image]);
  for (int r = 0; r < 25; ++r)
    std::memcpy(VideoPages() + (r + firstRow) * VirtualRowBytes + half, cells + r * 160, 160);
}

}  // namespace

void PlayIntro() {
  uint8_t* video = VideoPages();
  std::memcpy(UserScreen.data(), video, PageBytes);

  SetTextMode();
  std::memset(video, 0, 7 * PageBytes);
  formkit::MainScreen.CursorHide();
  SetVirtualWidth(160);
  WaitForRetrace();
  PanVirtualScreen(720, 0);  // the right half
  CopyToHalf(LogoScreen, RightHalf);
  // Past 720 the view runs off each row's end into the left half of the row
  // below, so the logo's tail goes there one row down and the scene goes on
  // while the view drifts right. Its last row lands in page 2, which nothing
  // else uses.
  CopyToHalf(LogoTail, LeftHalf, 1);

  // The view drifts right, slowing, until six logo columns are left, then
  // swings back over the left half, where the backdrop is put in place
  // while it is out of sight.
  int x = 720, speed = -36;
  WaitForRetrace();
  PauseMs(1000);
  do {
    PauseMs(20);
    x -= speed;
    ++speed;
    PanVirtualScreen(x, 0);
    if (x == 720) CopyToHalf(MenuBackdrop, LeftHalf);
  } while (x != 8);
  PanVirtualScreen(1, 0);
  SavePalette();
  PauseMs(300);

  // Back to 80-column rows, behind a white palette.
  std::memcpy(MenuBackup.data(), video, PageBytes);
  SetTextMode();
  formkit::MainScreen.CursorHide();
  std::memcpy(video, MenuBackup.data(), PageBytes);
  LoadPalette(WhitePalette);
  PauseMs(500);

  std::memcpy(video, ImageCells(ScreenImages[MenuScreen]), PageBytes);
  ClearAnswers();  // once a run: answers outlast every trip into the pages
  CurrentEntry = 1;
  HighlightEntry(CurrentEntry);
  FadeFromWhite();
}
