/*
 * Runs enlist once: starts the toolkit, resets its globals, plays the intro, runs the category
 * menu, then shows credits and restores the user's screen, cursor and colour before exiting.
 */
#include "enlist/enlist_main.h"

#include "console/console.h"
#include "enlist/group_pack.h"
#include "enlist/intro.h"
#include "enlist/menu.h"
#include "enlist/page_slides.h"
#include "enlist/palette_effects.h"
#include "enlist/screen_images.h"
#include "formkit/screen_writer.h"
#include "formkit/startup_state.h"

namespace {

// Credits, then the user's own screen, cursor and colour back.
[[noreturn]] void ShowCreditsAndEnd() {
  SlideUpPage(GroupScreen(CreditsScreen), PageIndicator::Hidden, 0, 1, "");
  WaitForEnterEscOrSpace();
  // The screen kept in UserScreen slides back down over the credits.
  SlideDownPage(UserScreen.data(), PageIndicator::Hidden, 0, 1);
  MoveCursor(formkit::StartupState.CursorCol, formkit::StartupState.CursorRow);
  CurrentAttr = formkit::StartupState.Attr;
  formkit::MainScreen.CursorNormal();
  EndProgram(0);
}

}  // namespace

void ResetEnlistGlobals() {
  UserScreen.fill(0);
  MenuBackup.fill(0);
  CategorySet.fill(0);
  // The menu starts on its first entry, numbered from 1.
  CurrentEntry = 1;
  SavedPalette = {};
  WhitePalette = {};
  FadePalette = {};
}

void EnlistMain() {
  formkit::StartToolkit();
  ResetEnlistGlobals();
  PlayIntro();
  RunMenu();
  ShowCreditsAndEnd();
}
