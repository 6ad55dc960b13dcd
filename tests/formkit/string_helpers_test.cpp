// The string helpers, case by case.
#include <gtest/gtest.h>

#include <string>

#include "formkit/keyboard.h"
#include "formkit/string_helpers.h"
#include "tests/formkit/formkit_test_support.h"

using namespace formkit;

namespace {

// The case conversions go through CharSet, which the toolkit's start fills.
class StringHelpers : public ::testing::Test {
 protected:
  // Runs before each test, because these tests call the helpers directly and no toolkit start
  // fills CharSet for them.
  void SetUp() override { CharSet.Init(); }
};

// Counts of zero or less give an empty string. PadRight both pads and cuts to the width.
// WindowText takes `width` characters from the 1-based `first` and pads past the end: "abcd" from
// 3 for 4 gives "cd..", and a first of 0 reads like 1.
TEST_F(StringHelpers, ReplicatePadAndWindow) {
  EXPECT_EQ(Replicate(0, 'x'), "");
  EXPECT_EQ(Replicate(-3, 'x'), "");
  EXPECT_EQ(Replicate(3, 'x'), "xxx");

  struct Pad {
    std::string s;
    int width;
    std::string want;
  };
  for (const Pad& c : {Pad{"abc", 5, "abc.."}, Pad{"abc", 2, "ab"}, Pad{"abc", 3, "abc"},
                       Pad{"abc", 0, ""}, Pad{"", 2, ".."}})
    EXPECT_EQ(PadRight(c.s, c.width, '.'), c.want) << c.s << " to " << c.width;

  struct Window {
    std::string s;
    int first, width;
    std::string want;
  };
  for (const Window& c : {Window{"abcdef", 3, 4, "cdef"}, Window{"abcd", 3, 4, "cd.."},
                          Window{"abcdef", 1, 3, "abc"}, Window{"ab", 5, 3, "..."},
                          Window{"abcdef", 0, 2, "ab"}})
    EXPECT_EQ(WindowText(c.s, c.first, c.width, '.'), c.want)
        << c.s << " from " << c.first << " width " << c.width;
}

// Each '#', '@', '!' or '*' in the mask takes the next value character, and once the value runs
// out, the fill character. Other mask characters are copied as they are. A value with more
// characters than positions is cut, so "too long" in "(##)" gives "(to)".
TEST_F(StringHelpers, MergeMaskFillsTypingPositionsOnly) {
  EXPECT_EQ(MergeMask("12345", "[###][###############]", ' '),
            "[123][45             ]");
  EXPECT_EQ(MergeMask("aB3x", "#@-!*", '_'), "aB-3x");
  EXPECT_EQ(MergeMask("too long", "(##)", ' '), "(to)");
  EXPECT_EQ(MergeMask("", "", ' '), "");
  for (char c : std::string("#@!*")) EXPECT_TRUE(IsTypingPosition(c)) << c;
  for (char c : std::string(" -9A.")) EXPECT_FALSE(IsTypingPosition(c)) << c;
}

// Only 7-bit letters change, and bytes of 128 or more stay as they are. In proper case, a letter
// is capitalised after a blank, a digit or a high byte, but not after an apostrophe or a hyphen.
// An unknown mode such as 9 changes nothing.
TEST_F(StringHelpers, ApplyCaseConvertsSevenBitLettersOnly) {
  struct Case {
    uint8_t mode;
    std::string s, want;
  };
  const Case cases[] = {
      {CaseLower, "MiXeD 12 \x8E\x84", "mixed 12 \x8E\x84"},  // Ä ä untouched
      {CaseUpper, "MiXeD 12 \x82", "MIXED 12 \x82"},
      {CaseProper, "hELLO wORLD", "Hello World"},
      {CaseProper, "the 1st  of may", "The 1St  Of May"},
      {CaseProper, "\x82t\x82", "\x82T\x82"},
      {CaseProper, "o'neil-smith", "O'neil-smith"},
      {CaseUnchanged, "MiXeD", "MiXeD"},
      {9, "MiXeD", "MiXeD"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ApplyCase(c.mode, c.s), c.want) << int(c.mode) << " " << c.s;
}

// 'L' and 'l' strip the leading marks, and 'R' strips the trailing ones. 'B' and 'b' strip both
// ends, 'A' removes every mark, and any other letter leaves the string unchanged.
TEST_F(StringHelpers, StripCharFromEitherEndOrEverywhere) {
  struct Case {
    char where;
    std::string want;
  };
  for (const Case& c : {Case{'L', "a..b.."}, Case{'l', "a..b.."}, Case{'R', "..a..b"},
                        Case{'B', "a..b"}, Case{'b', "a..b"}, Case{'A', "ab"},
                        Case{'x', "..a..b.."}})
    EXPECT_EQ(StripChar(c.where, '.', "..a..b.."), c.want) << c.where;
  EXPECT_EQ(StripChar('B', ' ', "   "), "");
}

TEST_F(StringHelpers, IntToStrAndTrimRight) {
  EXPECT_EQ(IntToStr(-5), "-5");
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(2147483647), "2147483647");
  // The lowest int32 is written as -2147483647 - 1, because 2147483648 does not fit an int
  // literal.
  EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");

  for (auto [s, want] : {std::pair<std::string, std::string>{"   ", ""}, {"a b  ", "a b"},
                         {"  a", "  a"}, {"", ""}}) {
    // Only trailing blanks are removed, in place, so leading blanks and inner ones stay.
    TrimRight(s);
    EXPECT_EQ(s, want);
  }
}

// The decimal character is set during the toolkit's start, so it is read inside a run and checked
// after.
TEST(NumberFormat, TheDecimalCharacterIsAPointAfterStart) {
  char decimal = 0;
  formkit_test::RunToolkit([&] { decimal = NumberFormat.DecimalChar; });
  EXPECT_EQ(decimal, '.');
}

}  // namespace
