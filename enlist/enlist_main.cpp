#include "enlist/enlist_main.h"

#include "console/console.h"
#include "enlist/cursor.h"
#include "enlist/intro.h"
#include "enlist/menu.h"
#include "enlist/page_slides.h"
#include "enlist/palette_effects.h"
#include "enlist/screen_images.h"
#include "enlist/startup_state.h"

namespace {

// Credits, then the user's own screen, cursor and colour back.
[[noreturn]] void ShowCreditsAndEnd() {
  SlideUpPage(ImageCells(ScreenImages[CreditsScreen]), false, 0, 1, "");
  for (;;) {
    uint8_t c = ReadKeyCode();
    if (c == 13 || c == 27 || c == 32) break;
  }
  SlideDownPage(UserScreen.data(), false, 0, 1);
  MoveCursor(StartupState.cursorColumn, StartupState.cursorRow);
  CurrentAttr = StartupState.attribute;
  NormalCursor();
  EndProgram(0);
}

}  // namespace

void ResetEnlistGlobals() {
  StartupState = {};
  UserScreen.fill(0);
  MenuBackup.fill(0);
  CategorySet.fill(0);
  CurrentEntry = 1;
  SavedPalette = {};
  WhitePalette = {};
  FadePalette = {};
}

void EnlistMain() {
  ResetEnlistGlobals();
  RecordStartupState();
  PlayIntro();
  RunMenu();
  ShowCreditsAndEnd();
}
