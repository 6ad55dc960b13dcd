// Group packs: Kelp's built-in pack draws exactly its images, a pack read
// from a folder drives a whole application, the export reads back as
// enlist itself, and a pack with a mistake is refused with its line.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "console/headless_presenter.h"
#include "enlist/application_file.h"
#include "enlist/enlist_main.h"
#include "enlist/group_file.h"
#include "enlist/group_pack.h"
#include "enlist/screen_images.h"
#include "tests/support/cases.h"
#include "tests/support/screen.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

using namespace console;
using testing_support::ReadFile;
using testing_support::RowText;
using testing_support::TempDir;
using testing_support::TextAt;
using testing_support::WorkDir;
using testing_support::WriteFile;

namespace {

bool SamePage(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, PageBytes) == 0; }

const std::string Lanternfish = std::string(TEST_SOURCE_DIR) + "/enlist/packs/lanternfish";

// The pack in use while it lives; Kelp's again after.
struct UsingPack {
  explicit UsingPack(std::shared_ptr<const GroupPack> pack) { UseGroup(std::move(pack)); }
  ~UsingPack() { UseGroup(nullptr); }
};

std::shared_ptr<GroupPack> Loaded(const std::string& dir) {
  GroupLoad load = LoadGroupPack(dir);
  EXPECT_TRUE(load.problems.empty()) << (load.problems.empty() ? "" : load.problems[0]);
  return load.pack;
}

// The words Kelp's pack draws (entries, titles, questions and their boxes,
// the essay's prompt) stand exactly where the images have them, so the
// pages are the images byte for byte.
TEST(KelpPack, DrawsItsImagesByteForByte) {
  const GroupPack& kelp = KelpGroup();
  ASSERT_EQ(kelp.CategoryCount(), 9);
  for (int s = 0; s < ScreenImageCount; ++s)
    EXPECT_TRUE(SamePage(kelp.screens[size_t(s)].data(), ImageCells(ScreenImages[size_t(s)])))
        << ScreenFileNames[size_t(s)];
  for (int k = 1; k <= 9; ++k) {
    const PackCategory& c = kelp.categories[size_t(k)];
    EXPECT_TRUE(SamePage(kelp.categoryScreens[size_t(k)].data(),
                         ImageCells(ScreenImages[size_t(*ScreenIndexOf(c.screen))])))
        << c.screen;
    // Under the words the picture is blank: nothing of the image shows
    // through a shorter label.
    const PageCells bare = CategoryPicture(kelp, k);
    for (const PackQuestion& q : c.questions)
      for (int column = q.field.column; column < q.field.column + 3; ++column)
        EXPECT_EQ(bare[size_t((q.field.row - 1) * 160 + (column - 1) * 2)], ' ') << c.screen;
  }
  const std::vector<int> columns = {10, 21, 36, 59}, widths = {10, 14, 22, 12};
  for (size_t e = 0; e < kelp.entries.size(); ++e) {
    EXPECT_EQ(kelp.entries[e].column, columns[e]);
    EXPECT_EQ(kelp.entries[e].width, widths[e]);
  }
}

// An answer to every question of `pack` (the musician's shared with the
// Ansi artist's in Kelp's), as typed into its pages; all categories ticked.
void EveryAnswer(const GroupPack& pack) {
  ClearAnswers();
  ApplicationAnswers.Handle = "Tin Soldier";
  ApplicationAnswers.Abbreviation = "TS";
  for (size_t k = 1; k < pack.categories.size(); ++k)
    for (size_t i = 0; i < pack.categories[k].questions.size(); ++i)
      pack.categories[k].questions[i].answer.In(ApplicationAnswers) =
          "answer " + std::to_string(k) + "." + std::to_string(i);
  ApplicationAnswers.Essay[1].Set("An essay.");
  CategorySet.fill(0);
  for (int k = 1; k <= 9; ++k) CategorySet[size_t(k)] = 1;
}

// The export of Kelp's pack reads back as Kelp's: the same screens, the
// same menu, the same file for the same answers, the same text again.
TEST(GroupPackFile, KelpsExportReadsBackAsKelp) {
  TempDir dir;
  const std::string pack = dir.path + "/kelp";
  ASSERT_EQ(ExportGroupPack(KelpGroup(), pack), "");
  GroupLoad load = LoadGroupPack(pack);
  ASSERT_TRUE(load.pack) << load.problems[0];
  EXPECT_TRUE(load.notes.empty()) << "every screen is there";
  const GroupPack& kelp = KelpGroup();
  const GroupPack& again = *load.pack;
  for (ScreenImageIndex s : PackScreens)
    EXPECT_TRUE(SamePage(again.screens[size_t(s)].data(), kelp.screens[size_t(s)].data()))
        << ScreenFileNames[size_t(s)];
  ASSERT_EQ(again.CategoryCount(), 9);
  for (int k = 1; k <= 9; ++k)
    EXPECT_TRUE(SamePage(again.categoryScreens[size_t(k)].data(), kelp.categoryScreens[size_t(k)].data()))
        << kelp.categories[size_t(k)].screen;
  for (size_t e = 0; e < kelp.entries.size(); ++e) {
    EXPECT_EQ(again.entries[e].label, kelp.entries[e].label);
    EXPECT_EQ(again.entries[e].items.size(), kelp.entries[e].items.size());
  }
  EXPECT_EQ(GroupText(again), GroupText(kelp));

  EveryAnswer(kelp);
  const std::string kelpFile = ApplicationText();
  EXPECT_NE(kelpFile.find("\r\nanswer 3.12\r\n"), std::string::npos);
  {
    UsingPack use(load.pack);
    EveryAnswer(again);
    EXPECT_EQ(ApplicationText(), kelpFile);
    EXPECT_EQ(ApplicationFileName(), "TS-KELP.APP");
  }
  // Refused: a second export into the same folder replaces nothing.
  const std::string before = ReadFile(pack + "/GROUP.TXT");
  EXPECT_NE(ExportGroupPack(KelpGroup(), pack).find("is there already"), std::string::npos);
  EXPECT_EQ(ReadFile(pack + "/GROUP.TXT"), before);
}

