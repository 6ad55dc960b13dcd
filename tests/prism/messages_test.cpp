// Status-line messages and the fatal error report.
#include "prism/screen/messages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "console/headless_presenter.h"
#include "prism/screen/editor_glyphs.h"
#include "prism/screen/editor_screen.h"
#include "tests/support/headless.h"
#include "tests/support/screen.h"

using namespace console;
using testing_support::AttrAt;
using testing_support::RowText;
using testing_support::TextAt;

namespace {

using Screen = testing_support::PageCopy;
using testing_support::PageNow;

// The editor's status band: rows 23-25 white on green.
void DrawStatusBand() {
  // Rows 23 and 25 are filled with codes 5 and 6, and row 13 carries text, so tests can see that
  // ShowMessage touches only row 24.
  PutString(std::string(80, '\x05'), 23, 1, 0x2F);
  PutString(std::string(80, ' '), 24, 1, 0x2F);
  PutString(" F2 for selecting DataType/FileType, F10 to save", 24, 1, 0x2F);
  PutString(std::string(80, '\x06'), 25, 1, 0x2F);
  PutString("record panel", 13, 40, 0x1F);
}

TEST(ShowMessage, ShowsTheTextAndWaitsForEnterOnly) {
  Screen before{}, after{};
  HeadlessRun run([&] {
    SetUpScreenWriter();
    DrawStatusBand();
    MoveCursor(26, 5);
    before = PageNow();
    ShowMessage("Error adding SAUCE", 0x4F);
    after = PageNow();
  });
  ASSERT_TRUE(run.RunUntilWaiting());
  // Row 24 is one blank, the text padded to column 66 (1 + 18 + 47), "Press [Enter]" in columns
  // 67-79, then one blank, 80 in all.
  EXPECT_EQ(RowText(24), " Error adding SAUCE" + std::string(47, ' ') + "Press [Enter]" + " ");
  for (int c = 1; c <= 80; ++c) ASSERT_EQ(AttrAt(c, 24), 0x4F);
  EXPECT_EQ(TextAt(1, 23, 1), "\x05");
  EXPECT_EQ(AttrAt(1, 25), 0x2F);
  // Other keys are thrown away.
  run.Type({Key(PcKey::Esc), Char('y'), Char(' '), Key(PcKey::F10), Key(PcKey::Down)});
  ASSERT_TRUE(run.RunUntilWaiting());
  EXPECT_EQ(TextAt(67, 24, 13), "Press [Enter]");
  run.Type(Key(PcKey::Enter));
  EXPECT_FALSE(run.RunUntilWaiting());
  EXPECT_EQ(run.Finish(), 0);
  // The page saved before the message comes back after Enter.
  EXPECT_TRUE(after == before);  // all 4000 bytes
  // Enter is consumed and nothing else is left queued.
  EXPECT_TRUE(TheMachine.keyboard.Empty());
}

TEST(ShowMessage, ShowErrorIsWhiteOnRed) {
  HeadlessRun run([&] {
    SetUpScreenWriter();
    DrawStatusBand();
    ShowError("File does not contain SAUCE");
  });
  ASSERT_TRUE(run.RunUntilWaiting());
  EXPECT_EQ(RowText(24), " File does not contain SAUCE" + std::string(38, ' ') + "Press [Enter] ");
  for (int c = 1; c <= 80; ++c) ASSERT_EQ(AttrAt(c, 24), 0x4F) << c;
  run.Type(Key(PcKey::Enter));
  EXPECT_EQ(run.Finish(), 0);
  // After Enter, row 24 has the status band's attribute again.
  EXPECT_EQ(AttrAt(2, 24), 0x2F);
}

TEST(ShowMessage, ALongTextIsCutShortOfThePrompt) {
  std::string text(90, 'x');
  Screen before{}, after{};
  HeadlessRun run([&] {
    SetUpScreenWriter();
    DrawStatusBand();
    before = PageNow();
    ShowMessage(text, 0x4F);
    after = PageNow();
  });
  ASSERT_TRUE(run.RunUntilWaiting());
  // 90 characters are cut to 64, so a blank always precedes the prompt: 1 + 64 + 1 + 13 + 1 = 80.
  EXPECT_EQ(RowText(24), " " + std::string(64, 'x') + " Press [Enter] ");
  EXPECT_EQ(TextAt(1, 25, 1), "\x06");
  run.Type(Key(PcKey::Enter));
  run.Finish();
  EXPECT_TRUE(after == before);
}

// The reason follows the words where the whole fits the 64 characters;
// otherwise the words stand alone rather than a reason cut in half.
TEST(WithReason, AddsTheReasonWhereItFits) {
  EXPECT_EQ(WithReason("Error adding SAUCE", "No space left on device"),
            "Error adding SAUCE: No space left on device");
  EXPECT_EQ(WithReason("Error opening A", ""), "Error opening A");
  const std::string words = "Error removing SAUCE from " + std::string(20, 'N');
  // The words are 46 characters. With ": " that makes 48, and a 16-character reason reaches
  // exactly 64. A 17-character reason would make 65, so it is dropped.
  EXPECT_EQ(WithReason(words, std::string(64 - 48, 'r')), words + ": " + std::string(16, 'r'));
  EXPECT_EQ(WithReason(words, std::string(64 - 47, 'r')), words);
}

TEST(FatalError, ResetsTheModePrintsTheReportAndEndsWithCode1) {
  bool returned = false;
  HeadlessRun run([&] {
    SetUpScreenWriter();
    SetUpEditorGlyphs();
    PutString("editor screen", 1, 1, 0x3F);
    // FatalError does not return. The flag stays false and the run ends with code 1.
    FatalError("PRISM ][ Requires a VGA Card");
    returned = true;
  });
  EXPECT_EQ(run.Finish(), 1);
  EXPECT_FALSE(returned);
  // The report is printed on the normal screen after the mode is reset.
  EXPECT_EQ(run.presenter.normalScreen,
            "\r\n"
            "PRISM ][ V1.1  (C) 1996 Wanderlee/Kelp Productions\r\n"
            "\r\n"
            "FATAL ERROR :\a\r\n"
            "PRISM ][ Requires a VGA Card\r\n");
  EXPECT_EQ(run.presenter.bells, 1);  // the bell character after "FATAL ERROR :"
  // The standard glyphs and 9-dot cells are back.
  EXPECT_EQ(TheMachine.seq.regs[1] & 1, 0);
  // Glyph 5 no longer matches the editor's glyph.
  EXPECT_NE(std::memcmp(TheMachine.font.glyphs[5].data(), EditorGlyphs[5], 16), 0);
  EXPECT_EQ(TextAt(1, 2, 13), "PRISM ][ V1.1");
}

TEST(FatalError, RunsTheExitHandlers) {
  static int handled = 0;
  handled = 0;
  HeadlessRun run([] {
    // A handler added with AddExitHandler runs exactly once on the fatal path.
    AddExitHandler([] { ++handled; });
    FatalError("Autodetection failed");
  });
  EXPECT_EQ(run.Finish(), 1);
  EXPECT_EQ(handled, 1);
}

TEST(BannerLine, NamesTheProgramVersionYearAuthorAndGroup) {
  EXPECT_EQ(BannerLine, "PRISM ][ V1.1  (C) 1996 Wanderlee/Kelp Productions");
}

}  // namespace
