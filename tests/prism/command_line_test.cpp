// prism's one command-line parser: every mode's options from one table,
// --help and --version wherever they stand, and options that do not go
// with the chosen mode named.
#include "prism/cli/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cases.h"
#include "tests/support/temp_dir.h"

using testing_support::ForEachCase;
using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

// What one Parse call yields: the return code of ReadCommandLine, the parsed line, and all it
// wrote to standard output and error.
struct Parsed {
  int code = 0;
  CommandLine line;
  std::string out, err;
};

// ReadCommandLine with its standard output and error caught in files.
Parsed Parse(std::vector<std::string> arguments) {
  TempDir dir("command_line");
  // argv[0] is the program name, so the cases list only the arguments after it.
  arguments.insert(arguments.begin(), "prism");
  std::vector<char*> argv;
  // The pointers point into `arguments`, which lives until Parse returns, and the trailing null
  // ends argv as C requires.
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Flushing first keeps text already buffered from landing in the capture files.
  std::fflush(stdout);
  std::fflush(stderr);
  const int savedOut = dup(1), savedErr = dup(2);
  std::FILE* out = std::fopen((dir.path + "/out").c_str(), "w");
  std::FILE* err = std::fopen((dir.path + "/err").c_str(), "w");
  // dup2 redirects descriptors 1 and 2 themselves, so writes that bypass stdio are caught as well.
  dup2(fileno(out), 1);
  dup2(fileno(err), 2);
  Parsed parsed;
  parsed.code = ReadCommandLine(int(arguments.size()), argv.data(), parsed.line);
  // Flushed again before the descriptors are restored, or buffered parser output would reach the
  // real terminal instead of the files.
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(savedOut, 1);
  dup2(savedErr, 2);
  close(savedOut);
  close(savedErr);
  std::fclose(out);
  std::fclose(err);
  // The files are read only after fclose, so all their data has been written out.
  parsed.out = ReadFile(dir.path + "/out");
  parsed.err = ReadFile(dir.path + "/err");
  return parsed;
}

// Help and version take effect after other options, after operands, after a --png lacking its
// value and after an unknown option. Each case returns code 0 with nothing on standard error.
TEST(CommandLine, HelpAndVersionAnswerWhereverTheyStand) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  ForEachCase(std::vector<Case>{
                  {{"--json", "--help"}, "Usage: prism [DIR]\n"},
                  {{"--set", "title=x", "--dry-run", "A.ANS", "--help"}, "Usage: prism [DIR]\n"},
                  {{"--view", "--version"}, "prism V1.10\n"},
                  {{"--png", "--help"}, "Usage: prism [DIR]\n"},  // the value of --png is no option
                  {{"-x", "--help"}, "Usage: prism [DIR]\n"},
              },
              [](const Case& c) {
                const Parsed p = Parse(c.arguments);
                EXPECT_EQ(p.code, 0);
                EXPECT_EQ(p.out.substr(0, c.out.size()), c.out);
                EXPECT_EQ(p.err, "");
              });
}