// A label an organiser changes in the exported GROUP.TXT (on the page and
// in the file) is what the page shows and the application says.
TEST(GroupPackFile, AChangedLabelIsOnItsPageAndInTheFile) {
  TempDir dir;
  const std::string pack = dir.path + "/kelp";
  ASSERT_EQ(ExportGroupPack(KelpGroup(), pack), "");
  std::string text = ReadFile(pack + "/GROUP.TXT");
  for (auto [from, to] : {std::pair<std::string, std::string>{"\"Years drawing Ansi\"", "\"Years of ANSI\""},
                          {"\"Years Drawing Ansi        : \"", "\"Years of ANSI art : \""}}) {
    ASSERT_NE(text.find(from), std::string::npos) << from;
    text.replace(text.find(from), from.size(), to);
  }
  std::filesystem::remove(pack + "/GROUP.TXT");
  WriteFile(pack + "/GROUP.TXT", text);
  auto changed = Loaded(pack);
  ASSERT_TRUE(changed);
  const uint8_t* page = changed->categoryScreens[1].data();
  EXPECT_EQ(TextAt(34, 5, 22, page), "      Years of ANSI : ") << "ends in column 52, the old label gone";
  UsingPack use(changed);
  EveryAnswer(*changed);
  EXPECT_NE(ApplicationText().find("\r\nYears of ANSI art : answer 9.0\r\n"), std::string::npos);
}

// Lanternfish drives a whole application: its menu, a sub-menu with a
// notice, its pages with its questions and field kinds, and its file.
TEST(GroupPackFile, LanternfishLeadsAWholeApplicationToItsFile) {
  WorkDir work;
  auto pack = Loaded(Lanternfish);
  ASSERT_TRUE(pack);
  UsingPack use(pack);
  HeadlessRun run(EnlistMain);
  auto press = [&](std::vector<ScriptedInput> keys) {
    for (const auto& k : keys) run.Type(k);
    run.RunUntilWaiting();
  };
  auto type = [&](std::string_view text) {
    run.TypeText(text);
    run.RunUntilWaiting();
  };
  run.RunUntilWaiting();
  EXPECT_EQ(TextAt(32, 20, 17), "  Art     Music  ") << RowText(20);
  press({Key(PcKey::Enter)});
  EXPECT_EQ(TextAt(24, 12, 15), " Pixel Art     ");
  EXPECT_EQ(TextAt(24, 14, 15), " Photography   ");
  press({Key(PcKey::End), Char(' ')});
  EXPECT_NE(RowText(12).find("Lanternfish takes no photographs"), std::string::npos);
  press({Key(PcKey::Esc)});  // any key takes the notice away
  EXPECT_EQ(TextAt(58, 14, 1), " ") << "nothing ticked";
  press({Key(PcKey::Home), Char(' '), Key(PcKey::Enter)});
  ASSERT_EQ(TextAt(8, 16, 8), "Handle :") << "General Info";
  type("Tin Soldier");
  press({Key(PcKey::Tab)});
  type("ts");
  press({Key(PcKey::PgDn)});
  EXPECT_EQ(TextAt(1, 2, 37), "Pixel Art -- the Lanternfish gallery.");
  EXPECT_EQ(TextAt(33, 5, 23), "Years pushing pixels : ");
  EXPECT_EQ(TextAt(56, 6, 12), "[../../....]") << "a date's box";
  EXPECT_EQ(TextAt(56, 7, 3), "[.]") << "yes or no";
  EXPECT_EQ(TextAt(1, 10, 15), "Where can we se");
  type("7");
  press({Key(PcKey::Tab)});
  type("01021994");
  press({Key(PcKey::Tab)});
  type("y");
  EXPECT_EQ(TextAt(56, 7, 3), "[Y]");
  press({Key(PcKey::Tab)});
  type("DPaint");
  press({Key(PcKey::Tab)});
  type("the Abyssal Plain");
  press({Key(PcKey::PgDn)});
  EXPECT_EQ(TextAt(1, 2, 13), "Why the deep?");
  EXPECT_EQ(TextAt(1, 4, 19), "Tell us why you wan");
  type("Because it glows.");
  press({Key(PcKey::F10)});
  EXPECT_EQ(TextAt(17, 16, 45), "I have created TS-LNF.APP in the current dir.");
  const std::string file = ReadFile("TS-LNF.APP");
  for (const char* line : {"\r\n  ~ Lanternfish ~ an application to the deep\r\n",
                           "\r\n== Pixel Art ==\r\n\r\nYears pushing pixels  : 7\r\n",
                           "\r\nFirst release         : 01/02/1994\r\n",
                           "\r\nDraws in 256 colours  : Yes\r\nPaint program         : DPaint\r\n",
                           "\r\nWhere to see the work:\r\nthe Abyssal Plain\r\n",
                           "\r\n== Why the deep ==\r\n\r\nBecause it glows.\r\n",
                           "  upload it to The Abyssal Plain BBS.\r\n\r\n"})
    EXPECT_NE(file.find(line), std::string::npos) << line;
  EXPECT_EQ(file.find("Kelp"), std::string::npos);
  EXPECT_EQ(file.find("Text Mode Art"), std::string::npos) << "not ticked";
  press({Key(PcKey::Enter), Key(PcKey::Esc), Key(PcKey::Enter)});
  EXPECT_EQ(run.Finish(), 0);
}

