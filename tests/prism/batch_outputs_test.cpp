// What the command line writes is its own and is checked: --png replaces
// only a PNG, standard output that fails ends the run with a message, a
// reader that leaves early ends it quietly, and no name reaches the terminal
// with a control character in it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/pixel_presenter.h"
#include "tests/prism/batch_run.h"
#include "tests/support/cases.h"
#include "tests/support/sauce_fixtures.h"
#include "tests/support/temp_dir.h"

using namespace testing_support::sauce_fixtures;
using batch_testing::Outcome;
using batch_testing::Prism;
using batch_testing::PrismIntoPipe;
using testing_support::ForEachCase;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
namespace fs = std::filesystem;

namespace {

const std::string PngStart = "\x89PNG\r\n\x1A\n";

const std::string Ansi = "\x1B[1;31mHello\r\n";
const std::string AnsiWithRecord =
    Ansi + "\x1A" + Record{.title = "Hello", .fileSize = uint32_t(Ansi.size()), .dataType = 1, .fileType = 1}.Bytes();

bool NoControlBytes(const std::string& text) {
  for (unsigned char c : text)
    if ((c < 0x20 && c != '\n') || c == 0x7F) return false;
  return text.find("\xC2\x9B") == std::string::npos;  // the C1 CSI
}

}  // namespace

