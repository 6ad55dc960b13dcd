// The two page transitions: a new screen slides up over the current one, or
// the current one slides down and away to uncover the new one. Both draw the
// page indicator onto the new screen before it shows, and both end with page
// 0 shown plainly from scan line 0 with no split.
#pragma once

#include <cstdint>
#include <string_view>

// The indicator texts on row 25 (or the notice of page 11) and the F10 hint
// on the last page, into the page at `byteOffset`. Leaves CurrentAttr at
// the attribute of the last text written.
void DrawPageIndicator(bool showIndicator, int pageNumber, int pageCount,
                       std::string_view notice, int byteOffset);

// `image` is any 4000 cell bytes: a screen image or a screen saved earlier.
void SlideUpPage(const uint8_t* image, bool showIndicator, int pageNumber, int pageCount,
                 std::string_view notice);
void SlideDownPage(const uint8_t* image, bool showIndicator, int pageNumber, int pageCount);
