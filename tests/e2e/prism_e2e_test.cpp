// prism in a real terminal (tmux): browsing a directory of art files, the
// records in the panel, Del, the end on the normal screen, and the report
// when its INI file is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/tmux_session.h"

using testing_support::ShellQuote;
using testing_support::TmuxSession;
namespace fs = std::filesystem;

namespace {

// Removed with everything in it when the test ends.
struct TempDir {
  fs::path path;
  TempDir() {
    char name[] = "/tmp/prism_e2e.XXXXXX";
    path = mkdtemp(name);
  }
  ~TempDir() {
    std::error_code error;
    fs::remove_all(path, error);
  }
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The program copied into `dir`, with its INI file beside it or not.
std::string InstallPrism(const fs::path& dir, bool withIni) {
  fs::copy_file(PRISM_PATH, dir / "prism");
  if (withIni) fs::copy_file(TEST_SOURCE_DIR "/prism/prism.INI", dir / "prism.INI");
  return (dir / "prism").string();
}

// `data`, the end-of-file byte and a 128-byte ANSi record titled `title`.
std::string WithRecord(const std::string& data, const std::string& title) {
  std::string r(128, '\0');
  r.replace(0, 7, "SAUCE00");
  r.replace(7, 75, std::string(75, ' '));
  r.replace(7, title.size(), title);
  r.replace(62, 4, "Kelp");
  r.replace(82, 8, "19960704");
  const uint32_t size = uint32_t(data.size());
  std::memcpy(&r[90], &size, 4);
  r[94] = 1;  // Character
  r[95] = 1;  // ANSi
  r[96] = 80;
  return data + "\x1A" + r;
}

TEST(PrismInTmux, BrowseShowRemoveAndEnd) {
  TempDir bin, work;
  const std::string prism = InstallPrism(bin.path, true);
  const std::string art = "\x1B[0;1;34mKELP\x1B[0m\r\n";
  WriteFile(work.path / "CITY.ANS", WithRecord(art, "City at night"));
  WriteFile(work.path / "PLAIN.TXT", "no record");
  WriteFile(work.path / "Sunset over the bay.ans", WithRecord("sun", "Sunset"));
  fs::create_directory(work.path / "GALLERY");
  WriteFile(work.path / "GALLERY" / "INNER.ANS", WithRecord("in", "Inner piece"));

  TmuxSession tmux(80, 25, work.path.string());
  tmux.Run(ShellQuote(prism));
  ASSERT_TRUE(tmux.WaitForText("FILE HAS NO SAUCE")) << tmux.Capture();
  EXPECT_EQ(tmux.Display("#{alternate_on}"), "1");
  std::vector<std::string> lines = tmux.Lines();
  // Directories first, then files by name (FILESORT = DNE).
  EXPECT_EQ(lines[4].substr(0, 12), ".           ");
  EXPECT_EQ(lines[5].substr(0, 12), "..          ");
  EXPECT_EQ(lines[6].substr(0, 12), "GALLERY     ");
  EXPECT_EQ(lines[7].substr(0, 12), "CITY    .ANS");
  EXPECT_EQ(lines[8].substr(0, 12), "PLAIN   .TXT");
  EXPECT_EQ(lines[9].substr(0, 12), "Sunset~1.ans");

  tmux.SendKeys({"Down", "Down", "Down"});
  ASSERT_TRUE(tmux.WaitForText("Title  : City at night")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText("Date   : 07/04/1996"));
  EXPECT_TRUE(tmux.WaitForText("FileTyp: ANSi"));
  EXPECT_TRUE(tmux.WaitForText("TInfo1 :    80 Character width"));
  tmux.SendKeys({"DC"});
  ASSERT_TRUE(tmux.WaitForText("FILE HAS NO SAUCE")) << tmux.Capture();
  EXPECT_EQ(ReadFile(work.path / "CITY.ANS"), art);

  // The long name is shown short; the record read is the real file's.
  tmux.SendKeys({"Down", "Down"});
  ASSERT_TRUE(tmux.WaitForText("Title  : Sunset")) << tmux.Capture();

  // Into the subdirectory and out again.
  tmux.SendKeys({"Home", "Down", "Down", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("INNER   .ANS")) << tmux.Capture();
  tmux.SendKeys({"End"});
  ASSERT_TRUE(tmux.WaitForText("Title  : Inner piece")) << tmux.Capture();

  tmux.SendKeys({"Escape"});
  EXPECT_EQ(tmux.WaitForExit(10000), 0) << tmux.Capture();
  EXPECT_EQ(tmux.Display("#{alternate_on}"), "0");
  const std::string shell = tmux.Capture();
  EXPECT_NE(shell.find("PRISM ][ V1.1  (C) 1996 Wanderlee/Kelp Productions\nDone.\nEXIT:0"),
            std::string::npos)
      << shell;
  EXPECT_EQ(shell.find("FILE HAS NO SAUCE"), std::string::npos) << shell;
  // Nothing else was changed.
  EXPECT_EQ(ReadFile(work.path / "PLAIN.TXT"), "no record");
  EXPECT_EQ(ReadFile(work.path / "Sunset over the bay.ans"), WithRecord("sun", "Sunset"));
}

TEST(PrismInTmux, WithoutItsIniFileItReportsOnTheNormalScreen) {
  TempDir bin;
  const std::string prism = InstallPrism(bin.path, false);
  TmuxSession tmux(80, 25, bin.path.string());
  tmux.Run(ShellQuote(prism));
  EXPECT_EQ(tmux.WaitForExit(10000), 1) << tmux.Capture();
  EXPECT_EQ(tmux.Display("#{alternate_on}"), "0");
  const std::string shell = tmux.Capture();
  EXPECT_NE(shell.find("PRISM ][ V1.1  (C) 1996 Wanderlee/Kelp Productions\n\nReading " + prism +
                       ".INI...\n  Error in INI File on line 0\n"
                       "  Can't open INI File\n->\n"),
            std::string::npos)
      << shell;
  EXPECT_EQ(shell.find("Done."), std::string::npos) << shell;
}

}  // namespace
