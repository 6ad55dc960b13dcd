// What a user of a terminal file browser expects of the list: file names in
// messages as the list shows them, the directory and the real name of a
// shortened entry on row 23, a removed directory left for its parent.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "prism/screen/file_list.h"
#include "tests/prism/prism_run.h"
#include "tests/support/cases.h"
#include "tests/support/screen.h"

using namespace console;
using namespace prism_testing;
using testing_support::ForEachCase;
using testing_support::RowText;
using testing_support::TextAt;
using testing_support::WriteFile;

namespace {

// Row 23: the frame line with `text` centred in it.
std::string FrameRow(const std::string& text) {
  // An 80-byte row of byte 0x05, the frame filler that row 23 is compared against.
  std::string row(80, '\x05');
  // The text starts at (80 - length) / 2, so a 10-character text covers offsets 35 to 44 and an
  // 11-character one covers 34 to 44.
  row.replace(size_t((80 - int(text.size())) / 2), text.size(), text);
  return row;
}

// Each case is one way the list can convert or shorten a name. The read-only file makes Del fail,
// so its error message must carry the same shown form that ShownName gives.
TEST(Browsing, MessagesNameAFileAsTheListShowsIt) {
  struct Case {
    std::string name, real, shown;
  };
  ForEachCase(
      std::vector<Case>{
          {"8.3", "CITY.ANS", "CITY.ANS"},
          {"UTF-8", "caf\xC3\xA9.ans", "caf\x82.ans"},
          {"long", "Sunset over the harbour, the long version.ans", "Sunset~1.ans"},
          {"escape", "evil\x1B[2J.ans", "evil_[~1.ans"},
      },
      [](const Case& c) {
        WorkDirectory dir;
        WriteFile(c.real, WithSauce("art", {}));
        chmod(c.real.c_str(), 0444);  // Del cannot cut it
        PrismRun run;
        // Two Down presses pass the two entries listed before the single file in the work
        // directory.
        run.Press(PcKey::Down, 2);
        run.Press(PcKey::Del);
        EXPECT_EQ(run.Status(), MessageRow("Error opening " + c.shown + ": read-only"));
        run.Press(PcKey::Enter);
        // ShownName called directly must agree with the message, so the list and the message share
        // one form of the name.
        EXPECT_EQ(ShownName(c.real), c.shown);
        EXPECT_EQ(run.Quit(), 0);
      });
}

// Row 23 holds the directory alone while the highlighted name is shown as it is. It appends the
// real name only when the list shows a shortened form.
TEST(Browsing, Row23NamesTheDirectoryAndTheHighlightedRealName) {
  WorkDirectory dir;
  WriteFile("sunset over the harbour.ans", "a");
  WriteFile("sunset over the sea.ans", "b");
  WriteFile("CITY.ANS", "c");
  PrismRun run;
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(RowText(23), FrameRow(" " + cwd + " "));
  run.Press(PcKey::Down, 2);  // CITY.ANS: shown as it is
  EXPECT_EQ(RowText(23), FrameRow(" " + cwd + " "));
  run.Press(PcKey::Down);
  // The harbour file takes the twelve cells from column 1 of row 8 in its shortened form, yet row
  // 23 gives its full real name.
  EXPECT_EQ(TextAt(1, 8, 12), "sunset~1.ans");
  EXPECT_EQ(RowText(23), FrameRow(" " + cwd + "/sunset over the harbour.ans "));
  run.Press(PcKey::Down);
  EXPECT_EQ(RowText(23), FrameRow(" " + cwd + "/sunset over the sea.ans "));
  EXPECT_EQ(run.Quit(), 0);
}

TEST(Browsing, LocationText) {
  struct Case {
    std::string name, directory, fullName, text;
  };
  // The path is 71 characters, and with the name the text would be 87 long. So the front is cut: "
  // ..." (4) plus 59 d's plus "/long name.ans " (15) makes exactly 78.
  const std::string deep = "/" + std::string(70, 'd');
  ForEachCase(std::vector<Case>{
                  {"directory", "/art", "", " /art "},
                  {"root", "/", "x y.ans", " /x y.ans "},
                  {"code page 437", "/caf\xC3\xA9", "\xE6\x97\xA5.txt", " /caf\x82/_.txt "},
                  {"control characters", "/a\x1B", "b\x07", " /a_/b_ "},
                  {"cut at the front", deep, "long name.ans",
                   " ..." + std::string(59, 'd') + "/long name.ans "},
              },
              [](const Case& c) {
                const std::string text = LocationText(c.directory, c.fullName, 78);
                EXPECT_EQ(text, c.text);
                EXPECT_LE(text.size(), 78u);
              });
}

// With SUB and DEEP both deleted, rereading falls back two levels to the work directory, the
// nearest one that still exists.
TEST(Browsing, ARemovedDirectoryGivesWayToItsNearestParent) {
  WorkDirectory dir;
  std::filesystem::create_directories("SUB/DEEP");
  WriteFile("SUB/DEEP/IN.ANS", "x");
  WriteFile("TOP.ANS", "t");
  PrismRun run;
  run.Press(PcKey::Down, 2);  // SUB
  run.Press(PcKey::Enter);
  run.Press(PcKey::Down, 2);  // DEEP
  run.Press(PcKey::Enter);
  EXPECT_EQ(TextAt(1, 7, 12), "IN      .ANS");
  std::filesystem::remove_all(dir.path + "/SUB");
  run.Press(PcKey::Home);
  run.Press(PcKey::Enter);  // "." reads the directory again
  EXPECT_EQ(TextAt(1, 7, 12), "TOP     .ANS");
  EXPECT_EQ(run.Status(), " Directory gone, showing nearest parent.");
  EXPECT_EQ(RowText(23), FrameRow(" " + dir.path + " "));
  run.Press(PcKey::Down);  // the note goes with the next key
  // The parent notice lasts one key; after it, the status row goes back to a text starting with "
  // Use ".
  EXPECT_EQ(run.Status().substr(0, 5), " Use ");
  EXPECT_EQ(run.Quit(), 0);
}

}  // namespace
