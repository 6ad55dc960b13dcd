// prism from start to end: the start-up checks and their reports, the
// editor screen it opens on, and the end after Esc.
#include "prism/screen/prism_main.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/headless_presenter.h"
#include "prism/screen/editor_glyphs.h"
#include "prism/screen/file_list.h"
#include "prism/core/ini_config.h"
#include "prism/screen/messages.h"
#include "prism/screen/sauce_record.h"
#include "tests/support/screen.h"
#include "tests/support/temp_dir.h"

using namespace console;
using testing_support::AttrAt;
using testing_support::RowText;
using testing_support::TextAt;

namespace {

// TEST_SOURCE_DIR comes from the build. These default settings are the ones the other prism tests
// use.
const std::string DefaultIni = TEST_SOURCE_DIR "/prism/prism.INI";
const std::string Banner(BannerLine);

// A fresh directory with one file in it; the test's own directory comes
// back after.
struct WorkDirectory : testing_support::WorkDir {
  // CITY.ANS is the one file the list should show.
  WorkDirectory() : WorkDir("prism_main_test") { testing_support::WriteFile("CITY.ANS", "art"); }
};

// Capacity 0 shows each table's storage was released, not just emptied, since clear() alone keeps
// capacity.
void ExpectTablesReleased() {
  EXPECT_EQ(DataTypeTable.capacity(), 0u);
  EXPECT_EQ(FileTypeTable.capacity(), 0u);
  EXPECT_EQ(AuthorPrefixTable.capacity(), 0u);
  EXPECT_EQ(FlagNamesTable.capacity(), 0u);
  EXPECT_EQ(InfoNamesTable.capacity(), 0u);
  EXPECT_EQ(FileListTable.capacity(), 0u);
}

TEST(PrismMain, OpensTheEditorScreenAndEndsWithDoneOnEsc) {
  WorkDirectory dir;
  HeadlessRun run([] { PrismMain(DefaultIni); });
  ASSERT_TRUE(run.RunUntilWaiting());
  EXPECT_TRUE(run.presenter.fullScreen);
  EXPECT_EQ(TextAt(34, 2, 13), "PRISM \x0B V1.10");
  EXPECT_EQ(TextAt(40, 13, 17), "FILE HAS NO SAUCE");
  // The list shows the name padded to 8 characters, then the extension.
  EXPECT_EQ(TextAt(1, 7, 12), "CITY    .ANS");
  EXPECT_TRUE(TheMachine.cursor.Hidden());
  // Bit 0 of sequencer register 1 selects 8-pixel cells. It is cleared again once prism ends.
  EXPECT_EQ(TheMachine.seq.regs[1] & 1, 1);  // 8-pixel cells
  for (int code = 0; code < EditorGlyphCount; ++code)
    EXPECT_EQ(std::memcmp(TheMachine.font.glyphs[size_t(code)].data(), EditorGlyphs[code], 16), 0);
  EXPECT_EQ(DataTypeTable.capacity(), DataTypeCapacity);
  EXPECT_EQ(FileListTable.capacity(), size_t(FileListCapacity));

  run.Type(Key(PcKey::Esc));
  EXPECT_EQ(run.Finish(), 0);
  // The normal screen keeps what was printed before full-screen mode and after it: banner,
  // "Reading", then banner again and "Done.".
  EXPECT_EQ(run.presenter.normalScreen, "\r\n" + Banner + "\r\n\r\nReading " + DefaultIni +
                                            "...\r\n" + Banner + "\r\nDone.\r\n");
  // The standard text mode is back.
  EXPECT_EQ(TheMachine.seq.regs[1] & 1, 0);
  EXPECT_EQ(TextAt(1, 1, 51), Banner + " ");
  EXPECT_EQ(TextAt(1, 2, 6), "Done. ");
  EXPECT_EQ(RowText(3), std::string(80, ' '));
  ExpectTablesReleased();
}

TEST(PrismMain, WithoutItsIniFileItReportsAndNeverDraws) {
  WorkDirectory dir;
  const std::string missing = dir.path + "/nowhere/prism.INI";
  HeadlessRun run([&] { PrismMain(missing); });
  EXPECT_EQ(run.Finish(), 1);
  EXPECT_EQ(run.presenter.normalScreen, "\r\n" + Banner + "\r\n\r\nReading " + missing +
                                            "...\r\n  Error in INI File on line 0\r\n"
                                            "  Can't open INI File\r\n->\r\n  " + missing +
                                            ": No such file or directory\r\n\r\n");
  EXPECT_FALSE(run.presenter.fullScreen);
  ExpectTablesReleased();
}

TEST(PrismMain, WithoutAVgaItEndsWithTheFatalReportAfterReadingTheIniFile) {
  WorkDirectory dir;
  // The second lambda changes the machine before the run. The "Reading" line shows the INI file is
  // read before the VGA check.
  HeadlessRun run([] { PrismMain(DefaultIni); }, [](Machine& m) { m.hasVga = false; });
  EXPECT_EQ(run.Finish(), 1);
  EXPECT_EQ(run.presenter.normalScreen, "\r\n" + Banner + "\r\n\r\nReading " + DefaultIni +
                                            "...\r\n\r\n" + Banner +
                                            "\r\n\r\nFATAL ERROR :\a\r\n"
                                            "PRISM ][ Requires a VGA Card\r\n");
  EXPECT_FALSE(run.presenter.fullScreen);
  ExpectTablesReleased();
}

TEST(PrismMain, TooLittleMemoryForTheTables) {
  WorkDirectory dir;
  // Too little for any table; enough for the INI tables but not the list.
  for (uint32_t memory : {1000u, 20000u}) {
    HeadlessRun run([] { PrismMain(DefaultIni); },
                    [memory](Machine& m) { m.largestFreeBlock = memory; });
    EXPECT_EQ(run.Finish(), 1) << memory;
    EXPECT_EQ(run.presenter.normalScreen,
              "\r\n" + Banner + "\r\n\r\nInsufficient memory available\r\n")
        << memory;
    EXPECT_FALSE(run.presenter.fullScreen);
    ExpectTablesReleased();
  }
}

TEST(PrismMain, EachRunStartsAfresh) {
  WorkDirectory dir;
  // A second file lets End move the highlight away from the first entry.
  std::ofstream("ZZZ.ANS") << "art";
  {
    HeadlessRun first([] { PrismMain(DefaultIni); });
    first.Type({Key(PcKey::End), Break()});
    // Break ends the first run with code 255.
    EXPECT_EQ(first.Finish(), 255);
    ExpectTablesReleased();
  }
  HeadlessRun second([] { PrismMain(DefaultIni); });
  ASSERT_TRUE(second.RunUntilWaiting());
  EXPECT_EQ(AttrAt(1, 5), 0x5F);
  // Row 8, the second entry, is not highlighted, so End from the first run did not carry over.
  EXPECT_EQ(AttrAt(1, 8), 0x1F);
  EXPECT_EQ(TextAt(40, 13, 17), "FILE HAS NO SAUCE");
  second.Type(Key(PcKey::Esc));
  EXPECT_EQ(second.Finish(), 0);
}

}  // namespace
