// The file list: what it lists and shows, the sort orders, the keys, the
// scroll bar, Del, directory changes. Whole runs of prism on the headless
// console in a directory of files the test makes.
#include "prism/core/short_names.h"
#include "prism/screen/file_list.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/terminal/glyph_standins.h"
#include "console/headless_presenter.h"
#include "prism/core/ini_config.h"
#include "prism/screen/prism_main.h"
#include "prism/screen/sauce_record.h"
#include "tests/support/screen.h"
#include "tests/support/temp_dir.h"

using namespace console;
using testing_support::AttrAt;
using testing_support::RowText;
using testing_support::TextAt;

namespace {

const std::string DefaultIni = TEST_SOURCE_DIR "/prism/prism.INI";  // FILESORT = DNE

// A fresh directory to run in; the test's own directory comes back after.
struct WorkDirectory : testing_support::WorkDir {
  WorkDirectory() : WorkDir("file_list_test") {}
};

using testing_support::ReadFile;
using testing_support::WriteFile;

// `data`, the end-of-file byte and a Character/ANSi record titled `title`.
std::string WithRecord(const std::string& data, const std::string& title) {
  sauce::Record r;
  std::memset(&r, 0, sizeof r);
  std::memcpy(r.ID, "SAUCE00", 7);
  std::memset(r.Title, ' ', sizeof r.Title + sizeof r.Author + sizeof r.Group);
  std::memcpy(r.Title, title.data(), title.size());
  std::memcpy(r.Date, "19960704", 8);
  r.FileSize = uint32_t(data.size());
  r.DataType = 1;
  r.FileType = 1;
  r.TInfo1 = 80;
  return data + "\x1A" + std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// prism started in the current directory with the default settings.
struct Prism : HeadlessRun {
  explicit Prism(std::function<void(Machine&)> setup = {})
      : HeadlessRun([] { PrismMain(DefaultIni); }, std::move(setup)) {}

  // The names on the list rows, without the trailing blanks of the rows
  // after the last entry.
  std::vector<std::string> ListRows() const {
    std::vector<std::string> rows;
    for (int row = 5; row <= 22; ++row)
      if (std::string name = TextAt(1, row, 12); name != std::string(12, ' ')) rows.push_back(name);
    return rows;
  }
  int HighlightedRow() const {
    int found = 0;
    for (int row = 5; row <= 22; ++row)
      if (AttrAt(1, row) == 0x5F) {
        EXPECT_EQ(found, 0) << "two highlighted rows";
        EXPECT_EQ(AttrAt(12, row), 0x5F);
        EXPECT_EQ(AttrAt(13, row), 0x5F);
        found = row;
      }
    return found;
  }
  void Press(PcKey key, int times = 1) {
    for (int i = 0; i < times; ++i) Type(Key(key));
    ASSERT_TRUE(RunUntilWaiting());
  }
};

// The 256 pixel lines of the scroll bar, glyphs 16-31.
std::vector<uint8_t> BarLines() {
  std::vector<uint8_t> lines;
  for (int g = 16; g < 32; ++g)
    for (uint8_t b : TheMachine.font.glyphs[size_t(g)]) lines.push_back(b);
  return lines;
}

// The pixel lines of the thumb, as "first-last".
std::string Thumb() {
  std::vector<uint8_t> lines = BarLines();
  int first = -1, last = -1;
  for (int k = 0; k < 256; ++k) {
    if (lines[size_t(k)] == 0xFF) {
      if (first < 0) first = k;
      last = k;
    } else {
      EXPECT_EQ(lines[size_t(k)], k % 2 == 0 ? 0x44 : 0x11) << "line " << k;
    }
  }
  return std::to_string(first) + "-" + std::to_string(last);
}

std::string Padded(const std::string& name) { return name + std::string(12 - name.size(), ' '); }

TEST(FileList, ListsTheDirectoryInItsColoursWithDirectoriesFirst) {
  WorkDirectory dir;
  for (const char* d : {"ZDIR", "adir", "locked"}) mkdir(d, 0755);
  chmod("locked", 0);  // still a directory
  WriteFile("b.txt", "b");
  WriteFile("A.ANS", "a");
  WriteFile("NOEXT", "n");
  WriteFile(".hidden", "h");
  mkdir(".git", 0755);
  symlink("ZDIR", "ZLINK");    // a link to a directory is one
  symlink("missing", "GONE");  // a link to nothing is a file
  mkfifo("PIPE", 0644);        // neither: not listed
  Prism run;
  ASSERT_TRUE(run.RunUntilWaiting());
  EXPECT_EQ(run.ListRows(),
            (std::vector<std::string>{
                ".           ", "..          ", "ZDIR        ", "ZLINK       ", "adir        ",
                "locked      ", "A       .ANS", "GONE        ", "NOEXT       ", "b       .txt"}));
  for (int row = 6; row <= 10; ++row) EXPECT_EQ(AttrAt(12, row), 0x1E) << row;
  for (int row = 11; row <= 14; ++row) EXPECT_EQ(AttrAt(1, row), 0x1F) << row;
  EXPECT_EQ(run.HighlightedRow(), 5);
  EXPECT_EQ(RowText(24),
            " Use [\x07][\x08] to select file, [Enter] to edit SAUCE, [Del] to remove SAUCE" +
                std::string(8, ' '));
  EXPECT_EQ(AttrAt(1, 24), 0x2F);
  run.Type(Key(PcKey::Esc));
  EXPECT_EQ(run.Finish(), 0);
  chmod((dir.path + "/locked").c_str(), 0755);
}

// Names are shown as they are when they fit 8.3 and code page 437 has
// their characters, and in a unique shortened form otherwise.
TEST(FileList, DisplayNames) {
  struct Case {
    std::string name, shown;
  } cases[] = {
      {".", ".           "},
      {"..", "..          "},
      {"CITY.ANS", "CITY    .ANS"},
      {"a.tx", "a       .tx "},
      {"README", "README      "},
      {"longname.c", "longname.c  "},
      {"caf\xC3\xA9.ans", "caf\x82    .ans"},  // é in code page 437
      {"Sunset over the bay.ans", "Sunset~1.ans"},
      {"Sunset over the sea.ans", "Sunset~2.ans"},
      {"ninechars.txt", "ninech~1.txt"},
      {"ABC.DEFG", "ABC~1   .DEF"},
      {"two.dots.txt", "twodot~1.txt"},
      {"trailing.", "traili~1    "},  // as it is, it would read "trailing"
      {"a b.txt", "ab~1    .txt"},
      {"evil\x1B[2J.ans", "evil_[~1.ans"},   // control characters never reach the screen
      {"\xE2\x98\xBA.txt", "_~1     .txt"},  // in code page 437, at a code prism redefines
      {"\xE6\x97\xA5.txt", "_~2     .txt"},  // not in code page 437
      {"bad\xFF.txt", "bad_~1  .txt"},       // not UTF-8
      {"CITY~1.ANS", "CITY~1  .ANS"},
      // A real 8.3 name further down the list keeps its name.
      {"CITY and sea.ANS", "CITYan~2.ANS"},
      {"CITYan~1.ANS", "CITYan~1.ANS"},
  };
  std::vector<std::string> names;
  for (const Case& c : cases) names.push_back(c.name);
  const std::vector<std::string> shown = DisplayNames(names);
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], cases[i].shown) << cases[i].name;
}

