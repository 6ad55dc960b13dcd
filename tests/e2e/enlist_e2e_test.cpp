// enlist in a real terminal (tmux): the intro ends on the menu, the
// sub-menus open, tick and close, the program waits without using the
// processor, and Esc hands the shell's screen back with exit code 0.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/tmux_session.h"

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

  // Telecommunications: a tick and Enter lead back to the menu.
  tmux.SendKeys({"End", "Up", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("Courier")) << tmux.Capture();
  tmux.SendKeys({"Down", "Space", "Enter"});
  ASSERT_TRUE(tmux.WaitForGone("Courier"));
  EXPECT_TRUE(tmux.WaitForText("Telecommunications"));

  // Musician needs no sub-menu; then leave.
  tmux.SendKeys({"Right", "Enter", "Escape"});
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

}  // namespace
