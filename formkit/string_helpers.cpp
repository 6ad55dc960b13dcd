/*
 * Small text helpers used by the fields: padding and windowing by byte count, merging a value into
 * a picture mask, case changes through CharSet's tables, stripping a character, and trimming
 * trailing spaces; NumberFormat is filled by Init, not by its constructor.
 */
#include "formkit/string_helpers.h"

#include <algorithm>

#include "formkit/keyboard.h"

namespace formkit {

NumberFormatRecord NumberFormat;

void NumberFormatRecord::Init() { DecimalChar = '.'; }

std::string Replicate(int n, char ch) { return std::string(size_t(std::max(n, 0)), ch); }

std::string PadRight(std::string_view s, int width, char ch) {
  if (width <= 0) return {};
  // Cuts to width first, then pads, so PadRight("abcdef", 3, '.') gives "abc" and PadRight("ab",
  // 4, '.') gives "ab..".
  std::string result(s.substr(0, size_t(width)));
  result.resize(size_t(width), ch);
  return result;
}

std::string WindowText(std::string_view s, int first, int width, char fill) {
  // `first` is 1-based: WindowText("hello", 3, 4, '_') skips 2 bytes and gives "llo_"; a first
  // past the end gives only fill.
  size_t skip = size_t(std::max(first - 1, 0));
  return PadRight(skip < s.size() ? s.substr(skip) : std::string_view(), width, fill);
}

bool IsTypingPosition(char maskChar) {
  return maskChar == '#' || maskChar == '@' || maskChar == '!' || maskChar == '*';
}

std::string MergeMask(std::string_view value, std::string_view mask, char pad) {
  std::string result(mask);
  size_t next = 0;
  // Value bytes go into typing positions in order and other mask bytes stay: MergeMask("12",
  // "##-#", '_') gives "12-_"; surplus value bytes are dropped.
  for (char& c : result)
    if (IsTypingPosition(c)) c = next < value.size() ? value[next++] : pad;
  return result;
}

std::string ApplyCase(uint8_t mode, std::string_view s) {
  std::string result(s);
  switch (mode) {
    case CaseLower:
      for (char& c : result) c = char(CharSet.LowerOf(uint8_t(c)));
      break;
    case CaseUpper:
      for (char& c : result) c = char(CharSet.UpperOf(uint8_t(c)));
      break;
    case CaseProper: {
      // Whatever is not a lower-case letter keeps the capital pending, so
      // "1st" becomes "1St" as it always has.
      bool pending = true;
      for (char& c : result) {
        // Lowering every byte first turns capitals after the first letter of a word down, so
        // "mcDONALD" becomes "Mcdonald".
        c = char(CharSet.LowerOf(uint8_t(c)));
        if (c == ' ') {
          pending = true;
        } else if (pending && CharSet.IsLower(uint8_t(c))) {
          c = char(CharSet.UpperOf(uint8_t(c)));
          pending = false;
        }
      }
      break;
    }
    default:
      break;
  }
  return result;
}

std::string StripChar(char where, char ch, std::string_view s) {
  // The position letter is case-insensitive ('A' all, 'L', 'R', 'B' both ends); any other letter
  // returns the text unchanged.
  char w = char(CharSet.UpperOf(uint8_t(where)));
  if (w == 'A') {
    std::string result;
    for (char c : s)
      if (c != ch) result += c;
    return result;
  }
  if (w == 'L' || w == 'B')
    while (!s.empty() && s.front() == ch) s.remove_prefix(1);
  if (w == 'R' || w == 'B')
    while (!s.empty() && s.back() == ch) s.remove_suffix(1);
  return std::string(s);
}

std::string IntToStr(int32_t value) { return std::to_string(value); }

void TrimRight(std::string& s) {
  size_t end = s.find_last_not_of(' ');
  // Empty or all-space text gives npos, so the whole string is erased.
  s.erase(end == std::string::npos ? 0 : end + 1);
}

}  // namespace formkit