// Names sharing a shortened base take "~n" in turn, on past 9 where the
// base gives up a character, skipping the forms that real names show.
TEST(FileList, ShortenedNumbersRunOnPastNine) {
  std::vector<std::pair<std::string, std::string>> cases = {
      {"Sunse~10.ans", "Sunse~10.ans"},
      {"Sunset~3.ans", "Sunset~3.ans"},
  };
  const char* const views[] = {"Sunset~1", "Sunset~2", "Sunset~4", "Sunset~5", "Sunset~6",
                               "Sunset~7", "Sunset~8", "Sunset~9", "Sunse~11", "Sunse~12"};
  for (int i = 0; i < 10; ++i)
    cases.push_back({"Sunset view " + std::to_string(i) + ".ans", std::string(views[i]) + ".ans"});
  cases.push_back({"Sunset glow.ans", "Sunse~13.ans"});  // the same family from the 6th letter
  cases.push_back({"Sunset view.txt", "Sunset~1.txt"});  // another extension counts apart
  std::vector<std::string> names;
  for (const auto& c : cases) names.push_back(c.first);
  const std::vector<std::string> shown = DisplayNames(names);
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], cases[i].second) << cases[i].first;
}

TEST(FileList, SortOrders) {
  // Each row's name and whether it is a directory, in directory order.
  const std::vector<std::pair<std::string, bool>> rows = {
      {"b.ans", false}, {"DIR", true}, {".", true},      {"a.txt", false},
      {"..", true},     {"z", false},  {"b.txt", false}, {"ADIR.X", true}};
  struct Case {
    uint8_t order;
    std::vector<std::string> expected;
  } cases[] = {
      {0, {"b.ans", "DIR", ".", "a.txt", "..", "z", "b.txt", "ADIR.X"}},
      {1, {".", "..", "ADIR.X", "DIR", "a.txt", "b.ans", "b.txt", "z"}},  // NE
      {2, {".", "..", "DIR", "z", "ADIR.X", "b.ans", "a.txt", "b.txt"}},  // EN
      {3, {".", "..", "ADIR.X", "DIR", "a.txt", "b.ans", "b.txt", "z"}},  // DNE
      {4, {".", "..", "DIR", "ADIR.X", "z", "b.ans", "a.txt", "b.txt"}},  // DEN
      {5, {"a.txt", "b.ans", "b.txt", "z", ".", "..", "ADIR.X", "DIR"}},  // NED
      {6, {"z", "b.ans", "a.txt", "b.txt", ".", "..", "DIR", "ADIR.X"}},  // END
  };
  std::vector<std::string> names;
  for (const auto& r : rows) names.push_back(r.first);
  const std::vector<std::string> shown = DisplayNames(names);
  for (const Case& c : cases) {
    FileListTable.clear();
    for (size_t i = 0; i < rows.size(); ++i)
      FileListTable.push_back({shown[i], rows[i].second, rows[i].first});
    EntryCount = int16_t(rows.size());
    FileSortOrder = c.order;
    SortFileList();
    std::vector<std::string> sorted;
    for (const FileListEntry& e : FileListTable) sorted.push_back(e.RealName);
    EXPECT_EQ(sorted, c.expected) << "order " << int(c.order);
  }
  FileListTable.clear();
  EntryCount = 0;
  FileSortOrder = 0;
}

