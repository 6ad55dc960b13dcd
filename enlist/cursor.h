// The text cursor's two shapes enlist uses.
#pragma once

void HideCursor();
// The underline of a VGA's 16-line cells.
void NormalCursor();
