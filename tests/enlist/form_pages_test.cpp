// The form pages on the headless console: the page order and PgUp/PgDn,
// fields over the images' dotted boxes, the SysOp answer and the board
// fields, the essay, answers that outlast the pages, and the save.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless_presenter.h"
#include "console/terminal/terminal_writer.h"
#include "enlist/application_file.h"
#include "enlist/enlist_main.h"
#include "enlist/form_pages.h"
#include "enlist/menu.h"
#include "enlist/screen_images.h"
#include "formkit/startup_state.h"
#include "tests/enlist/as_nobody.h"
#include "tests/support/cases.h"
#include "tests/support/screen.h"
#include "tests/support/temp_dir.h"
#include "tests/support/vterm_oracle.h"

using namespace console;
using testing_support::AttrAt;
using testing_support::CharAt;
using testing_support::ReadFile;
using testing_support::RowText;
using testing_support::TextAt;
using testing_support::WorkDir;

namespace {

// RunApplicationPages on its own, with `ticked` in CategorySet and the menu
// on screen, waiting for the first key.
struct PagesRun {
  HeadlessRun run;
  bool returned = false;
  PagesRun(std::vector<int> ticked, int first, int last,
           std::function<void()> answers = [] {})
      : run([=, this] {
          formkit::StartToolkit();
          ClearAnswers();
          answers();
          CategorySet.fill(0);
          for (int k : ticked) CategorySet[size_t(k)] = 1;
          std::memcpy(VideoPages(), ImageCells(ScreenImages[MenuScreen]), PageBytes);
          RunApplicationPages(first, last);
          returned = true;
        }) {
    EXPECT_TRUE(run.RunUntilWaiting());
  }
  void Press(const std::vector<ScriptedInput>& keys) {
    for (const ScriptedInput& key : keys) run.Type(key);
    run.RunUntilWaiting();
  }
  void Type(std::string_view text) {
    run.TypeText(text);
    run.RunUntilWaiting();
  }
};

const ScriptedInput PgUp = Key(PcKey::PgUp), PgDn = Key(PcKey::PgDn), Tab = Key(PcKey::Tab),
                    ShiftTab = Key(PcKey::Tab, ShiftLeft), Esc = Key(PcKey::Esc),
                    F10 = Key(PcKey::F10), Enter = Key(PcKey::Enter);

// The page on display: the title of a category page, or "General Info".
std::string PageShown() {
  if (TextAt(8, 16, 8) == "Handle :") return "General Info";
  std::string title = RowText(2);
  return title.substr(0, title.find("  "));
}

std::string Indicator() { return TextAt(41, 25, 38); }

struct Cursor {
  int column, row;
  bool operator==(const Cursor&) const = default;
};
Cursor CursorNow() { return {ReadCursorColumn(), ReadCursorRow()}; }
std::ostream& operator<<(std::ostream& out, const Cursor& c) {
  return out << "(" << c.column << ", " << c.row << ")";
}

// Line-compare programming: every slide moves the split line.
int SplitLineWrites(const HeadlessPresenter& p) {
  int count = 0;
  for (const auto& w : p.portLog) count += w.port == 0x3D4 && w.value == 0x18;
  return count;
}

TEST(FormPages, AnsiAndVgaMakeFourPagesTurnedWithPgDnAndPgUp) {
  PagesRun r({1, 3}, 1, 3);
  EXPECT_EQ(PageShown(), "General Info");
  EXPECT_EQ(Indicator(), "pgup/dn to advance pages - page 1 of 4");
  EXPECT_EQ(CharAt(40, 25), '[');
  EXPECT_EQ(CharAt(79, 25), ']');
  EXPECT_EQ(CursorNow(), (Cursor{18, 16}));

  struct Step {
    ScriptedInput key;
    std::string page;
    int number;
  };
  for (const Step& s : {Step{PgDn, "Ansi Artist Infoform.", 2}, {PgDn, "VGA Artist Infoform.", 3},
                        {PgDn, "Essay.", 4}, {PgUp, "VGA Artist Infoform.", 3},
                        {PgUp, "Ansi Artist Infoform.", 2}, {PgUp, "General Info", 1}}) {
    r.Press({s.key});
    SCOPED_TRACE(s.page);
    EXPECT_EQ(PageShown(), s.page);
    EXPECT_EQ(Indicator(), "pgup/dn to advance pages - page " + std::to_string(s.number) + " of 4");
    EXPECT_EQ(TextAt(16, 25, 23) == "F10 to save application", s.number == 4);
    const Cursor first = s.number == 1 ? Cursor{18, 16} : s.number == 4 ? Cursor{2, 8} : Cursor{57, 5};
    EXPECT_EQ(CursorNow(), first);
  }
  r.Press({Esc});
  EXPECT_TRUE(r.returned);
  EXPECT_EQ(std::memcmp(VideoPages(), ImageCells(ScreenImages[MenuScreen]), PageBytes), 0);
  EXPECT_EQ(CategorySet[1] + CategorySet[3], 2) << "the ticks stay as they were";
}

TEST(FormPages, MusicianMakesThreePages) {
  PagesRun r({9}, 9, 9);
  EXPECT_EQ(Indicator(), "pgup/dn to advance pages - page 1 of 3");
  r.Press({PgDn});
  EXPECT_EQ(PageShown(), "Musician Artist InfoForm.");
  EXPECT_EQ(Indicator(), "pgup/dn to advance pages - page 2 of 3");
  r.Press({PgDn});
  EXPECT_EQ(PageShown(), "Essay.");
  EXPECT_EQ(Indicator(), "pgup/dn to advance pages - page 3 of 3");
  r.Press({Esc});
  EXPECT_TRUE(r.returned);
}

TEST(FormPages, PgUpOnTheFirstPageAndPgDnOnTheLastRebuildThePageWithoutASlide) {
  PagesRun r({5}, 4, 6);
  r.Press({Tab, Tab});
  r.Type("Al");
  EXPECT_EQ(CursorNow(), (Cursor{20, 18}));
  int slides = SplitLineWrites(r.run.presenter);
  r.Press({PgUp});
  EXPECT_EQ(PageShown(), "General Info");
  EXPECT_EQ(CursorNow(), (Cursor{18, 16})) << "back on the first field";
  EXPECT_EQ(TextAt(18, 18, 4), "Al..") << "the answer is kept";
  EXPECT_EQ(SplitLineWrites(r.run.presenter), slides);

  r.Press({PgDn, PgDn});
  EXPECT_EQ(PageShown(), "Essay.");
  r.Type("Hello");
  EXPECT_EQ(CursorNow(), (Cursor{7, 8}));
  slides = SplitLineWrites(r.run.presenter);
  r.Press({PgDn});
  EXPECT_EQ(CursorNow(), (Cursor{2, 8}));
  EXPECT_EQ(TextAt(2, 8, 7), "Hello..");
  EXPECT_EQ(SplitLineWrites(r.run.presenter), slides);
  r.Press({Esc});
  EXPECT_EQ(std::string(ApplicationAnswers.Essay[0].Text()), "Hello");
}

// Esc does not deselect the current item, so the memo's line under the
// cursor would be lost with it.
TEST(FormPages, EscOnTheEssayKeepsTheLineBeingTyped) {
  PagesRun r({9}, 9, 9);
  r.Press({PgDn, PgDn});
  r.Type("First line.");
  r.Press({Enter});
  r.Type("Being typed");
  r.Press({Esc});
  EXPECT_TRUE(r.returned);
  EXPECT_EQ(std::string(ApplicationAnswers.Essay[0].Text()), "First line.");
  EXPECT_EQ(std::string(ApplicationAnswers.Essay[2].Text()), "Being typed");
}

// Typing nines into every field of a page, Tab after each until the first
// field comes round again, turns exactly the image's dotted boxes into nines.
TEST(FormPages, EveryFieldLiesOverItsDottedBox) {
  struct PageCase {
    std::string name;
    int category;  // 0: General Info
    ScreenImageIndex image;
  };
  testing_support::ForEachCase(
      std::vector<PageCase>{{"General Info", 0, GeneralInfoScreen},
                            {"Ansi", 1, AnsiScreen},
                            {"RIPscrip", 2, RipScreen},
                            {"VGA", 3, VgaScreen},
                            {"Loader", 4, LoaderCoderScreen},
                            {"Utility", 5, UtilityCoderScreen},
                            {"BBS mods", 6, BbsModScreen},
                            {"Courier", 7, CourierScreen},
                            {"Telecom", 8, TelecomScreen},
                            {"Musician", 9, MusicianScreen}},
      [](const PageCase& c) {
        // A SysOp, so that the board fields can be reached.
        PagesRun r({std::max(c.category, 1)}, 1, 9, [] { ApplicationAnswers.IsSysOp = 1; });
        if (c.category) r.Press({PgDn});
        // Each field keeps its cursor where the typing left it.
        r.Type(std::string(80, '9'));
        const Cursor firstFilled = CursorNow();
        for (int fields = 1; r.Press({Tab}), CursorNow() != firstFilled; ++fields) {
          r.Type(std::string(80, '9'));
          ASSERT_LT(fields, 20);
        }
        const uint8_t* image = ImageCells(ScreenImages[c.image]);
        for (int row = 4; row <= 24; ++row)
          for (int column = 1; column <= 80; ++column) {
            const uint8_t was = CharAt(column, row, image), now = CharAt(column, row);
            const bool sysOp = c.category == 0 && column == 64 && row == 18;
            if (sysOp)
              EXPECT_EQ(now, 'Y');
            else if (was == '.' && AttrAt(column, row, image) == 8)
              EXPECT_EQ(now, '9') << "(" << column << ", " << row << ")";
            else
              EXPECT_EQ(now, was) << "(" << column << ", " << row << ")";
          }
        r.Press({Esc});
      });
}

TEST(FormPages, ArrowsCtrlArrowsAndEnterMoveBetweenFieldsAndWrap) {
  PagesRun r({7}, 7, 8);
  r.Press({PgDn});
  EXPECT_EQ(CursorNow(), (Cursor{57, 5}));
  struct Move {
    ScriptedInput key;
    Cursor to;
  };
  for (const Move& m : {Move{Key(PcKey::Down), {57, 6}}, {Enter, {57, 7}},
                        {Key(PcKey::Right, ShiftCtrl), {57, 8}}, {Key(PcKey::Left, ShiftCtrl), {57, 7}},
                        {Key(PcKey::Up), {57, 6}}, {ShiftTab, {57, 5}}, {Key(PcKey::Up), {2, 23}},
                        {Tab, {57, 5}}}) {
    r.Press({m.key});
    EXPECT_EQ(CursorNow(), m.to);
  }
  r.Press({Esc});
}

TEST(FormPages, TheSysOpAnswerSwitchesTheBoardFieldsFromTheNextKeyOn) {
  PagesRun r({1}, 1, 3);
  const Cursor sysOp{64, 18}, afterAnswer{65, 18}, boardName{62, 19}, boardNumber{62, 20}, groups{47, 22};
  EXPECT_EQ(CharAt(64, 18), 'N') << "not a SysOp yet";
  for (int i = 0; i < 10; ++i) r.Press({Tab});
  EXPECT_EQ(CursorNow(), sysOp);
  r.Press({Tab});
  EXPECT_EQ(CursorNow(), groups) << "the board fields are skipped";
  r.Press({ShiftTab});
  EXPECT_EQ(CursorNow(), sysOp);

  r.Type("y");
  EXPECT_EQ(CharAt(64, 18), 'Y');
  r.Press({Tab});
  EXPECT_EQ(CursorNow(), boardName);
  r.Press({Tab});
  EXPECT_EQ(CursorNow(), boardNumber);
  r.Press({ShiftTab, ShiftTab});
  EXPECT_EQ(CursorNow(), afterAnswer) << "the field keeps its cursor";

  r.Press({Key(PcKey::Home)});
  r.Type("n");
  EXPECT_EQ(CharAt(64, 18), 'N');
  r.Press({Tab});
  EXPECT_EQ(CursorNow(), groups);
  r.Press({ShiftTab});
  EXPECT_EQ(CursorNow(), afterAnswer);

  // An empty answer makes the board reachable, but is stored as "not a
  // SysOp": the next build of the page shows "N" and skips the board.
  r.Press({Key(PcKey::Backspace)});
  EXPECT_EQ(CharAt(64, 18), '.');
  r.Press({Tab});
  EXPECT_EQ(CursorNow(), boardName);
  r.Press({PgUp});
  EXPECT_EQ(ApplicationAnswers.IsSysOp, 0);
  EXPECT_EQ(CharAt(64, 18), 'N');
  for (int i = 0; i < 11; ++i) r.Press({Tab});
  EXPECT_EQ(CursorNow(), groups);
  r.Press({Esc});
}

TEST(FormPages, ASavedPhoneNumberComesBackAsTyped) {
  WorkDir dir;
  PagesRun r({1}, 1, 3);
  r.Press({Tab, Tab, Tab});
  r.Type("5551234567");
  r.Press({F10});
  EXPECT_EQ(TextAt(17, 16, 46), "I have created !!-KELP.APP in the current dir.");
  EXPECT_EQ(ApplicationAnswers.VoicePhone, "[555][1234567        ]");
  EXPECT_EQ(ApplicationAnswers.DataPhone, "[   ][               ]");
  EXPECT_EQ(ApplicationAnswers.BoardNumber, "[   ][            ]");
  std::string first = ReadFile("!!-KELP.APP");
  EXPECT_NE(first.find("Voice Phone   : [555][1234567        ]     SysOp?       : No\r\n"),
            std::string::npos);
  r.Press({Key(PcKey::Up)});
  EXPECT_FALSE(r.returned) << "only Enter, Esc or Space end the thank-you screen";
  r.Press({Char(' ')});
  EXPECT_TRUE(r.returned);
  EXPECT_EQ(std::memcmp(VideoPages(), ImageCells(ScreenImages[MenuScreen]), PageBytes), 0);

  // A second run of the pages: the same number, and the same file again.
  PagesRun again({1}, 1, 3, [] {
    ApplicationAnswers.VoicePhone = "[555][1234567        ]";
    ApplicationAnswers.DataPhone = "[   ][               ]";
    ApplicationAnswers.Abbreviation = "!!";
  });
  EXPECT_EQ(TextAt(17, 19, 22), "[555][1234567........]");
  EXPECT_EQ(TextAt(17, 20, 22), "[...][...............]");
  again.Press({F10, Enter});
  EXPECT_EQ(ReadFile("!!-KELP.APP"), first);
}

// A save the directory refuses is reported on the page, in words, and keeps
// every answer; the next key puts the indicator back, and F10 once the
// directory takes the file writes it.
TEST(FormPages, AFailedSaveIsReportedOnThePageAndF10TriesAgain) {
  WorkDir dir;
  std::filesystem::permissions(".", std::filesystem::perms(0555));
  PagesRun r({1}, 1, 3);
  r.Type("Tin Soldier");
  r.Press({Tab});
  r.Type("ts");
  const int bells = r.run.presenter.bells;
  {
    enlist_test::AsNobody nobody;
    r.Press({F10});
  }
  std::string report = " Cannot write TS-KELP.APP: Permission denied";
  report.resize(80, ' ');
  EXPECT_EQ(RowText(25), report);
  EXPECT_EQ(AttrAt(1, 25), 0x4F);
  EXPECT_EQ(AttrAt(80, 25), 0x4F);
  EXPECT_GT(r.run.presenter.bells, bells);
  EXPECT_FALSE(r.returned);
  EXPECT_EQ(PageShown(), "General Info");
  EXPECT_EQ(TextAt(18, 16, 12), "Tin Soldier.");
  EXPECT_EQ(CursorNow().row, 17) << "the cursor stays in the field F10 was pressed in";
  EXPECT_TRUE(std::filesystem::is_empty("."));

  r.Type("x");  // refused: the field holds two characters
  EXPECT_EQ(Indicator(), "pgup/dn to advance pages - page 1 of 3");
  EXPECT_EQ(AttrAt(1, 25), AttrAt(1, 25, ImageCells(ScreenImages[GeneralInfoScreen])));

  std::filesystem::permissions(".", std::filesystem::perms(0777));
  r.Press({F10});
  EXPECT_EQ(TextAt(17, 16, 46), "I have created TS-KELP.APP in the current dir.");
  EXPECT_EQ(ReadFile("TS-KELP.APP"), ApplicationText());
  EXPECT_NE(ReadFile("TS-KELP.APP").find("Handle        : Tin Soldier "), std::string::npos);
  r.Press({Enter});
  EXPECT_TRUE(r.returned);
}

// A 24-row terminal shows rows 2-25 while the pages run: the indicator and
// the F10 hint on row 25 are what it must not leave out.
TEST(FormPages, ATwentyFourRowTerminalShowsTheIndicatorAndTheSaveHint) {
  PagesRun r({9}, 9, 9);
  auto shownRows = [&] {
    TerminalWriter writer(ColorMode::TrueColor);
    writer.Resize(80, 24);
    writer.lowerRowsWhenShort = LowerRowsWhenShort();
    testing_support::VtermOracle term(80, 24);
    term.Feed(writer.Update(r.run.Shown(), TheMachine.font));
    std::vector<std::string> rows;
    for (int row = 0; row < 24; ++row) rows.push_back(term.RowText(row));
    return rows;
  };
  std::vector<std::string> rows = shownRows();
  EXPECT_NE(rows[22].find("Additional Comments :"), std::string::npos) << "General Info's row 24";
  EXPECT_NE(rows[23].find("pgup/dn to advance pages - page 1 of 3"), std::string::npos);
  r.Press({PgDn, PgDn});
  rows = shownRows();
  EXPECT_NE(rows[0].find("Essay."), std::string::npos) << "the title on row 2";
  EXPECT_NE(rows[23].find("[F10 to save application]"), std::string::npos);
  EXPECT_NE(rows[23].find("page 3 of 3"), std::string::npos);
  r.Press({Esc});
  EXPECT_TRUE(r.returned);
  EXPECT_FALSE(LowerRowsWhenShort()) << "the menu is shown from row 1 again";
}

// The whole program: answers outlast Esc and a run through another entry,
// and the musician page shows the Ansi answers.
TEST(FormPages, AnswersOutlastThePagesAndTheMusicianSeesTheAnsiAnswers) {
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
  press({Enter, Char(' '), Enter});  // Artist, Ansi ticked
  EXPECT_EQ(PageShown(), "General Info");
  type("Tin Soldier");
  press({PgDn});
  type("12");
  press({Tab, Tab, Tab});
  type("two days");
  press({Esc});
  EXPECT_EQ(ApplicationAnswers.Handle, "Tin Soldier");

  press({Key(PcKey::End), Enter});  // Musician
  EXPECT_EQ(TextAt(18, 16, 12), "Tin Soldier.");
  press({PgDn});
  EXPECT_EQ(PageShown(), "Musician Artist InfoForm.");
  EXPECT_EQ(TextAt(57, 5, 4), "12..");
  EXPECT_EQ(TextAt(57, 8, 9), "two days.");
  press({Esc, Esc, Enter});
  EXPECT_EQ(run.Finish(), 0);
}

}  // namespace

