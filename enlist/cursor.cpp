/*
 * Sets the cursor's scan lines: hidden, or an underline.
 */
#include "enlist/cursor.h"

#include "console/console.h"

void HideCursor() { SetCursorLines(0x20, 0); }

void NormalCursor() { SetCursorLines(13, 14); }
