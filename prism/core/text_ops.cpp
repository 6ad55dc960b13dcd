/*
 * Pure helpers over code page 437 byte strings: number padding, repetition, upper-casing, search
 * and strip. FindText reports positions from 1 with 0 for absent, and TextBefore and TextAfter
 * turn that back into offsets from 0.
 */
#include "prism/core/text_ops.h"

#include <algorithm>

std::string NumberText(int32_t number, int width) {
  std::string digits = std::to_string(number);
  // Only the padding width is capped; the digits of the number are never cut, and a width of 0 or
  // less adds no padding.
  width = std::min(width, MaxTextLength);
  if (int(digits.size()) < width) digits.insert(0, size_t(width) - digits.size(), ' ');
  return digits;
}

std::string ZeroPaddedText(int32_t number, int width) {
  std::string text = NumberText(number, width);
  // Only the first `width` characters are scanned, so the left padding becomes zeros: -5 in width
  // 4 goes from "  -5" to "00-5", with the sign left after the zeros.
  for (int i = 0; i < width && i < int(text.size()); ++i)
    if (text[i] == ' ') text[i] = '0';
  return text;
}

std::string RepeatChar(char character, int count) {
  // Clamping happens before the size_t cast, so a negative count gives an empty string rather than
  // a huge size.
  return std::string(size_t(std::clamp(count, 0, MaxTextLength)), character);
}

std::string UpperText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = char(UpperKey(uint8_t(c)));
  return upper;
}

int FindText(std::string_view pattern, std::string_view text) {
  // A longer pattern cannot occur, and the empty pattern counts as absent instead of matching at
  // position 1.
  if (pattern.empty() || pattern.size() > text.size()) return 0;
  // A plain search from every start position: an occurrence that begins
  // inside an earlier partial match ("aab" in "aaab") is found too.
  size_t at = text.find(pattern);
  return at == std::string_view::npos ? 0 : int(at) + 1;
}

std::string TextBefore(std::string_view text, std::string_view pattern) {
  int at = FindText(pattern, text);
  if (at == 0) return std::string(text);
  // `at` counts from 1: "ab=cd" with "=" gives 3, and the first 2 characters "ab" are kept.
  return std::string(text.substr(0, size_t(at) - 1));
}

std::string TextAfter(std::string_view text, std::string_view pattern) {
  int at = FindText(pattern, text);
  if (at == 0) return {};
  // The pattern itself is skipped: "key=val" with "=" gives 4, and the text from offset 4, "val",
  // is kept.
  return std::string(text.substr(size_t(at) - 1 + pattern.size()));
}

std::string StripLeading(std::string_view text, char character) {
  size_t first = text.find_first_not_of(character);
  // An empty text, or one made only of `character`, strips to the empty string.
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string StripTrailing(std::string_view text, char character) {
  size_t last = text.find_last_not_of(character);
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string StripBoth(std::string_view text, char character) {
  return StripTrailing(StripLeading(text, character), character);
}