// 30 files and "." and "..": 32 entries.
TEST(FileList, MovingThroughALongList) {
  WorkDirectory dir;
  for (int i = 0; i < 30; ++i) WriteFile("F" + std::to_string(100 + i), "x");
  Prism run;
  ASSERT_TRUE(run.RunUntilWaiting());
  struct Step {
    PcKey key;
    int times, selected, top;
  } steps[] = {
      {PcKey::Down, 1, 1, 0},   {PcKey::Up, 2, 0, 0},      // stops at the first entry
      {PcKey::PgDn, 1, 12, 0},  {PcKey::PgDn, 1, 24, 7},   // 12 entries, not 18 rows
      {PcKey::PgDn, 1, 31, 14}, {PcKey::Down, 1, 31, 14},  // stops at the last entry
      {PcKey::PgUp, 1, 19, 14}, {PcKey::PgUp, 1, 7, 7},
      {PcKey::End, 1, 31, 14},  {PcKey::Home, 1, 0, 0},
  };
  for (const Step& s : steps) {
    run.Press(s.key, s.times);
    EXPECT_EQ(SelectedIndex, s.selected);
    EXPECT_EQ(TopIndex, s.top);
    EXPECT_EQ(run.HighlightedRow(), s.selected - s.top + 5);
    EXPECT_EQ(TextAt(1, 5, 12), FileListTable[size_t(s.top)].DisplayName);
  }
  // End leaves the selection on the bottom row.
  run.Press(PcKey::End);
  EXPECT_EQ(run.HighlightedRow(), 22);
  EXPECT_EQ(TextAt(1, 22, 12), Padded("F129"));
  run.Type(Key(PcKey::Esc));
  EXPECT_EQ(run.Finish(), 0);
}

TEST(FileList, ScrollBarThumbOfTwentyEntries) {
  WorkDirectory dir;
  for (int i = 0; i < 18; ++i) WriteFile("F" + std::to_string(10 + i), "x");
  Prism run;
  ASSERT_TRUE(run.RunUntilWaiting());
  EXPECT_EQ(Thumb(), "0-229");  // 18 x 256 / 20 = 230
  run.Press(PcKey::End);
  EXPECT_EQ(Thumb(), "25-255");  // 2 x 256 / 20 = 25
  run.Press(PcKey::Up, 18);
  EXPECT_EQ(TopIndex, 1);
  EXPECT_EQ(Thumb(), "12-242");
  // The frame shows the bar: glyph 16 + (row - 6) in both columns.
  for (int row = 6; row <= 21; ++row)
    EXPECT_EQ(TextAt(14, row, 2), std::string(2, char(row + 10)));
  run.Type(Key(PcKey::Esc));
  run.Finish();
}

