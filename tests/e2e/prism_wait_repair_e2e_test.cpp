// prism in a real terminal (tmux): the autodetection notice on screen
// while a slow detector runs, and a wrong FileSize repaired from the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

using testing_support::ReadFile;
using testing_support::ShellQuote;
using testing_support::TmuxSession;
using testing_support::WriteFile;
namespace fs = std::filesystem;

namespace {

// prism with its INI file and the test detector for ".ANS" beside it, and
// an empty directory to work in.
struct Installed {
  testing_support::TempDir bin{"prism_wait_e2e"}, work{"prism_wait_e2e"};
  std::string prism = bin.path + "/prism";
  Installed() {
    fs::copy_file(PRISM_PATH, prism);
    fs::copy_file(TEST_SOURCE_DIR "/prism/prism.INI", bin.path + "/prism.INI");
    fs::copy_file(TEST_DETECTOR_PATH, bin.path + "/prismANS");
  }
};

// The list holds ".", ".." and one file.
void OpenTheFile(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.WaitForText("[Del] to remove SAUCE")) << tmux.Capture();
  tmux.SendKeys({"Down", "Down", "Enter"});
}

TEST(PrismInTmux, TheNoticeShowsWhileASlowDetectorRuns) {
  Installed at;
  WriteFile(at.work.path + "/SLOW.ANS", "\x1B[0mslow art");
  TmuxSession tmux(80, 25, at.work.path);
  tmux.Run(ShellQuote(at.prism));
  OpenTheFile(tmux);
  // The detector takes 4 s: the notice is on the terminal meanwhile, the
  // record it fills in is not yet.
  ASSERT_TRUE(tmux.WaitForText("AUTODETECTING... Group, Author, Date", 3000)) << tmux.Capture();
  EXPECT_EQ(tmux.Capture().find("Detected SLOW.ANS"), std::string::npos) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText("Title  : Detected SLOW.ANS", 10000)) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText("F2 for selecting DataType/FileType, F10 to save")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("FILE HAS NO SAUCE")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  EXPECT_EQ(tmux.WaitForExit(10000), 0) << tmux.Capture();
}

// BADSIZE.ANS says FileSize 990; its SAUCE data starts at 950 (the
// end-of-file byte). Y mends those four bytes and the form opens.
TEST(PrismInTmux, AWrongFileSizeRepairedFromTheScreen) {
  Installed at;
  const std::string file = at.work.path + "/BADSIZE.ANS";
  fs::copy_file(TEST_SOURCE_DIR "/samples/BADSIZE.ANS", file);
  const std::string before = ReadFile(file);
  TmuxSession tmux(80, 25, at.work.path);
  tmux.Run(ShellQuote(at.prism));
  OpenTheFile(tmux);
  ASSERT_TRUE(tmux.WaitForText("File size according to SAUCE record is not correct"))
      << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("FileSize says 990, the SAUCE data starts at 950. Repair? (Y/N)"))
      << tmux.Capture();
  tmux.SendLiteral("y");
  ASSERT_TRUE(tmux.WaitForText("F2 for selecting DataType/FileType, F10 to save")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText("Size   : 950")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("[Del] to remove SAUCE")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  EXPECT_EQ(tmux.WaitForExit(10000), 0) << tmux.Capture();

  std::string expected = before;
  const size_t fileSize = before.size() - 128 + 90;
  expected.replace(fileSize, 4, std::string("\xB6\x03\x00\x00", 4));
  EXPECT_EQ(ReadFile(file), expected);
}

}  // namespace
