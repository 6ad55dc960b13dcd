// The two page transitions: a new screen slides up over the current one, or
// the current one slides down and away to uncover the new one. Both draw the
// page indicator onto the new screen before it shows, and both end with page
// 0 shown plainly from scan line 0 with no split.
#pragma once

#include <cstdint>
#include <string_view>

enum class PageIndicator { Hidden, Shown };

// Page number 11 is the thank-you page: with the indicator shown, its
// notice stands at (17, 16) instead.
constexpr int NoticePage = 11;

// The indicator texts on row 25 (or the notice of the notice page) and the
// F10 hint on the last page, into the page at `byteOffset`. Leaves
// CurrentAttr at the attribute of the last text written.
void DrawPageIndicator(PageIndicator indicator, int pageNumber, int pageCount,
                       std::string_view notice, int byteOffset);

// `image` is any 4000 cell bytes: a screen image or a screen saved earlier.
void SlideUpPage(const uint8_t* image, PageIndicator indicator, int pageNumber, int pageCount,
                 std::string_view notice);
void SlideDownPage(const uint8_t* image, PageIndicator indicator, int pageNumber, int pageCount);