// A pack with a mistake: the file, the line and what is wrong, and nothing
// drawn: the program ends with exit code 2 before the terminal is touched.
TEST(GroupPackFile, APackWithAMistakeIsRefusedWithItsLine) {
  const std::string good =
      "group \"Test\"\n"                        // 1
      "category\n"                              // 2
      "  menu \"Art\"\n"                        // 3
      "  screen \"PAGE.BIN\"\n"                 // 4
      "  title \"A page\"\n"                    // 5
      "  ask \"Question\"\n"                    // 6
      "    field text 10\n";                    // 7
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  std::string crowded = good;
  for (int k = 0; k < 19; ++k) crowded += "  ask \"More\"\n    field number 2\n";
  struct Case {
    std::string name, text, screen;  // screen: PAGE.BIN's bytes, when there is one
    int line;
    std::string reason;
  };
  testing_support::ForEachCase(
      std::vector<Case>{
          {"unknown field kind", with("text 10", "colour"), "", 7, "unknown field kind \"colour\""},
          {"a label too long", with("Question", std::string(53, 'q')), "", 6,
           "a short question's label holds 52"},
          {"more questions than rows", crowded, "", 44, "the page is full"},
          {"a screen of the wrong size", good, std::string(3000, '\x07'), 2,
           "PAGE.BIN is 3000 bytes; a screen is 80x25 cells, 4000 bytes"},
          {"a category without questions", good.substr(0, good.find("  ask")), "", 2,
           "has no questions"},
          {"text the code page cannot hold", with("A page", "A page for \xE2\x82\xAC"), "", 5,
           "\"\xE2\x82\xAC\" is not in code page 437"},
          {"a length out of range", with("text 10", "text 81"), "", 7, "holds 1 to 80"},
          {"a question without its field", with("    field text 10\n", ""), "", 6, "no field line"},
      },
      [](const Case& c) {
        TempDir dir;
        WriteFile(dir.path + "/GROUP.TXT", c.text);
        if (!c.screen.empty()) WriteFile(dir.path + "/PAGE.BIN", c.screen);
        GroupLoad load = LoadGroupPack(dir.path);
        EXPECT_FALSE(load.pack);
        ASSERT_EQ(load.problems.size(), 1u) << (load.problems.empty() ? "" : load.problems[1]);
        const std::string where = dir.path + "/GROUP.TXT:" + std::to_string(c.line) + ": ";
        EXPECT_EQ(load.problems[0].substr(0, where.size()), where) << load.problems[0];
        EXPECT_NE(load.problems[0].find(c.reason), std::string::npos) << load.problems[0];

        int status = 0;
        const std::string out = testing_support::ShellOutput(
            std::string(ENLIST_PATH) + " --group " + dir.path + " 2>" + dir.path + "/err", &status);
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_EQ(out, "") << "nothing drawn";
        EXPECT_EQ(ReadFile(dir.path + "/err"), "enlist: " + load.problems[0] + "\n");
      });
}

// A screen a pack does not have is Kelp's, and the program says so once,
// before the screen starts.
TEST(GroupPackFile, AMissingScreenIsKelpsAndSaidOnce) {
  TempDir dir;
  const std::string pack = dir.path + "/lf";
  std::filesystem::copy(Lanternfish, pack);
  std::filesystem::remove(pack + "/CREDITS.BIN");
  GroupLoad load = LoadGroupPack(pack);
  ASSERT_TRUE(load.pack);
  ASSERT_EQ(load.notes, std::vector<std::string>{pack + "/CREDITS.BIN is missing: Kelp's is shown"});
  EXPECT_TRUE(SamePage(load.pack->screens[CreditsScreen].data(), ImageCells(ScreenImages[CreditsScreen])));
}

}  // namespace