TEST(FileList, ScrollBarOfOneAndOfNoEntry) {
  HeadlessPresenter presenter;
  RunProgram(
      [] {
        UpdateScrollBar(0, 1);
        EXPECT_EQ(Thumb(), "0-255");
        UpdateScrollBar(0, 0);
        EXPECT_EQ(Thumb(), "0-255");
        UpdateScrollBar(1006, 1024);
        EXPECT_EQ(Thumb(), "251-255");
      },
      presenter);
}

// Which files were opened since the watch began.
struct OpenWatch {
  int fd = inotify_init1(IN_NONBLOCK);
  OpenWatch() { inotify_add_watch(fd, ".", IN_OPEN); }
  ~OpenWatch() { close(fd); }
  std::vector<std::string> Opened() {
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
      for (char* p = buffer; p < buffer + n;) {
        auto* e = reinterpret_cast<inotify_event*>(p);
        if (e->len) names.push_back(e->name);
        p += sizeof(inotify_event) + e->len;
      }
    return names;
  }
};

TEST(FileList, AHeldKeyMovesTheHighlightWithoutReadingRecords) {
  WorkDirectory dir;
  for (int i = 0; i < 8; ++i)
    WriteFile("F" + std::to_string(i) + ".ANS", WithRecord("art", "Picture " + std::to_string(i)));
  Prism run;
  ASSERT_TRUE(run.RunUntilWaiting());
  OpenWatch watch;
  run.Press(PcKey::Down, 6);  // typed faster than they are read
  EXPECT_EQ(watch.Opened(), std::vector<std::string>{"F4.ANS"});
  EXPECT_EQ(run.HighlightedRow(), 11);
  EXPECT_EQ(TextAt(26, 5, 9), "Picture 4");
  // One key at a time, each one shows its record.
  for (int i = 5; i <= 6; ++i) {
    run.Press(PcKey::Down);
    EXPECT_EQ(TextAt(26, 5, 9), "Picture " + std::to_string(i));
  }
  EXPECT_EQ(watch.Opened(), (std::vector<std::string>{"F5.ANS", "F6.ANS"}));
  run.Type(Key(PcKey::Esc));
  run.Finish();
}

// A name swapped for a pipe or a device after the listing is never opened.
TEST(FileList, HighlightingOpensNothingButARegularFile) {
  WorkDirectory dir;
  WriteFile("A.ANS", WithRecord("art", "A"));
  WriteFile("B.ANS", WithRecord("art", "B"));
  Prism run;
  ASSERT_TRUE(run.RunUntilWaiting());
  unlink("A.ANS");
  mkfifo("A.ANS", 0644);
  unlink("B.ANS");
  symlink("/dev/zero", "B.ANS");
  OpenWatch watch;
  run.Press(PcKey::Down, 2);
  EXPECT_EQ(TextAt(40, 13, 17), "FILE HAS NO SAUCE");
  run.Press(PcKey::Down);
  EXPECT_EQ(TextAt(40, 13, 17), "FILE HAS NO SAUCE");
  run.Press(PcKey::Del);  // "File does not contain SAUCE"
  run.Press(PcKey::Enter);
  EXPECT_EQ(watch.Opened(), std::vector<std::string>{});
  run.Type(Key(PcKey::Esc));
  EXPECT_EQ(run.Finish(), 0);
}

TEST(FileList, DelRemovesTheRecordOfTheRealFile) {
  WorkDirectory dir;
  const std::string longName = "A city at night, remastered.ans";
  WriteFile(longName, WithRecord("the art itself", "City"));
  WriteFile("PLAIN.TXT", "no record here");
  Prism run;
  ASSERT_TRUE(run.RunUntilWaiting());
  EXPECT_EQ(TextAt(1, 7, 12), "Acitya~1.ans");
  run.Press(PcKey::Down, 2);
  EXPECT_EQ(TextAt(26, 5, 4), "City");
  run.Press(PcKey::Del);
  EXPECT_EQ(ReadFile(longName), "the art itself");
  EXPECT_EQ(TextAt(40, 13, 17), "FILE HAS NO SAUCE");
  EXPECT_EQ(run.HighlightedRow(), 7);  // the row stays where it is
  // Del on a file without a record: the message, then the list carries on.
  run.Press(PcKey::Down);
  run.Press(PcKey::Del);
  EXPECT_EQ(TextAt(2, 24, 27), "File does not contain SAUCE");
  run.Press(PcKey::Enter);
  EXPECT_EQ(TextAt(2, 24, 4), "Use ");
  EXPECT_EQ(ReadFile("PLAIN.TXT"), "no record here");
  run.Press(PcKey::Up);
  EXPECT_EQ(run.HighlightedRow(), 7);
  run.Type(Key(PcKey::Esc));
  EXPECT_EQ(run.Finish(), 0);
}

