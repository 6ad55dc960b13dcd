#include "enlist/page_slides.h"

#include <cstring>
#include <string>

#include "console/console.h"
#include "enlist/video_effects.h"

namespace {

// Display scan line where page 1 begins.
constexpr int PageOneLine = 400;

void CopyPage(int toOffset, const uint8_t* from) {
  std::memcpy(VideoPages() + toOffset, from, PageBytes);
}

void PutBracketed(int column, std::string_view text, int closeColumn, int byteOffset) {
  CurrentAttr = 8;
  PutTextOnPage(column, 25, "[", byteOffset);
  CurrentAttr = 7;
  PutTextOnPage(column + 1, 25, text, byteOffset);
  CurrentAttr = 8;
  PutTextOnPage(closeColumn, 25, "]", byteOffset);
}

}  // namespace

void DrawPageIndicator(bool showIndicator, int pageNumber, int pageCount,
                       std::string_view notice, int byteOffset) {
  if (showIndicator && pageNumber != 11) {
    std::string text = "pgup/dn to advance pages - page " + std::to_string(pageNumber) +
                       " of " + std::to_string(pageCount);
    PutBracketed(40, text, 79, byteOffset);
  } else if (showIndicator) {
    CurrentAttr = 7;
    PutTextOnPage(17, 16, notice, byteOffset);
  }
  if (pageCount == pageNumber) PutBracketed(15, "F10 to save application", 39, byteOffset);
}

void SlideUpPage(const uint8_t* image, bool showIndicator, int pageNumber, int pageCount,
                 std::string_view notice) {
  ScrollToScanLine(0);
  SetSplitLine(0);
  CopyPage(PageOneOffset, VideoPages());
  // The copy is on display while page 0 gets the new screen.
  ScrollToScanLine(PageOneLine);
  SetSplitLine(500);
  CopyPage(0, image);
  DrawPageIndicator(showIndicator, pageNumber, pageCount, notice, 0);
  SetSplitLine(PageOneLine);
  int line = PageOneLine, step = 28;
  do {
    line -= step;
    --step;
    SetSplitLine(line);
    PauseMs(10);
  } while (line != 0);
  ScrollToScanLine(0);
  SetSplitLine(PageOneLine);
}

void SlideDownPage(const uint8_t* image, bool showIndicator, int pageNumber, int pageCount) {
  CopyPage(PageOneOffset, image);
  DrawPageIndicator(showIndicator, pageNumber, pageCount, {}, PageOneOffset);
  // New page on top, the old screen below the split, which moves down.
  ScrollToScanLine(PageOneLine);
  SetSplitLine(0);
  int line = 0, step = 28;
  do {
    line += step;
    --step;
    SetSplitLine(line);
    PauseMs(10);
  } while (line <= 384);
  CopyPage(0, VideoPages() + PageOneOffset);
  ScrollToScanLine(0);
  SetSplitLine(PageOneLine);
}
