#include "enlist/page_slides.h"

#include <cstring>
#include <string>

#include "console/console.h"
#include "enlist/video_effects.h"

namespace {

// Display scan line where page 1 begins, and the split line's value that
// shows no split.
constexpr int PageOneLine = 400, NoSplit = 500;

// Row 25: the indicator in columns 40-79, the F10 hint in 15-39, brackets
// dark grey and the words light grey. The notice goes inside the thank-you
// page's frame.
constexpr int IndicatorRow = 25, IndicatorColumn = 40, IndicatorEnd = 79;
constexpr int SaveHintColumn = 15, SaveHintEnd = 39;
constexpr int NoticeColumn = 17, NoticeRow = 16;
constexpr uint8_t BracketAttr = 8, KeyNameAttr = 7;

// The slides' first step, one scan line less each step after.
constexpr int FirstStep = 28;
constexpr unsigned StepPauseMs = 10;
// A slide down stops after the step past this line: the old screen is gone.
constexpr int SlideDownLastLine = 384;

void CopyPage(int toOffset, const uint8_t* from) {
  std::memcpy(VideoPages() + toOffset, from, PageBytes);
}

void PutBracketed(int column, std::string_view text, int closeColumn, int byteOffset) {
  CurrentAttr = BracketAttr;
  PutTextOnPage(column, IndicatorRow, "[", byteOffset);
  CurrentAttr = KeyNameAttr;
  PutTextOnPage(column + 1, IndicatorRow, text, byteOffset);
  CurrentAttr = BracketAttr;
  PutTextOnPage(closeColumn, IndicatorRow, "]", byteOffset);
}

}  // namespace

void DrawPageIndicator(PageIndicator indicator, int pageNumber, int pageCount,
                       std::string_view notice, int byteOffset) {
  const bool shown = indicator == PageIndicator::Shown;
  if (shown && pageNumber != NoticePage) {
    std::string text = "pgup/dn to advance pages - page " + std::to_string(pageNumber) +
                       " of " + std::to_string(pageCount);
    PutBracketed(IndicatorColumn, text, IndicatorEnd, byteOffset);
  } else if (shown) {
    CurrentAttr = KeyNameAttr;
    PutTextOnPage(NoticeColumn, NoticeRow, notice, byteOffset);
  }
  if (pageCount == pageNumber)
    PutBracketed(SaveHintColumn, "F10 to save application", SaveHintEnd, byteOffset);
}

void SlideUpPage(const uint8_t* image, PageIndicator indicator, int pageNumber, int pageCount,
                 std::string_view notice) {
  ScrollToScanLine(0);
  SetSplitLine(0);
  CopyPage(PageOneOffset, VideoPages());
  // The copy is on display while page 0 gets the new screen.
  ScrollToScanLine(PageOneLine);
  SetSplitLine(NoSplit);
  CopyPage(0, image);
  DrawPageIndicator(indicator, pageNumber, pageCount, notice, 0);
  SetSplitLine(PageOneLine);
  int line = PageOneLine, step = FirstStep;
  do {
    line -= step;
    --step;
    SetSplitLine(line);
    PauseMs(StepPauseMs);
  } while (line != 0);
  ScrollToScanLine(0);
  SetSplitLine(PageOneLine);
}

void SlideDownPage(const uint8_t* image, PageIndicator indicator, int pageNumber, int pageCount) {
  CopyPage(PageOneOffset, image);
  DrawPageIndicator(indicator, pageNumber, pageCount, {}, PageOneOffset);
  // New page on top, the old screen below the split, which moves down.
  ScrollToScanLine(PageOneLine);
  SetSplitLine(0);
  int line = 0, step = FirstStep;
  do {
    line += step;
    --step;
    SetSplitLine(line);
    PauseMs(StepPauseMs);
  } while (line <= SlideDownLastLine);
  CopyPage(0, VideoPages() + PageOneOffset);
  ScrollToScanLine(0);
  SetSplitLine(PageOneLine);
}
