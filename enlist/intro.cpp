#include "enlist/intro.h"

#include <cstring>

#include "enlist/application_answers.h"
#include "enlist/group_pack.h"
#include "enlist/menu.h"
#include "enlist/palette_effects.h"
#include "enlist/screen_images.h"
#include "enlist/video_effects.h"
#include "formkit/screen_writer.h"

std::array<uint8_t, PageBytes> UserScreen{};

namespace {

constexpr int Rows = 25, RowBytes = 160;
constexpr int VirtualColumns = 160, VirtualRowBytes = 2 * RowBytes;
constexpr int LeftHalf = 0, RightHalf = RowBytes;
constexpr int VideoPageCount = 7;

// The pan, in pixels across the virtual screen: from the right half, first
// drifting further right and slowing, then back all the way left.
constexpr int RightHalfX = 720, StartSpeed = -36, EndX = 8, FinalX = 1;
constexpr unsigned HoldMs = 1000, PanStepMs = 20, AfterPanMs = 300, WhiteMs = 500;

// An 80x25 image into one half of the 160-column virtual screen, from
// virtual row `firstRow` down.
void CopyToHalf(ScreenImageIndex image, int half, int firstRow = 0) {
  const uint8_t* cells = GroupScreen(image);
  for (int r = 0; r < Rows; ++r)
    std::memcpy(VideoPages() + (r + firstRow) * VirtualRowBytes + half, cells + r * RowBytes,
                RowBytes);
}

}  // namespace

void PlayIntro() {
  uint8_t* video = VideoPages();
  std::memcpy(UserScreen.data(), video, PageBytes);

  SetTextMode();
  std::memset(video, 0, VideoPageCount * PageBytes);
  formkit::MainScreen.CursorHide();
  SetVirtualWidth(VirtualColumns);
  WaitForRetrace();
  PanVirtualScreen(RightHalfX, 0);
  CopyToHalf(LogoScreen, RightHalf);
  // Past 720 the view runs off each row's end into the left half of the row
  // below, so the logo's tail goes there one row down and the scene goes on
  // while the view drifts right. Its last row lands in page 2, which nothing
  // else uses.
  CopyToHalf(LogoTail, LeftHalf, 1);

  // The view drifts right, slowing, until six logo columns are left, then
  // swings back over the left half, where the backdrop is put in place
  // while it is out of sight.
  int x = RightHalfX, speed = StartSpeed;
  WaitForRetrace();
  PauseMs(HoldMs);
  do {
    PauseMs(PanStepMs);
    x -= speed;
    ++speed;
    PanVirtualScreen(x, 0);
    if (x == RightHalfX) CopyToHalf(MenuBackdrop, LeftHalf);
  } while (x != EndX);
  PanVirtualScreen(FinalX, 0);
  SavePalette();
  PauseMs(AfterPanMs);

  // Back to 80-column rows, behind a white palette.
  std::memcpy(MenuBackup.data(), video, PageBytes);
  SetTextMode();
  formkit::MainScreen.CursorHide();
  std::memcpy(video, MenuBackup.data(), PageBytes);
  LoadPalette(WhitePalette);
  PauseMs(WhiteMs);

  std::memcpy(video, GroupScreen(MenuScreen), PageBytes);
  ClearAnswers();  // once a run: answers outlast every trip into the pages
  CurrentEntry = 1;
  HighlightEntry(CurrentEntry);
  FadeFromWhite();
}
