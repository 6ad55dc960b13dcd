#include "prism/screen/window_stack.h"

#include <new>
#include <utility>

#include "prism/screen/editor_screen.h"

WindowStackElement* WindowStack = nullptr;

namespace {

// The growing and shrinking frames: the number of steps and the fractional
// step of each side, from the rectangle.
struct FrameSteps {
  int steps;
  double dx, dy;
};

FrameSteps StepsFor(int left, int top, int right, int bottom) {
  FrameSteps s;
  s.steps = (right - left) / 2 + 1;
  if (2 * s.steps < bottom - top) s.steps = (bottom - top) / 2 + 1;
  s.dx = ((right - left) / 2.0) / s.steps;
  s.dy = ((bottom - top) / 2.0) / s.steps;
  return s;
}

struct Ring {
  int left, top, right, bottom;
};

// Ring k of the rectangle, coordinates truncated.
Ring RingAt(const WindowStackElement& w, const FrameSteps& s, int k) {
  return {int(w.left + k * s.dx), int(w.top + k * s.dy), int(w.right - k * s.dx),
          int(w.bottom - k * s.dy)};
}

// Copies the cells of row `row`, columns `left`-`right`, from the saved
// screen back to the visible page.
void RestoreCells(const WindowStackElement& w, int row, int left, int right) {
  if (right < left) return;
  int offset = (row - 1) * 160 + (left - 1) * 2;
  CopyCells(w.screen + offset, CellAddress(row, left), right - left + 1);
}

}  // namespace

bool OpenWindow(int left, int top, int right, int bottom, uint8_t attribute) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left < 1 || right > 80 || top < 1 || bottom > 25) return false;
  if (LargestFreeBlock() < sizeof(WindowStackElement)) return false;
  auto* w = new (std::nothrow) WindowStackElement;
  if (!w) return false;
  w->left = uint8_t(left);
  w->top = uint8_t(top);
  w->right = uint8_t(right);
  w->bottom = uint8_t(bottom);
  w->attribute = attribute;
  w->cursorColumn = uint8_t(ReadCursorColumn());
  w->cursorRow = uint8_t(ReadCursorRow());
  w->cursorShape = ReadCursorShape();
  CopyCells(VisiblePage(), w->screen, PageBytes / 2);
  w->below = WindowStack;
  WindowStack = w;

  // The growing frame: each step is written straight into the page.
  FrameSteps s = StepsFor(left, top, right, bottom);
  for (int k = s.steps; k >= 1; --k) {
    Ring r = RingAt(*w, s, k);
    FrameRect(r.left, r.top, r.right, r.bottom, attribute, true, DoubleFrame);
  }
  FrameRect(left, top, right, bottom, attribute, true, DoubleFrame);
  return true;
}

bool CloseWindow() {
  WindowStackElement* w = WindowStack;
  if (!w) return false;
  FrameSteps s = StepsFor(w->left, w->top, w->right, w->bottom);
  for (int k = 0; k <= s.steps; ++k) {
    Ring r = RingAt(*w, s, k);
    // The ring's outline comes back from the saved screen...
    RestoreCells(*w, r.top, r.left, r.right);
    RestoreCells(*w, r.bottom, r.left, r.right);
    for (int row = r.top + 1; row < r.bottom; ++row) {
      RestoreCells(*w, row, r.left, r.left);
      RestoreCells(*w, row, r.right, r.right);
    }
    // ...and the frame moves one cell inward.
    if (r.left + 1 < r.right - 1 && r.top + 1 < r.bottom - 1)
      FrameRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, w->attribute, false,
                DoubleFrame);
  }
  // The truncated rings need not meet every cell of the rectangle: the end
  // state is the rectangle exactly as it was saved.
  for (int row = w->top; row <= w->bottom; ++row) RestoreCells(*w, row, w->left, w->right);

  MoveCursor(w->cursorColumn, w->cursorRow);
  SetCursorShape(w->cursorShape);
  WindowStack = w->below;
  delete w;
  return true;
}

int WindowDepth() {
  int depth = 0;
  for (const WindowStackElement* w = WindowStack; w; w = w->below) ++depth;
  return depth;
}