TEST(FileList, EnterChangesDirectoryOrRefreshes) {
  WorkDirectory dir;
  mkdir("SUB", 0755);
  WriteFile("SUB/INNER.ANS", WithRecord("x", "Inner"));
  WriteFile("TOP.ANS", "t");
  Prism run;
  ASSERT_TRUE(run.RunUntilWaiting());
  run.Press(PcKey::Down, 2);  // SUB
  run.Press(PcKey::Enter);
  EXPECT_EQ(run.ListRows(), (std::vector<std::string>{Padded("."), Padded(".."), "INNER   .ANS"}));
  EXPECT_EQ(run.HighlightedRow(), 5);
  run.Press(PcKey::End);
  EXPECT_EQ(TextAt(26, 5, 5), "Inner");
  // Enter on a file opens its form; Esc comes back to the same list at the
  // same place.
  run.Press(PcKey::Enter);
  EXPECT_EQ(TextAt(2, 24, 18), "F2 for selecting D");
  run.Press(PcKey::Esc);
  EXPECT_EQ(run.HighlightedRow(), 7);
  // ".." goes up, to the directory just left; "." reads the directory again.
  run.Press(PcKey::Up);
  run.Press(PcKey::Enter);
  EXPECT_EQ(run.ListRows().size(), 4u);
  EXPECT_EQ(run.HighlightedRow(), 7);
  EXPECT_EQ(TextAt(1, 7, 12), Padded("SUB"));
  WriteFile("NEW.ANS", "n");
  run.Press(PcKey::Home);
  run.Press(PcKey::Enter);
  EXPECT_EQ(run.ListRows(), (std::vector<std::string>{Padded("."), Padded(".."), Padded("SUB"),
                                                      "NEW     .ANS", "TOP     .ANS"}));
  run.Type(Key(PcKey::Esc));
  EXPECT_EQ(run.Finish(), 0);
}

TEST(FileList, NoParentEntryAtTheRoot) {
  char cwd[PATH_MAX];
  std::string previous = getcwd(cwd, sizeof cwd);
  ASSERT_EQ(chdir("/"), 0);
  Prism run;
  ASSERT_TRUE(run.RunUntilWaiting());
  std::vector<std::string> rows = run.ListRows();
  EXPECT_EQ(rows.front(), Padded("."));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), Padded("..")), 0);
  run.Type(Key(PcKey::Esc));
  run.Finish();
  ASSERT_EQ(chdir(previous.c_str()), 0);
}

TEST(FileList, ANameWithAnEscapeShowsAsPrintableGlyphs) {
  WorkDirectory dir;
  WriteFile("\x1B]0;owned\x07.ans", WithRecord("x", "Escaped"));
  Prism run;
  ASSERT_TRUE(run.RunUntilWaiting());
  EXPECT_EQ(TextAt(1, 7, 12), "_]0;ow~1.ans");
  // What a terminal shows for each cell of the row: printable characters.
  GlyphStandIns standIns;
  const auto& table = standIns.For(TheMachine.font);
  const TextFrame frame = run.Shown();
  for (int column = 0; column < 12; ++column) {
    const uint8_t code = frame.cells[6][size_t(column)].character;
    EXPECT_GE(code, 0x20);
    EXPECT_EQ(table[code].character, Cp437ToUnicode[code]) << column;
  }
  // And the file is the real one.
  run.Press(PcKey::End);
  EXPECT_EQ(TextAt(26, 5, 7), "Escaped");
  run.Type(Key(PcKey::Esc));
  run.Finish();
}

TEST(FileList, AtMost1024Entries) {
  WorkDirectory dir;
  for (int i = 0; i < 1030; ++i) WriteFile("N" + std::to_string(i), "");
  Prism run;
  ASSERT_TRUE(run.RunUntilWaiting());
  EXPECT_EQ(EntryCount, 1024);
  // Said once, in the status line, until the next key.
  EXPECT_EQ(TextAt(1, 24, 41), " Only the first 1024 entries listed.     ");
  run.Press(PcKey::End);
  EXPECT_EQ(TextAt(1, 24, 5), " Use ");
  EXPECT_EQ(SelectedIndex, 1023);
  EXPECT_EQ(Thumb(), "251-255");  // 1006 x 256 / 1024 = 251
  run.Type(Key(PcKey::Esc));
  run.Finish();
}

}  // namespace
