// enlist in a real terminal (tmux): the intro ends on the menu, the
// sub-menus open, tick and close, the program waits without using the
// processor, and Esc hands the shell's screen back with exit code 0; a whole
// application typed page by page and saved; at 80x24 a save that the
// directory refuses, then made.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::TmuxSession;

namespace {

// The row of the screen (1-based) holding `text`, or 0.
int RowOf(TmuxSession& tmux, const std::string& text) {
  auto lines = tmux.Lines();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(text) != std::string::npos) return int(i) + 1;
  return 0;
}

bool Ticked(TmuxSession& tmux, const std::string& item) {
  auto lines = tmux.Lines();
  int row = RowOf(tmux, item);
  return row && lines[row - 1].find("[X]") != std::string::npos;
}

TEST(EnlistInTmux, IntroMenuSubMenusCreditsAndTheShellBack) {
  TmuxSession tmux(80, 25);
  tmux.Run(ENLIST_PATH);
  // The intro is paced to take about five seconds.
  ASSERT_TRUE(tmux.WaitForText("Telecommunications", 30000)) << tmux.Capture();
  EXPECT_EQ(tmux.Display("#{alternate_on}"), "1");

  auto lines = tmux.Lines();
  ASSERT_GE(lines.size(), 20u);
  // Rows hold UTF-8 block art; the entries sit after plain spaces.
  const std::string& entries = lines[19];
  EXPECT_EQ(entries.find("Artist"), 11u) << entries;
  EXPECT_EQ(entries.find("Programmer"), 22u) << entries;
  EXPECT_EQ(entries.find("Telecommunications"), 37u) << entries;
  EXPECT_EQ(entries.find("Musician"), 60u) << entries;

  int pid = tmux.CommandPid();
  ASSERT_GT(pid, 0);
  long before = testing_support::ProcessCpuTicks(pid);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  EXPECT_LE(testing_support::ProcessCpuTicks(pid) - before, 3) << "ticks of processor time while the menu waits";

  // Programmer: tick, then Esc forgets it.
  tmux.SendKeys({"Right", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("Loaders/Demos")) << tmux.Capture();
  EXPECT_EQ(RowOf(tmux, "Loaders/Demos"), 12);
  EXPECT_EQ(RowOf(tmux, "BBS Mods (Brinic)"), 14);
  tmux.SendKeys({"Space"});
  ASSERT_TRUE(tmux.WaitForText("[X]"));
  EXPECT_TRUE(Ticked(tmux, "Loaders/Demos"));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForGone("Loaders/Demos")) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Loaders/Demos"));
  EXPECT_FALSE(Ticked(tmux, "Loaders/Demos"));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForGone("Loaders/Demos"));

  // Artist, reached with Left: the invite-only notice comes and goes.
  tmux.SendKeys({"Left", "Space"});
  ASSERT_TRUE(tmux.WaitForText("RIPscrip Artist")) << tmux.Capture();
  tmux.SendKeys({"Down", "Space", "End", "Space"});
  ASSERT_TRUE(tmux.WaitForText("INVITE ONLY")) << tmux.Capture();
  tmux.SendKeys({"x"});
  ASSERT_TRUE(tmux.WaitForGone("INVITE ONLY"));
  EXPECT_TRUE(Ticked(tmux, "RIPscrip Artist"));
  EXPECT_FALSE(Ticked(tmux, "ASCII Artist"));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForGone("RIPscrip Artist"));

  // Telecommunications: a tick and Enter lead into the pages, Esc back to
  // the menu.
  tmux.SendKeys({"End", "Up", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("Courier")) << tmux.Capture();
  tmux.SendKeys({"Down", "Space", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("page 1 of 3")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  EXPECT_TRUE(tmux.WaitForText("Telecommunications"));

  // Musician needs no sub-menu; then leave.
  tmux.SendKeys({"Right", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("page 1 of 3")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Telecommunications")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("wanderlee", 5000)) << tmux.Capture();
  tmux.SendKeys({"a"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_NE(tmux.Capture().find("wanderlee"), std::string::npos) << "only Enter, Esc or Space end";
  tmux.SendKeys({"Enter"});
  EXPECT_EQ(tmux.WaitForExit(10000), 0);
  EXPECT_EQ(tmux.Display("#{alternate_on}"), "0");
  std::string shell = tmux.Capture();
  EXPECT_EQ(shell.find("Telecommunications"), std::string::npos) << shell;
  EXPECT_EQ(shell.find("wanderlee"), std::string::npos) << shell;
  EXPECT_NE(shell.find("EXIT:0"), std::string::npos) << shell;
}

// Types `text` into the current field, then the keys.
void Fill(TmuxSession& tmux, const std::string& text, const std::vector<std::string>& keys = {}) {
  if (!text.empty()) tmux.SendLiteral(text);
  if (!keys.empty()) tmux.SendKeys(keys);
}

TEST(EnlistInTmux, AWholeApplicationTypedPageByPageIsSavedByteForByte) {
  TempDir dir;
  TmuxSession tmux(120, 40, dir.path);
  tmux.Run(ENLIST_PATH);
  ASSERT_TRUE(tmux.WaitForText("Telecommunications", 30000)) << tmux.Capture();
  // Programmer: Apps/Utils and BBS Mods.
  tmux.SendKeys({"Right", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("Loaders/Demos"));
  tmux.SendKeys({"Down", "Space", "Down", "Space", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("page 1 of 4")) << tmux.Capture();

  Fill(tmux, "Tin Soldier", {"Tab"});
  Fill(tmux, "ts", {"Tab"});
  Fill(tmux, "Tim Sol", {"Tab"});
  Fill(tmux, "2125550100", {"Tab"});
  Fill(tmux, "2125550101", {"Tab", "Tab"});
  Fill(tmux, "ts@kelp.example", {"Tab"});
  Fill(tmux, "New York, NY", {"Tab"});
  Fill(tmux, "31", {"Tab"});
  Fill(tmux, "10", {"Tab"});
  Fill(tmux, "n", {"Tab"});  // not a SysOp: the board fields are skipped
  Fill(tmux, "Kelp", {"Down"});
  Fill(tmux, "Oriel", {"Enter"});
  Fill(tmux, "none");
  ASSERT_TRUE(tmux.WaitForText("[none")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText("[TS]"));
  tmux.SendKeys({"PgDn"});
  ASSERT_TRUE(tmux.WaitForText("page 2 of 4")) << tmux.Capture();

  Fill(tmux, "6", {"Enter"});
  Fill(tmux, "9", {"Enter"});
  Fill(tmux, "a month", {"Enter"});
  Fill(tmux, "one", {"Enter"});
  Fill(tmux, "DOS", {"Enter"});
  Fill(tmux, "Turbo Pascal", {"Enter", "Enter"});
  Fill(tmux, "art viewers", {"Enter", "Enter", "Enter"});
  Fill(tmux, "util one", {"Enter"});
  Fill(tmux, "util two", {"Enter"});
  Fill(tmux, "util three");
  ASSERT_TRUE(tmux.WaitForText("util three")) << tmux.Capture();
  tmux.SendKeys({"PgDn"});
  ASSERT_TRUE(tmux.WaitForText("page 3 of 4")) << tmux.Capture();

  Fill(tmux, "2", {"Tab"});
  Fill(tmux, "14", {"Tab"});
  Fill(tmux, "hours", {"Tab", "Tab"});
  Fill(tmux, "OBV/2", {"Tab"});
  Fill(tmux, "a voting booth");
  ASSERT_TRUE(tmux.WaitForText("a voting booth")) << tmux.Capture();
  tmux.SendKeys({"PgDn"});
  ASSERT_TRUE(tmux.WaitForText("page 4 of 4")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText("F10 to save application"));

  // The essay wraps the first paragraph; Enter starts the second.
  Fill(tmux,
       "I have been drawing since the days of the first ANSI groups and I would like "
       "to join Kelp because the art is great.",
       {"Enter"});
  Fill(tmux, "Second paragraph.");
  ASSERT_TRUE(tmux.WaitForText("[to join Kelp because the art is great.....")) << tmux.Capture();
  tmux.SendKeys({"F10"});
  ASSERT_TRUE(tmux.WaitForText("I have created TS-KELP.APP in the current dir.")) << tmux.Capture();
  EXPECT_EQ(ReadFile(dir.path + "/TS-KELP.APP"),
            ReadFile(std::string(TEST_SOURCE_DIR) + "/tests/enlist/expected/programmer.app"));

  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Telecommunications")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("wanderlee", 5000)) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  EXPECT_EQ(tmux.WaitForExit(10000), 0);
}

// A left click on another field of General Info, as the terminal reports it,
// puts the cursor there: what is typed next lands in that field.
TEST(EnlistInTmux, AClickMovesTheCursorToAnotherField) {
  TmuxSession tmux(80, 25);
  tmux.Run(ENLIST_PATH);
  ASSERT_TRUE(tmux.WaitForText("Telecommunications", 30000)) << tmux.Capture();
  tmux.SendKeys({"End", "Enter"});  // Musician
  ASSERT_TRUE(tmux.WaitForText("page 1 of 3")) << tmux.Capture();

  // City, State: its field starts at column 18 of row 23.
  tmux.SendBytes("\x1b[<0;21;23M");
  tmux.SendBytes("\x1b[<0;21;23m");
  tmux.SendLiteral("Reno");
  ASSERT_TRUE(tmux.WaitForText("Reno")) << tmux.Capture();
  EXPECT_EQ(RowOf(tmux, "Reno"), 23) << tmux.Capture();

  // Age, in the right-hand column.
  tmux.SendBytes("\x1b[<0;62;16M");
  tmux.SendBytes("\x1b[<0;62;16m");
  tmux.SendLiteral("42");
  ASSERT_TRUE(tmux.WaitForText("42")) << tmux.Capture();
  EXPECT_EQ(RowOf(tmux, "42"), 16) << tmux.Capture();
  EXPECT_EQ(tmux.Lines()[22].find("Reno42"), std::string::npos);

  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Telecommunications")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("wanderlee", 5000)) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  EXPECT_EQ(tmux.WaitForExit(10000), 0);
}

// At 80x24 the form pages show rows 2-25, where the page indicator and the
// F10 hint are. A directory the user may not write to: the save is
// reported on the page, the answers stay, and F10 saves once it may.
TEST(EnlistInTmux, At80x24AnUnwritableDirectoryIsReportedAndF10TriesAgain) {
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path.c_str(), 0555), 0);
  // root writes anywhere: the program runs as nobody then.
  std::string command = ENLIST_PATH;
  if (::geteuid() == 0) command = "setpriv --reuid=65534 --regid=65534 --clear-groups " + command;
  TmuxSession tmux(80, 24, dir.path);
  tmux.Run(command);
  ASSERT_TRUE(tmux.WaitForText("Telecommunications", 30000)) << tmux.Capture();
  tmux.SendKeys({"End", "Enter"});  // Musician
  ASSERT_TRUE(tmux.WaitForText("page 1 of 3")) << tmux.Capture();
  EXPECT_EQ(RowOf(tmux, "page 1 of 3"), 24) << tmux.Capture();
  tmux.SendKeys({"PgDn", "PgDn"});
  ASSERT_TRUE(tmux.WaitForText("page 3 of 3")) << tmux.Capture();
  EXPECT_EQ(RowOf(tmux, "[F10 to save application]"), 24) << tmux.Capture();
  tmux.SendLiteral("Why I should join.");
  ASSERT_TRUE(tmux.WaitForText("[Why I should join.")) << tmux.Capture();

  tmux.SendKeys({"F10"});
  ASSERT_TRUE(tmux.WaitForText("Cannot write !!-KELP.APP: Permission denied")) << tmux.Capture();
  EXPECT_EQ(RowOf(tmux, "Cannot write"), 24);
  EXPECT_TRUE(tmux.WaitForText("[Why I should join.")) << "the essay is kept";
  EXPECT_EQ(tmux.Display("#{alternate_on}"), "1") << "the program goes on";

  ASSERT_EQ(::chmod(dir.path.c_str(), 0777), 0);
  tmux.SendKeys({"F10"});
  ASSERT_TRUE(tmux.WaitForText("I have created !!-KELP.APP in the current dir.")) << tmux.Capture();
  EXPECT_NE(ReadFile(dir.path + "/!!-KELP.APP").find("\r\nWhy I should join.\r\n"), std::string::npos);
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Telecommunications")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("wanderlee", 5000)) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  EXPECT_EQ(tmux.WaitForExit(10000), 0);
}

}  // namespace

namespace {

// Another group's pack: its menu on row 20, its sub-menu, and back out.
TEST(EnlistInTmux, TheLanternfishPackShowsItsMenu) {
  TmuxSession tmux(80, 25);
  tmux.Run(std::string(ENLIST_PATH) + " --group " + TEST_SOURCE_DIR + "/enlist/packs/lanternfish");
  ASSERT_TRUE(tmux.WaitForText("Music", 30000)) << tmux.Capture();
  const std::string entries = tmux.Lines()[19];
  EXPECT_NE(entries.find("Art"), std::string::npos) << entries;
  EXPECT_NE(entries.find("Music"), std::string::npos) << entries;
  EXPECT_EQ(entries.find("Telecommunications"), std::string::npos) << entries;
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Text Mode Art")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText("Photography"));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForGone("Text Mode Art")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("everyone below", 5000)) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  EXPECT_EQ(tmux.WaitForExit(10000), 0);
}

}  // namespace