// Each refusal names OUT, says why in one line of ours, and leaves OUT as
// it was: its bytes, and a FIFO or a link still what it was.
TEST(PngOutput, ReplacesOnlyAPngOfItsOwn) {
  TempDir dir("png_output");
  const std::string& d = dir.path;
  WriteFile(d + "/art.ans", AnsiWithRecord);
  ASSERT_EQ(Prism(d, {"--png", "old.png", "art.ans"}).code, 0);
  const std::string picture = ReadFile(d + "/old.png");
  ASSERT_EQ(picture.substr(0, 8), PngStart);
  WriteFile(d + "/signed.png", picture + "\x1A" + Record{.fileSize = uint32_t(picture.size()), .dataType = 2, .fileType = 10}.Bytes());
  WriteFile(d + "/notes.txt", "not a picture");
  WriteFile(d + "/empty.png", "");
  fs::create_directory(d + "/folder");
  mkfifo((d + "/fifo").c_str(), 0644);
  fs::create_symlink("old.png", d + "/link.png");
  fs::create_hard_link(d + "/old.png", d + "/same.png");

  struct Case {
    std::string out, file, reason;
  };
  ForEachCase(std::vector<Case>{
      {"art.ans", "old.png", "not a PNG file: not replaced"},  // the names swapped
      {"notes.txt", "art.ans", "not a PNG file: not replaced"},
      {"empty.png", "art.ans", "not a PNG file: not replaced"},
      {"signed.png", "art.ans", "holds a SAUCE record: not replaced"},
      {"folder", "art.ans", "Is a directory"},
      {"fifo", "art.ans", "not a regular file: not replaced"},
      {"link.png", "art.ans", "a symbolic link: not replaced"},
      {"old.png", "old.png", "the art file itself: not replaced"},
      {"same.png", "old.png", "the art file itself: not replaced"},
  }, [&](const Case& c) {
    struct stat before, after;
    ASSERT_EQ(lstat((d + "/" + c.out).c_str(), &before), 0);
    const std::string bytes = S_ISREG(before.st_mode) ? ReadFile(d + "/" + c.out) : "";
    const Outcome run = Prism(d, {"--png", c.out, c.file});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "prism: " + c.out + ": " + c.reason + "\n");
    ASSERT_EQ(lstat((d + "/" + c.out).c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    if (S_ISREG(before.st_mode)) {
      EXPECT_EQ(ReadFile(d + "/" + c.out), bytes);
    }
  });
  EXPECT_EQ(ReadFile(d + "/art.ans"), AnsiWithRecord);

  // A PNG of its own is replaced, and a new name taken; nothing is left beside.
  WriteFile(d + "/other.ans", "\x1B[44mBlue");
  const Outcome again = Prism(d, {"--png=old.png", "other.ans"});
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.err, "");
  EXPECT_NE(ReadFile(d + "/old.png"), picture);
  EXPECT_EQ(ReadFile(d + "/same.png"), picture);  // the other link keeps the old picture
  for (const auto& entry : fs::directory_iterator(d))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(PngOutput, DashWritesThePictureToStandardOutput) {
  TempDir dir("png_output");
  WriteFile(dir.path + "/art.ans", AnsiWithRecord);
  const Outcome run = PrismIntoPipe(dir.path, {"--png", "-", "art.ans"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(run.out.substr(0, 8), PngStart);
  WriteFile(dir.path + "/piped.png", run.out);
  const auto image = console::ReadPng(dir.path + "/piped.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 80 * 8);
  EXPECT_EQ(image->height, 16);  // one row

  const Outcome full = Prism(dir.path, {"--png", "-", "art.ans"}, "/dev/full");
  EXPECT_EQ(full.code, 1);
  EXPECT_EQ(full.err, "prism: standard output: No space left on device\n");
}

TEST(StandardOutput, AFailedWriteEndsTheRunWithOneMessage) {
  TempDir dir("standard_output");
  for (int i = 0; i < 3; ++i) WriteFile(dir.path + "/ART" + std::to_string(i) + ".ANS", AnsiWithRecord);
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
    std::string stdoutTo, err;
  };
  ForEachCase(std::vector<Case>{
      {"--json on a full disk", {"--json", "."}, "/dev/full", "prism: standard output: No space left on device\n"},
      {"--json closed", {"--json", "."}, "-", "prism: standard output: Bad file descriptor\n"},
      {"--help on a full disk", {"--help"}, "/dev/full", "prism: standard output: No space left on device\n"},
      {"--set dry run on a full disk", {"--set", "title=x", "--dry-run", "ART0.ANS", "ART1.ANS"}, "/dev/full",
       "prism: standard output: No space left on device\n"},
  }, [&](const Case& c) {
    const Outcome run = Prism(dir.path, c.arguments, c.stdoutTo);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, c.err);
  });
}

// | head: the run ends quietly, as any filter's, once the reader is gone.
TEST(StandardOutput, AReaderThatLeavesEarlyEndsTheRunQuietly) {
  TempDir dir("standard_output");
  // More lines than a pipe holds.
  for (int i = 0; i < 400; ++i) WriteFile(dir.path + "/ART" + std::to_string(1000 + i) + ".ANS", AnsiWithRecord);
  const Outcome run = PrismIntoPipe(dir.path, {"--json", "."}, 100);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.size(), 100u);
  EXPECT_EQ(run.code, 128 + SIGPIPE);
}

// A crafted name (an OSC that sets the title and rings the bell, a clear
// screen, a C1 CSI) and crafted values reach standard output and standard
// error escaped, in every mode's messages.
TEST(Messages, NoControlByteReachesTheTerminal) {
  TempDir dir("messages");
  const std::string name = "\x1B]0;owned\x07\x1B[2J\xC2\x9B" "1m.ans";
  WriteFile(dir.path + "/" + name, Art(50) + "\x1A" + Record{.fileSize = 7}.Bytes());  // a wrong FileSize
  WriteFile(dir.path + "/" + name + ".ok", AnsiWithRecord);
  const std::vector<std::vector<std::string>> runs = {
      {"--fix-filesize", "--dry-run", name},
      {"--set", "title=x", name, name + ".ok", "--dry-run"},
      {"--strip", name},
      {"--json", "missing\x1B[2J"},
      {"--view", name + ".none"},
      {"--png", "out\x07.png", name + ".none"},
      {"--set", "title=\x1B[2J", name},
      {"--recursive", "\x1B[2J"},
      {"\x1B]52;c;b3duZWQ=\x07"},
  };
  for (const auto& arguments : runs) {
    const Outcome run = Prism(dir.path, arguments);
    SCOPED_TRACE(arguments[0]);
    EXPECT_FALSE(run.out.empty() && run.err.empty());
    EXPECT_TRUE(NoControlBytes(run.out)) << run.out;
    EXPECT_TRUE(NoControlBytes(run.err)) << run.err;
  }
  const Outcome fix = Prism(dir.path, {"--fix-filesize", name});
  EXPECT_EQ(fix.out, "\\x1b]0;owned\\x07\\x1b[2J\\xc2\\x9b1m.ans: FileSize repaired\n  filesize: 7 -> 50\n");
}