namespace {

// After a save the current directory refuses, the report offers another
// directory (F9): it is asked on row 25, the file goes there, and every
// answer is kept; Esc on the question goes back to the page.
TEST(FormPages, AfterAFailedSaveF9SavesIntoAnotherDirectory) {
  WorkDir dir;
  testing_support::TempDir elsewhere;
  std::filesystem::permissions(".", std::filesystem::perms(0555));
  std::filesystem::permissions(elsewhere.path, std::filesystem::perms(0777));
  PagesRun r({9}, 9, 9);
  r.Type("Tin Soldier");
  r.Press({Tab});
  r.Type("ts");
  enlist_test::AsNobody nobody;
  r.Press({F10});
  EXPECT_NE(RowText(24).find("F10 tries again, F9 saves it in another directory."), std::string::npos)
      << RowText(24);
  EXPECT_EQ(AttrAt(1, 24), 0x4F);
  r.Press({Key(PcKey::F9)});
  EXPECT_EQ(TextAt(2, 25, 18), "Save in directory:");
  EXPECT_EQ(TextAt(1, 24, 21), "Additional Comments :") << "row 24 is the page's again";
  r.Press({Esc});
  EXPECT_EQ(Indicator(), "pgup/dn to advance pages - page 1 of 3") << "taken back";
  EXPECT_EQ(CursorNow().row, 17);

  r.Press({Key(PcKey::F9), Char('d', ShiftAlt)});
  r.Type(elsewhere.path);
  r.Press({Enter});
  const std::string confirmation = ConfirmationText(elsewhere.path);
  EXPECT_EQ(confirmation, "I have created TS-KELP.APP in " + elsewhere.path + ".");
  EXPECT_EQ(TextAt(17, 16, int(confirmation.size())), confirmation);
  EXPECT_NE(ReadFile(elsewhere.path + "/TS-KELP.APP").find("Handle        : Tin Soldier "),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(".")) << "nothing left in the refused directory";
  r.Press({Enter});
  EXPECT_TRUE(r.returned);
  EXPECT_EQ(ApplicationAnswers.Handle, "Tin Soldier");
}

}  // namespace