TEST(CommandLine, WrongCombinationsAreNamed) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;  // the first line
  };
  // Control bytes in an argument are printed as \x escapes with lower-case hex, so the message
  // never carries them raw.
  ForEachCase(std::vector<Case>{
                  {{"--json", "--view", "A.ANS"}, "--view cannot be combined with --json"},
                  {{"--view", "A.ANS", "--strip"}, "--strip cannot be combined with --view"},
                  {{"--json", "--dry-run", "A.ANS"}, "--dry-run cannot be combined with --json"},
                  {{"--view", "--recursive", "A.ANS"}, "--recursive cannot be combined with --view"},
                  {{"--png", "out.png", "--dry-run", "A.ANS"}, "--dry-run cannot be combined with --png"},
                  {{"--recursive", "DIR"}, "--recursive goes with --json or a writing option"},
                  {{"--art", "DIR"}, "--art goes with --json"},
                  {{"--strip", "--art", "A.ANS"}, "--art cannot be combined with --strip"},
                  {{"--fill", "group"}, "--fill needs FIELD=VALUE, not 'group'"},
                  {{"--fill", "group=K", "--json", "A.ANS"}, "choose one of --json, --set, --strip and --fix-filesize: --json cannot be combined with --fill"},
                  {{"A", "\x1B]0;t\x07"}, "unexpected operand \\x1b]0;t\\x07"},
                  {{"--\x1B[2J"}, "unknown option --\\x1b[2J"},
                  {{"--dry-run"}, "--dry-run goes with a writing option"},
                  {{"--png"}, "--png needs OUT.png"},
                  {{"--png", "out.png"}, "--png needs FILE"},
                  {{"--view", "A.ANS", "B.ANS"}, "unexpected operand B.ANS"},
                  {{"DIR", "OTHER"}, "unexpected operand OTHER"},
                  {{"--set", "title"}, "--set needs FIELD=VALUE, not 'title'"},
                  {{"--set"}, "--set needs F=V"},
                  {{"--colour"}, "unknown option --colour"},
              },
              [](const Case& c) {
                const Parsed p = Parse(c.arguments);
                // Code 2 marks a usage error: the message and then the usage text go to standard
                // error only.
                EXPECT_EQ(p.code, 2);
                EXPECT_EQ(p.out, "");
                const std::string first = "prism: " + c.error + "\n";
                EXPECT_EQ(p.err.substr(0, first.size()), first);
                EXPECT_NE(p.err.find("\nUsage: prism [DIR]\n"), std::string::npos) << p.err;
              });
}

// Successful parses return -1. "--" ends option parsing, so the words after it are operands even
// when they look like options.
TEST(CommandLine, EachModeTakesItsOperands) {
  Parsed p = Parse({"--json", "--recursive", "a", "--", "--help", "-b"});
  ASSERT_EQ(p.code, -1) << p.err;
  EXPECT_EQ(p.line.mode, Mode::Json);
  EXPECT_TRUE(p.line.recursive);
  EXPECT_EQ(p.line.operands, (std::vector<std::string>{"a", "--help", "-b"}));

  // --set takes both the joined and the separate form and keeps the pairs in command-line order;
  // "-" is an ordinary operand.
  p = Parse({"--set=title=Dawn", "--set", "group=Kelp", "--dry-run", "A.ANS", "-"});
  ASSERT_EQ(p.code, -1) << p.err;
  EXPECT_EQ(p.line.mode, Mode::Set);
  EXPECT_TRUE(p.line.dryRun);
  ASSERT_EQ(p.line.sets.size(), 2u);
  EXPECT_EQ(p.line.sets[0].field + "=" + p.line.sets[0].value, "title=Dawn");
  EXPECT_EQ(p.line.sets[1].field + "=" + p.line.sets[1].value, "group=Kelp");
  EXPECT_EQ(p.line.operands, (std::vector<std::string>{"A.ANS", "-"}));

  p = Parse({"--png=out.png", "A.ANS"});
  ASSERT_EQ(p.code, -1) << p.err;
  EXPECT_EQ(p.line.mode, Mode::Png);
  EXPECT_EQ(p.line.pngOut, "out.png");

  // No arguments at all selects Screen mode with no operand.
  p = Parse({});
  ASSERT_EQ(p.code, -1);
  EXPECT_EQ(p.line.mode, Mode::Screen);
  EXPECT_TRUE(p.line.operands.empty());
}

// Every usage line stays within 79 characters. Each option must appear after two spaces and before
// a space, as an entry of the option list rather than merely somewhere in the text.
TEST(CommandLine, TheUsageFitsEightyColumnsAndNamesEveryOption) {
  std::istringstream usage(UsageText());
  for (std::string line; std::getline(usage, line);) EXPECT_LE(line.size(), 79u) << line;
  for (const char* option : {"--json", "--art", "--recursive", "--set", "--fill", "--strip", "--fix-filesize",
                             "--dry-run", "--view", "--png", "--help", "--version"})
    EXPECT_NE(UsageText().find(std::string("  ") + option + " "), std::string::npos) << option;
}

}  // namespace
