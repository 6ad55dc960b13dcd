// Number and text operations that prism's Parts call. Texts are
// code page 437 bytes; like the original's length-prefixed strings they hold
// at most 255 characters where a width or count makes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int MaxTextLength = 255;

// Decimal text of `number` (with "-" when negative), padded on the left with
// spaces to `width` when shorter; width 0 (or less) adds nothing. Widths
// above 255 count as 255.
std::string NumberText(int32_t number, int width);

// NumberText, then each space among the first `width` characters turned
// into "0" (so -5 in width 4 gives "00-5", as the original did).
std::string ZeroPaddedText(int32_t number, int width);

// `count` copies of `character` (none for a count of 0 or less, at most 255).
std::string RepeatChar(char character, int count);

// a-z turned into A-Z, every other byte unchanged.
std::string UpperText(std::string_view text);
// The same for one character or key code: a-z to A-Z, all else unchanged.
constexpr uint8_t UpperKey(uint8_t code) {
  return code >= 'a' && code <= 'z' ? uint8_t(code - 'a' + 'A') : code;
}

// Position (from 1) of the first occurrence of `pattern` in `text`, 0 when
// absent, when the pattern is empty or longer than the text.
int FindText(std::string_view pattern, std::string_view text);

// The part of `text` before the first occurrence of `pattern`; the whole
// text when the pattern is absent.
std::string TextBefore(std::string_view text, std::string_view pattern);

// The part of `text` after the first occurrence of `pattern`; the empty
// text when the pattern is absent.
std::string TextAfter(std::string_view text, std::string_view pattern);

// `text` without the leading, the trailing, or both runs of `character`.
std::string StripLeading(std::string_view text, char character);
std::string StripTrailing(std::string_view text, char character);
std::string StripBoth(std::string_view text, char character);
