// Framed pop-up windows over a saved copy of the screen.
#pragma once

#include <cstdint>

#include "console/console.h"

// One saved screen: the window's rectangle and attribute, the cursor at the
// time of opening and the whole 80x25 screen.
struct WindowStackElement {
  WindowStackElement* below = nullptr;
  uint8_t left = 0, top = 0, right = 0, bottom = 0, attribute = 0;
  uint8_t cursorColumn = 0, cursorRow = 0;
  uint16_t cursorShape = 0;
  uint8_t screen[PageBytes] = {};
};

// The top of the linked stack of saved screens; empty (null) at start and
// except while a pop-up window is open.
extern WindowStackElement* WindowStack;

// Opens a window: saves the screen and the cursor, shows the growing frame
// and draws a filled double frame from (top, left) to (bottom, right) in
// `attribute`. False, with nothing changed, when the rectangle does not lie
// within 80x25 or the largest free block of memory cannot hold the saved
// screen.
bool OpenWindow(int left, int top, int right, int bottom, uint8_t attribute);

// Closes the top window: the frame shrinks to its centre while the screen
// behind comes back; the cursor returns with its shape. False when no window
// is open.
bool CloseWindow();

// The number of open windows.
int WindowDepth();
