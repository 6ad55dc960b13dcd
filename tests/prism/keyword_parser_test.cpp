// The keyword file parser on real files, against a small table whose
// handlers record what reaches them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "prism/core/keyword_parser.h"
#include "tests/support/temp_dir.h"

namespace {

// The directory is made on first use and shared by every test here. Each Parse overwrites the same
// test.ini, so no test may rely on an earlier file.
const std::string& TempDirectory() {
  static testing_support::TempDir dir("keyword_parser_test");
  return dir.path;
}

std::string WriteIni(const std::string& text) {
  std::string path = TempDirectory() + "/test.ini";
  testing_support::WriteFile(path, text);
  return path;
}

struct Call {
  std::string keyword, value;
  int32_t line;
  bool operator==(const Call&) const = default;
};
// Record appends the parser's current IniKeyword and IniLineNumber with each value, so an entry
// shows which keyword and line the value came with. Parse clears the list first.
std::vector<Call> Calls;

// Returning 0 lets parsing go on.
int16_t Record(std::string_view value) {
  Calls.push_back({IniKeyword, std::string(value), IniLineNumber});
  return 0;
}

// Rejects an empty value and "bad" with a code of its own.
int16_t Picky(std::string_view value) {
  Record(value);
  return value.empty() || value == "bad" ? 9 : 0;
}

// The third field limits how many entries a keyword takes, counted over single lines and blocks.
// ONE, with 1, is also refused a block.
const KeywordEntry TestTable[] = {
    {"ONE", Record, 1},
    {"MANY", Record, 3},
    {"PICKY", Picky, 10},
    {"NOTSEARCHED", Record, 10},  // beyond the last index given
};

int16_t Parse(const std::string& text) {
  Calls.clear();
  // 2 is the last table index searched, so NOTSEARCHED at index 3 gives IniUnknownKeyword although
  // it is in the table.
  return ParseIniFile(WriteIni(text), TestTable, 2);
}

std::string Repeat(char c, size_t n) { return std::string(n, c); }

// Besides the result, each case checks the globals the parser leaves behind: the line number,
// keyword and line text where it stopped, and how many handlers ran.
TEST(KeywordParser, ResultCodesAndStateAfterThem) {
  struct Case {
    std::string text;
    int16_t result;
    int32_t lineNumber;
    std::string keyword, line;
    size_t calls;
  } cases[] = {
      {"", 0, 0, "", "", 0},
      {";only\r\n;comments\r\n", 0, 2, "", "", 0},
      {"MANY=1\r\nGROUP X\r\n", IniNoEqualsSign, 2, "MANY", "GROUP X", 1},
      {"MANY=1\r\n   \r\n", IniNoEqualsSign, 2, "MANY", "", 1},
      {"}\r\n", IniNoEqualsSign, 1, "", "}", 0},
      {"abcdefghijklmnopqrst = 1", IniUnknownKeyword, 1, "ABCDEFGHIJKLMNO",
       "abcdefghijklmnopqrst = 1", 0},
      {"NOTSEARCHED=1", IniUnknownKeyword, 1, "NOTSEARCHED", "NOTSEARCHED=1", 0},
      {"ONE = {", IniBlockNotAllowed, 1, "ONE", "ONE = {", 0},
      {"ONE=1\r\nONE=2\r\n", IniTooManyEntries, 2, "ONE", "ONE=2", 1},
      {"MANY = {\r\n1\r\n", IniMissingClosingBrace, 2, "MANY", "1", 1},
      {"PICKY=ok\r\nPICKY=bad\r\nMANY=1", 9, 2, "PICKY", "PICKY=bad", 2},
      {"MANY=" + Repeat('x', 249) + "\r\n", 0, 1, "MANY", "MANY=" + Repeat('x', 249), 1},
      {"MANY=1\r\nMANY=" + Repeat('x', 250) + "\r\n", IniLineTooLong, 2, "MANY",
       "MANY=" + Repeat('x', 250), 1},
      {"MANY=" + Repeat('x', 400), IniLineTooLong, 1, "", "MANY=" + Repeat('x', 250), 0},
      {";" + Repeat('c', 300) + "\r\nMANY=1", 0, 2, "MANY", "MANY=1", 1},
      {"MANY={\r\n" + Repeat('y', 255) + "\r\n}", IniLineTooLong, 2, "MANY", Repeat('y', 255), 0},
  };
  // Worked limits: "MANY=" plus 249 x is 254 characters and passes, while 255 fails with
  // IniLineTooLong. An over-long line without an end keeps its first 255 characters and no
  // keyword. A 301-character comment line is skipped unchecked. The unknown keyword is upper-cased
  // and cut to 15 characters.
  for (const Case& c : cases) {
    // The first 40 characters are enough to tell the cases apart in a failure.
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_EQ(Parse(c.text), c.result);
    EXPECT_EQ(IniLineNumber, c.lineNumber);
    EXPECT_EQ(IniKeyword, c.keyword);
    EXPECT_EQ(IniLine, c.line);
    EXPECT_EQ(Calls.size(), c.calls);
  }
}

TEST(KeywordParser, FilesThatCannotBeReadOrOpened) {
  Parse("MANY=1");  // leaves state behind that the next parse must reset
  EXPECT_EQ(ParseIniFile(TempDirectory() + "/missing.ini", TestTable, 2), IniCantOpen);
  EXPECT_EQ(IniLineNumber, 0);
  EXPECT_EQ(IniLine, "");
  EXPECT_EQ(IniKeyword, "");
  // IniOpenError takes the errno of the failed open.
  EXPECT_EQ(IniOpenError, ENOENT);
  // Only a regular file is opened: a pipe would wait, a device never end.
  mkfifo((TempDirectory() + "/fifo.ini").c_str(), 0644);
  // A directory, a FIFO and a character device each fail with IniCantOpen, and IniOpenError is set
  // to IniNotRegularFile rather than an errno.
  for (const std::string& path : {TempDirectory(), TempDirectory() + "/fifo.ini",
                                  std::string("/dev/zero")}) {
    EXPECT_EQ(ParseIniFile(path, TestTable, 2), IniCantOpen) << path;
    EXPECT_EQ(IniOpenError, IniNotRegularFile) << path;
  }
  // A regular file whose first read fails.
  EXPECT_EQ(ParseIniFile("/proc/self/mem", TestTable, 2), IniReadFailed);
  // The test relies on the first read of /proc/self/mem failing. No line was read, so the line
  // number stays 0.
  EXPECT_EQ(IniLineNumber, 0);
}

TEST(KeywordParser, KeywordLinesPassTheValueAsWritten) {
  // Keywords match regardless of case and surrounding spaces. The value is everything after the
  // first '=', kept as written: "  a = b  " keeps its blanks and second '='. A brace opens a block
  // only with nothing but spaces around it, so "\t{" and " {x" arrive as plain values.
  EXPECT_EQ(Parse("   many   =  a = b  \r\nOne=\r\n\r\nPicky=\t{\r\nMANY = {x"), 0);
  EXPECT_EQ(Calls, (std::vector<Call>{{"MANY", "  a = b  ", 1},
                                      {"ONE", "", 2},
                                      {"PICKY", "\t{", 4},
                                      {"MANY", " {x", 5}}));
}

TEST(KeywordParser, Blocks) {
  EXPECT_EQ(Parse("PICKY =  {  \r\n"
                  "  a\r\n"
                  ";comment\r\n"
                  "\r\n"
                  "\r\n"
                  " b \r\n"
                  "MANY = c\r\n"
                  "} x\r\n"
                  "  }  \r\n"
                  "\r\n"
                  "PICKY = d\r\n"),
            0);
  // Inside a block, each line goes to the block's keyword as written, even "MANY = c" and "} x".
  // Only a lone "}" with spaces closes it. The two empty lines after ";comment" are skipped.
  // "PICKY = d" passes " d" with its leading space.
  EXPECT_EQ(Calls, (std::vector<Call>{{"PICKY", "  a", 2},
                                      {"PICKY", " b ", 6},
                                      {"PICKY", "MANY = c", 7},
                                      {"PICKY", "} x", 8},
                                      {"PICKY", " d", 11}}));

  // An empty line that follows no comment is an entry.
  EXPECT_EQ(Parse("MANY={\r\n\r\n}"), 0);
  EXPECT_EQ(Calls, (std::vector<Call>{{"MANY", "", 2}}));

  // Entries count over single lines and every block of the keyword.
  EXPECT_EQ(Parse("MANY=1\r\nMANY={\r\n2\r\n}\r\nMANY={\r\n3\r\n4\r\n}"), IniTooManyEntries);
  EXPECT_EQ(IniLineNumber, 7);
  EXPECT_EQ(Calls.size(), 3u);

  // A block that ends in comments first gets an empty entry.
  EXPECT_EQ(Parse("MANY={\r\na\r\n;c\r\n;d"), IniMissingClosingBrace);
  EXPECT_EQ(IniLineNumber, 4);
  EXPECT_EQ(Calls, (std::vector<Call>{{"MANY", "a", 2}, {"MANY", "", 4}}));
  EXPECT_EQ(Parse("PICKY={\r\na\r\n;c\r\n"), 9);
  EXPECT_EQ(IniLineNumber, 3);
}

TEST(KeywordParser, LineEndsAndCtrlZ) {
  const char* lines[] = {";c", "", "MANY = {", "a", "", "}", "", "ONE=x"};
  std::vector<Call> expected = {{"MANY", "a", 4}, {"MANY", "", 5}, {"ONE", "x", 8}};
  // CR LF, LF alone and CR alone must give the same calls and line numbers.
  for (std::string end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(end == "\r" ? "CR" : end == "\n" ? "LF" : "CR LF");
    std::string text;
    for (const char* line : lines) text += line + end;
    EXPECT_EQ(Parse(text), 0);
    EXPECT_EQ(Calls, expected);
    EXPECT_EQ(IniLineNumber, 8);
  }
  // A CR before CR LF is a line end of its own; Ctrl-Z ends the file.
  EXPECT_EQ(Parse("MANY=a\r\r\nMANY=b\x1A" "c\r\nONE=garbage after the end"), 0);
  EXPECT_EQ(Calls, (std::vector<Call>{{"MANY", "a", 1}, {"MANY", "b", 3}}));
}

}  // namespace
