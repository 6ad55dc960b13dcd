// The validating UTF-8 decoder: each text as the characters it decodes to,
// an invalid byte as -1 and passed over alone, so the next character is
// found again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "tests/support/cases.h"

using namespace console;
using namespace std::literals;

namespace {

// Tests DecodeUtf8 and IsValidUtf8. Decoded walks a text with DecodeUtf8, which moves its position
// past each character it returns. A failed decode is recorded as -1 and must move on by exactly
// one byte, so decoding resumes at the very next byte. Each case lists what every step yields, and
// a text counts as valid exactly when no step failed.
std::vector<long> Decoded(std::string_view text) {
  std::vector<long> out;
  for (size_t at = 0; at < text.size();) {
    const size_t before = at;
    const std::optional<char32_t> c = DecodeUtf8(text, at);
    out.push_back(c ? long(*c) : -1);
    if (!c) {
      EXPECT_EQ(at, before + 1);
    }
  }
  return out;
}

TEST(Utf8, DecodesValidTextAndPassesOverEachInvalidByte) {
  struct Case {
    std::string name;
    std::string_view bytes;
    std::vector<long> characters;
  };
  // Overlong forms fail a byte at a time: C0 fails, then AF is a stray continuation byte, so those
  // 11 bytes give 11 failures. "\xE2\x96" and "A" are written apart because a hex escape would
  // otherwise take the A as a digit.
  testing_support::ForEachCase(
      std::vector<Case>{
          {"ASCII and NUL", "a\0~"sv, {'a', 0, '~'}},
          {"two, three and four bytes", "\xC3\xA9\xE2\x96\x91\xF0\x9F\x98\x80"sv,
           {0xE9, 0x2591, 0x1F600}},
          {"the edges", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF"sv,
           {0x80, 0x7FF, 0x800, 0xFFFF, 0x10FFFF}},
          {"overlong forms", "\xC0\xAF\xC1\xBF\xE0\x9F\xBF\xF0\x8F\xBF\xBF"sv,
           {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
          {"surrogates", "\xED\xA0\x80\xED\xBF\xBF"sv, {-1, -1, -1, -1, -1, -1}},
          {"past U+10FFFF", "\xF4\x90\x80\x80\xF5\x80"sv, {-1, -1, -1, -1, -1, -1}},
          {"stray continuation bytes and FF", "\x80\xBF\xFF"sv, {-1, -1, -1}},
          {"cut short, then found again", "\xE2\x96" "A\xF0\x9F\x98"sv, {-1, -1, 'A', -1, -1, -1}},
          {"a lead byte before a new character", "\xC3\xC3\xA9"sv, {-1, 0xE9}},
      },
      [](const Case& c) {
        EXPECT_EQ(Decoded(c.bytes), c.characters);
        const bool valid = std::find(c.characters.begin(), c.characters.end(), -1) == c.characters.end();
        EXPECT_EQ(IsValidUtf8(c.bytes), valid);
      });
}

}  // namespace
