// prism in a real terminal (tmux): browsing a directory of art files, the
// records in the panel, Del, the end on the normal screen, and the report
// when its INI file is missing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

using testing_support::ShellQuote;
using testing_support::TmuxSession;
namespace fs = std::filesystem;

namespace {

struct TempDir : testing_support::TempDir {
  std::filesystem::path Path() const { return path; }
  TempDir() : testing_support::TempDir("prism_e2e") {}
};

using testing_support::ReadFile;

// The program copied into `dir`, with its INI file beside it or not.
std::string InstallPrism(const fs::path& dir, bool withIni) {
  fs::copy_file(PRISM_PATH, dir / "prism");
  if (withIni) fs::copy_file(TEST_SOURCE_DIR "/prism/prism.INI", dir / "prism.INI");
  return (dir / "prism").string();
}

const fs::path Samples = TEST_SOURCE_DIR "/samples";

// Comment line `n` (from 1) of a file whose record announces `count` lines.
std::string CommentLine(const std::string& file, int count, int n) {
  const size_t at = file.size() - 128 - 5 - 64 * size_t(count) + 5 + 64 * size_t(n - 1);
  std::string line = file.substr(at, 64);
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

TEST(PrismInTmux, BrowseTheSamplesShowRemoveAndEnd) {
  TempDir bin, work;
  const std::string prism = InstallPrism(bin.Path(), true);
  fs::copy(Samples, work.Path(), fs::copy_options::recursive);

  TmuxSession tmux(80, 25, work.Path().string());
  tmux.Run(ShellQuote(prism));
  ASSERT_TRUE(tmux.WaitForText("FILE HAS NO SAUCE")) << tmux.Capture();
  EXPECT_EQ(tmux.Display("#{alternate_on}"), "1");
  // Directories first, then files by name (FILESORT = DNE); the long name
  // is shown short.
  const std::vector<std::string> listed = {
      ".           ", "..          ", "OLDIES      ", "BADSIZE .ANS", "CITY    .ANS",
      "DOT     .GIF", "FRAME   .BIN", "LOGO    .ANS", "PIXEL   .JPG", "PLAIN   .ANS",
      "README  .txt", "TILES   .XB ", "sunset~1.ans"};
  std::vector<std::string> lines = tmux.Lines();
  for (size_t i = 0; i < listed.size(); ++i)
    EXPECT_EQ(lines[4 + i].substr(0, 12), listed[i]) << tmux.Capture();

  tmux.SendKeys({"Down", "Down", "Down", "Down"});
  ASSERT_TRUE(tmux.WaitForText("Title  : City lights")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText("Date   : 03/15/1996"));
  EXPECT_TRUE(tmux.WaitForText("FileTyp: ANSi"));
  EXPECT_TRUE(tmux.WaitForText("TInfo1 :    80 Character width"));
  EXPECT_TRUE(tmux.WaitForText("Flags  :  =iCE colour  X=8px font")) << tmux.Capture();
  tmux.SendKeys({"DC"});
  ASSERT_TRUE(tmux.WaitForText("FILE HAS NO SAUCE")) << tmux.Capture();
  const std::string city = ReadFile(Samples / "CITY.ANS");
  EXPECT_EQ(ReadFile(work.Path() / "CITY.ANS"), city.substr(0, 5659));

  tmux.SendKeys({"Down", "Down"});
  ASSERT_TRUE(tmux.WaitForText("Title  : Binary text frame")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText("Width  :  80")) << tmux.Capture();

  // Twelve comment lines: the panel shows ten.
  const std::string logo = ReadFile(Samples / "LOGO.ANS");
  tmux.SendKeys({"Down"});
  ASSERT_TRUE(tmux.WaitForText("Title  : Kelp logo")) << tmux.Capture();
  lines = tmux.Lines();
  const std::string lineTen = "\u258C" + CommentLine(logo, 12, 10);  // after the frame's ▌
  EXPECT_EQ(lines[21].substr(lines[21].size() - lineTen.size()), lineTen) << tmux.Capture();
  EXPECT_EQ(tmux.Capture().find(CommentLine(logo, 12, 11)), std::string::npos);

  // Del on a record whose size does not match the file: the message, the
  // offer to repair it, declined, and the file stays as it was (checked at
  // the end).
  tmux.SendKeys({"Up", "Up", "Up", "Up"});
  ASSERT_TRUE(tmux.WaitForText("Title  : Wrong file size")) << tmux.Capture();
  tmux.SendKeys({"DC"});
  ASSERT_TRUE(tmux.WaitForText("File size according to SAUCE record is not correct"))
      << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Repair? (Y/N)")) << tmux.Capture();
  tmux.SendLiteral("n");
  ASSERT_TRUE(tmux.WaitForText("[Del] to remove SAUCE")) << tmux.Capture();

  // The long name's record is the real file's.
  tmux.SendKeys({"End"});
  ASSERT_TRUE(tmux.WaitForText("Title  : Sunset over the harbour")) << tmux.Capture();

  // Into the subdirectory.
  tmux.SendKeys({"Home", "Down", "Down", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("WAVE    .ANS")) << tmux.Capture();
  tmux.SendKeys({"End"});
  ASSERT_TRUE(tmux.WaitForText("Title  : Waves")) << tmux.Capture();

  tmux.SendKeys({"Escape"});
  EXPECT_EQ(tmux.WaitForExit(10000), 0) << tmux.Capture();
  EXPECT_EQ(tmux.Display("#{alternate_on}"), "0");
  const std::string shell = tmux.Capture();
  EXPECT_NE(shell.find("PRISM ][ V1.1  (C) 1996 Wanderlee/Kelp Productions\nDone.\nEXIT:0"),
            std::string::npos)
      << shell;
  EXPECT_EQ(shell.find("FILE HAS NO SAUCE"), std::string::npos) << shell;

  // Every other file is as it was.
  for (const auto& entry : fs::recursive_directory_iterator(Samples)) {
    const fs::path relative = fs::relative(entry.path(), Samples);
    if (entry.is_regular_file() && relative != "CITY.ANS") {
      EXPECT_EQ(ReadFile(work.Path() / relative), ReadFile(entry.path())) << relative;
    }
  }
}

TEST(PrismInTmux, WithoutItsIniFileItReportsOnTheNormalScreen) {
  TempDir bin;
  const std::string prism = InstallPrism(bin.Path(), false);
  TmuxSession tmux(80, 25, bin.Path().string());
  tmux.Run(ShellQuote(prism));
  EXPECT_EQ(tmux.WaitForExit(10000), 1) << tmux.Capture();
  EXPECT_EQ(tmux.Display("#{alternate_on}"), "0");
  const std::string shell = tmux.Capture();
  EXPECT_NE(shell.find("PRISM ][ V1.1  (C) 1996 Wanderlee/Kelp Productions\n\nReading " + prism +
                       ".INI...\n  Error in INI File on line 0\n"
                       "  Can't open INI File\n->\n  " + prism +
                       ".INI: No such file or directory\n"),
            std::string::npos)
      << shell;
  EXPECT_EQ(shell.find("Done."), std::string::npos) << shell;
}

TEST(PrismWithoutTerminal, TheIniReportCanBeCapturedThroughAPipe) {
  TempDir bin;
  const std::string prism = InstallPrism(bin.Path(), false);
  int status = 0;
  std::string out = testing_support::ShellOutput(
      "cd " + ShellQuote(bin.Path().string()) + " && setsid -w ./prism </dev/null", &status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(out, "\nPRISM ][ V1.1  (C) 1996 Wanderlee/Kelp Productions\n\nReading " + prism +
                     ".INI...\n  Error in INI File on line 0\n  Can't open INI File\n->\n  " +
                     prism + ".INI: No such file or directory\n\n");
}

}  // namespace
