// Number and text operations.
#include "prism/core/text_ops.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// NumberText right-aligns in `width` and never cuts a longer number. A width of 0 or less gives
// the bare digits, and INT32_MIN keeps its sign.
TEST(TextOps, NumberText) {
  struct Case {
    int32_t number;
    int width;
    std::string expected;
  } cases[] = {
      {0, 0, "0"},          {42, 0, "42"},         {42, 5, "   42"},
      {-42, 5, "  -42"},    {12345, 3, "12345"},   {-7, 0, "-7"},
      {2147483647, 0, "2147483647"},               {-2147483647 - 1, 12, " -2147483648"},
      {5, -3, "5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberText(c.number, c.width), c.expected) << c.number << " width " << c.width;
  // The result is capped at 255 characters even when a wider field is asked for.
  EXPECT_EQ(NumberText(1, 300).size(), 255u);
}

// ZeroPaddedText pads to `width` with '0', so 12 at width 4 gives "0012" and a number wider than
// `width` is kept whole.
TEST(TextOps, ZeroPaddedText) {
  EXPECT_EQ(ZeroPaddedText(7, 2), "07");
  EXPECT_EQ(ZeroPaddedText(1996, 4), "1996");
  EXPECT_EQ(ZeroPaddedText(12, 4), "0012");
  EXPECT_EQ(ZeroPaddedText(123, 2), "123");
  EXPECT_EQ(ZeroPaddedText(0, 0), "0");
  EXPECT_EQ(ZeroPaddedText(-5, 4), "00-5");  // each space turned into "0"
}

// A count of 0 or less gives an empty string, and a count above 255 is capped at 255. Upper-casing
// changes only ASCII a to z; bytes above 127 pass through.
TEST(TextOps, RepeatCharAndUpperText) {
  EXPECT_EQ(RepeatChar(' ', 3), "   ");
  EXPECT_EQ(RepeatChar('\xCD', 2), "\xCD\xCD");
  EXPECT_EQ(RepeatChar('x', 0), "");
  EXPECT_EQ(RepeatChar('x', -1), "");
  EXPECT_EQ(RepeatChar('x', 400).size(), 255u);
  EXPECT_EQ(UpperText("bin Ansi 1.2 z{"), "BIN ANSI 1.2 Z{");
  EXPECT_EQ(UpperText("\x84\x94\x81"), "\x84\x94\x81");  // ä ö ü stay as they are
  EXPECT_EQ(UpperKey('y'), 'Y');
  EXPECT_EQ(UpperKey(188), 188);
}

// FindText, TextBefore and TextAfter as one table.
TEST(TextOps, FindTextBeforeAndAfter) {
  // FindText gives the 1-based position of the first match, or 0 when there is none. TextBefore
  // gives the whole text when there is no match, and TextAfter then gives an empty string. The
  // "aab" in "aaab" case needs a match starting inside an earlier partial one.
  struct Case {
    std::string pattern, text;
    int position;
    std::string before, after;
  } cases[] = {
      {"=", "NAME=VALUE", 5, "NAME", "VALUE"},
      {"=", "A=B=C", 2, "A", "B=C"},           // the first occurrence
      {"x", "abc", 0, "abc", ""},              // absent
      {"ab", "ab", 1, "", ""},                 // the whole text
      {"abc", "ab", 0, "ab", ""},              // pattern longer than the text
      {"ab", "aab", 2, "a", ""},               // inside an earlier partial match
      {"aab", "aaab", 2, "a", ""},
      {"ab", "xaab", 3, "xa", ""},
      {"abab", "ababab", 1, "", "ab"},
      {"aba", "aabababa", 2, "a", "baba"},
      {"..", "a...b", 2, "a", ".b"},
      {"b", "aab", 3, "aa", ""},
      {"", "abc", 0, "abc", ""},               // empty pattern: absent
      {"a", "", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("pattern \"" + c.pattern + "\" in \"" + c.text + "\"");
    EXPECT_EQ(FindText(c.pattern, c.text), c.position);
    EXPECT_EQ(TextBefore(c.text, c.pattern), c.before);
    EXPECT_EQ(TextAfter(c.text, c.pattern), c.after);
  }
}

// Only the given character is stripped, NUL included. StripLeading leaves "ab\0\0" as it is, since
// it begins with 'a'.
TEST(TextOps, Strip) {
  struct Case {
    std::string text;
    char character;
    std::string leading, trailing, both;
  } cases[] = {
      {"  ab c  ", ' ', "ab c  ", "  ab c", "ab c"},
      {"ab", ' ', "ab", "ab", "ab"},
      {"    ", ' ', "", "", ""},
      {"", ' ', "", "", ""},
      {"00120", '0', "120", "0012", "12"},
      {std::string("ab\0\0", 4), '\0', std::string("ab\0\0", 4), "ab", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(StripLeading(c.text, c.character), c.leading);
    EXPECT_EQ(StripTrailing(c.text, c.character), c.trailing);
    EXPECT_EQ(StripBoth(c.text, c.character), c.both);
  }
}

}  // namespace
