// The edit form: the order of its fields, F2, the limits of what can be
// typed, Esc and F10, and the files it must not change. Whole runs of prism
// on the headless console in a directory the test makes.
#include "prism/screen/edit_record.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "prism/core/ini_config.h"
#include "prism/screen/sauce_record.h"
#include "tests/prism/prism_run.h"
#include "tests/support/cases.h"
#include "tests/support/screen.h"

using namespace console;
using namespace prism_testing;
using testing_support::AttrAt;
using testing_support::ForEachCase;
using testing_support::ReadFile;
using testing_support::TextAt;
using testing_support::WriteFile;

namespace {

// Where each field's editor puts the cursor when it starts.
constexpr std::pair<int, int> Title{26, 5}, Author{26, 6}, Year{65, 7}, CommentOne{17, 13},
    CommentTen{17, 22}, TInfo1{26, 9};

const std::string Art = "\x1B[0;1;34mart";  // the list shows entry 2 first after "." and ".."

void AppendFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

TEST(EditRecord, TheOrderOfTheFields) {
  WorkDirectory dir;
  WriteFile("ART.ANS", WithSauce(Art, {.title = "City", .tinfo = {80, 25}}));
  // No labels, no flag names and not "BIN" for the pair None/None.
  WriteFile("BARE.XYZ", WithSauce(Art, {.dataType = 0, .fileType = 0}));
  PrismRun run;
  run.Open(2);  // ART.ANS
  EXPECT_EQ(run.Status(), " F2 for selecting DataType/FileType, F10 to save");
  EXPECT_EQ(run.Cursor(), Title);
  EXPECT_EQ(AttrAt(26, 5), 0x70);
  run.Press(PcKey::Up);
  EXPECT_EQ(run.Cursor(), CommentTen);
  run.Press(PcKey::Down);
  EXPECT_EQ(run.Cursor(), Title);
  run.Press(PcKey::Down);
  EXPECT_EQ(run.Cursor(), Author);
  run.Press({Char('o', ShiftCtrl)});  // Ctrl+O moves back like Up
  EXPECT_EQ(run.Cursor(), Title);
  // A full title moves on without Tab.
  run.Type(std::string(35, 'T'));
  EXPECT_EQ(run.Cursor(), Author);
  // Year, then the TInfo1 field with its label (the width is for "BIN").
  run.Press(PcKey::Tab, 4);
  EXPECT_EQ(run.Cursor(), Year);
  run.Press(PcKey::Tab);
  EXPECT_EQ(run.Cursor(), TInfo1);
  run.Press(PcKey::Esc);
  EXPECT_EQ(run.Status().substr(0, 5), " Use ");

  run.Open(3);  // BARE.XYZ
  run.Press(PcKey::Tab, 5);
  EXPECT_EQ(run.Cursor(), Year);
  run.Press(PcKey::Tab);
  EXPECT_EQ(run.Cursor(), CommentOne);
  run.Press(PcKey::Esc);
  EXPECT_EQ(run.Quit(), 0);
  EXPECT_EQ(ReadFile("ART.ANS"), WithSauce(Art, {.title = "City", .tinfo = {80, 25}}));
}

TEST(EditRecord, F2ChangesThePairClearsTheFlagsAndDropsUnlabelledValues) {
  WorkDirectory dir;
  const std::string file = WithSauce(Art, {.tinfo = {80, 25}, .flags = 0x11});
  WriteFile("ART.ANS", file);
  PrismRun run;
  run.Open(2);
  EXPECT_EQ(TextAt(17, 11, 22), "Flags  : X=iCE colour ");
  run.Press(PcKey::F2);
  // The pick list: data type and file type names, the record's own pair
  // highlighted.
  EXPECT_EQ(TextAt(18, 4, 1), "\xC9");
  EXPECT_EQ(TextAt(20, 5, 4), "None");
  EXPECT_EQ(TextAt(41, 6, 5), "ASCII");
  EXPECT_EQ(TextAt(41, 7, 4), "ANSi");
  EXPECT_EQ(AttrAt(19, 7), 0x5F);
  EXPECT_EQ(AttrAt(19, 6), 0x3F);
  const int zip = FindFileTypeByName("ZIP"), ansi = FindFileTypeByName("ANSi");
  ASSERT_GT(zip, 18);  // further down than the window shows
  run.Press(PcKey::Down, zip - ansi);
  EXPECT_EQ(TextAt(41, 22, 3), "ZIP");
  EXPECT_EQ(AttrAt(19, 22), 0x5F);
  run.Press(PcKey::Enter);
  // Archive/ZIP has no labels and no flag names: the values go at once.
  EXPECT_EQ(TextAt(26, 8, 8), "Archive ");
  EXPECT_EQ(TextAt(59, 8, 4), "ZIP ");
  EXPECT_EQ(TextAt(17, 9, 64), "TInfo1 :" + std::string(25, ' ') + "TInfo2 :" + std::string(23, ' '));
  EXPECT_EQ(TextAt(17, 11, 64), "Flags  :" + std::string(56, ' '));
  EXPECT_EQ(SauceRecord.DataType, 7);
  EXPECT_EQ(SauceRecord.FileType, 0);
  EXPECT_EQ(SauceRecord.Flags, 0);
  EXPECT_EQ(SauceRecord.TInfo1 | SauceRecord.TInfo2, 0);
  // The form goes on in the field it was in.
  EXPECT_EQ(run.Cursor(), Title);
  // Esc in the pick list changes nothing.
  run.Press({Key(PcKey::F2), Key(PcKey::Down), Key(PcKey::Esc)});
  EXPECT_EQ(SauceRecord.DataType, 7);
  run.Press(PcKey::F10);
  EXPECT_EQ(ReadFile("ART.ANS"), WithSauce(Art, {.dataType = 7, .fileType = 0}));
  EXPECT_EQ(run.Quit(), 0);
}

// F2 opens the list on the record's own pair, near the middle of the window
// where the list allows, with arrows where entries lie above or below it.
TEST(EditRecord, F2OpensOnTheRecordsPair) {
  WorkDirectory dir;
  struct Case {
    std::string file;
    uint8_t dataType, fileType;
    std::string name;
    int row;
    bool above, below;
  };
  const std::vector<Case> cases = {
      {"A.ANS", 1, 1, "ANSi", 7, false, true},
      {"B.ZIP", 7, 0, "ZIP", 14, true, true},
      {"C.EXE", 8, 0, "Executable", 22, true, false},  // the last entry
      {"D.XYZ", 1, 200, "None", 5, false, true},       // a pair the INI file does not name
  };
  for (const Case& c : cases)
    WriteFile(c.file, WithSauce(Art, {.dataType = c.dataType, .fileType = c.fileType}));
  PrismRun run;
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.file);
    run.Open(int(i) + 2);
    run.Press(PcKey::F2);
    EXPECT_EQ(TextAt(41, c.row, int(c.name.size())), c.name);
    EXPECT_EQ(AttrAt(19, c.row), 0x5F);
    EXPECT_EQ(TextAt(61, 5, 1), c.above ? "\x07" : " ");
    EXPECT_EQ(TextAt(61, 22, 1), c.below ? "\x08" : " ");
    run.Press({Key(PcKey::Esc), Key(PcKey::Esc)});
  }
  EXPECT_EQ(run.Quit(), 0);
}

// F2 from a field that the new pair does not have moves on to the next
// field instead of opening the list again.
TEST(EditRecord, F2FromAFieldTheNewPairLacks) {
  WorkDirectory dir;
  WriteFile("ART.ANS", WithSauce(Art, {.tinfo = {80, 25}}));
  PrismRun run;
  run.Open(2);
  run.Press(PcKey::Tab, 6);
  ASSERT_EQ(run.Cursor(), TInfo1);
  run.Press(PcKey::F2);
  run.Press(PcKey::Home);  // None/None: no TInfo, no flags
  run.Press(PcKey::Enter);
  EXPECT_EQ(run.Cursor(), CommentOne);
  run.Press(PcKey::Esc);
  EXPECT_EQ(run.Quit(), 0);
}

// Nothing is stored that does not fit its field.
TEST(EditRecord, ValuesAreLimitedToTheirFields) {
  WorkDirectory dir;
  WriteFile("ART.ANS", WithSauce(Art, {.date = "19960704", .tinfo = {80, 25}}));
  WriteFile("WIDE.BIN", WithSauce(Art, {.dataType = 5, .fileType = 40}));
  PrismRun run;
  run.Open(2);
  run.Press(PcKey::Tab, 3);  // the month: digits only
  run.Type("1a");
  EXPECT_EQ(TextAt(59, 7, 2), "1 ");
  run.Press(PcKey::Tab);  // a space left in a date part is "0"
  EXPECT_EQ(TextAt(59, 7, 2), "10");
  run.Press(PcKey::Tab, 2);
  run.Type("99999");  // TInfo1: five digits, 16 bits
  EXPECT_EQ(TextAt(26, 9, 5), "65535");
  run.Press(PcKey::F10);
  sauce::Record saved;
  const std::string file = ReadFile("ART.ANS");
  std::memcpy(&saved, file.data() + file.size() - 128, 128);
  EXPECT_EQ(std::string(saved.Date, 8), "19961004");
  EXPECT_EQ(saved.TInfo1, 65535);

  run.Open(3);  // WIDE.BIN: the width is twice FileType, a byte
  run.Press(PcKey::Tab, 6);
  EXPECT_EQ(TextAt(59, 8, 3), "80 ");
  run.Type("999");
  EXPECT_EQ(TextAt(59, 8, 3), "510");
  EXPECT_EQ(SauceRecord.FileType, 255);
  run.Press(PcKey::Esc);
  EXPECT_EQ(run.Quit(), 0);
}

// SAUCE text is code page 437: "Café Müller" is stored with its bytes 0x82
// and 0x81 and shown back; a character the code page lacks beeps.
TEST(EditRecord, TextFieldsTakeCodePage437) {
  WorkDirectory dir;
  WriteFile("ART.ANS", WithSauce(Art, {.title = "City", .author = "Kelp"}));
  PrismRun run;
  run.Open(2);
  run.Type("Caf\x82 M\x81ller");
  run.Press(PcKey::Tab);
  run.Press({Key(PcKey::None)});  // "€" typed in the terminal
  EXPECT_EQ(run.presenter.bells, 1);
  EXPECT_EQ(TextAt(26, 6, 5), "Kelp ");
  run.Press(PcKey::F10);
  EXPECT_EQ(ReadFile("ART.ANS"),
            WithSauce(Art, {.title = "Caf\x82 M\x81ller", .author = "Kelp"}));
  EXPECT_EQ(TextAt(26, 5, 12), "Caf\x82 M\x81ller ");
  run.Open(2);
  EXPECT_EQ(TextAt(26, 5, 12), "Caf\x82 M\x81ller ");
  run.Press(PcKey::Esc);
  EXPECT_EQ(run.Quit(), 0);
}

TEST(EditRecord, EscLeavesTheFileAsItWas) {
  WorkDirectory dir;
  const std::string withRecord = WithSauce(Art, {.title = "City"});
  WriteFile("ART.ANS", withRecord);
  WriteFile("NEW.ANS", Art);
  PrismRun run;
  run.Open(2);
  run.Type("Changed");
  run.Press(PcKey::Esc);
  EXPECT_EQ(ReadFile("ART.ANS"), withRecord);
  EXPECT_EQ(TextAt(26, 5, 8), "City    ");
  EXPECT_EQ(AttrAt(26, 5), 0x17);
  // A file without a record: autodetection fills one, Esc drops it.
  run.Open(3);
  EXPECT_EQ(TextAt(26, 9, 5), "   80");
  run.Type("Changed");
  run.Press(PcKey::Esc);
  EXPECT_EQ(ReadFile("NEW.ANS"), Art);
  EXPECT_EQ(TextAt(40, 13, 17), "FILE HAS NO SAUCE");
  EXPECT_EQ(run.Quit(), 0);
}

TEST(EditRecord, F10WritesTheRecord) {
  WorkDirectory dir;
  WriteFile("NEW.ANS", Art);
  struct stat status;
  stat("NEW.ANS", &status);
  char date[16];
  strftime(date, sizeof date, "%Y%m%d", localtime(&status.st_mtime));
  PrismRun run;
  run.Open(2);
  run.Type("Night");
  run.Press(PcKey::Tab);
  run.Type("Wanderlee");
  run.Press(PcKey::Up, 3);  // comment line 9
  run.Type("a comment");
  run.Press(PcKey::F10);
  const std::string comments =
      "COMNT" + std::string(64 * 8, ' ') + "a comment" + std::string(55, ' ');
  RecordBytes expected{.title = "Night", .author = "Wanderlee", .date = date,
                       .fileSize = uint32_t(Art.size()), .tinfo = {80, 25}};
  std::string record = expected.Bytes();
  record[104] = 9;  // Comments
  EXPECT_EQ(ReadFile("NEW.ANS"), Art + "\x1A" + comments + record);
  // The panel shows what the file now holds, in browse colours.
  EXPECT_EQ(TextAt(26, 5, 5), "Night");
  EXPECT_EQ(AttrAt(26, 5), 0x17);
  EXPECT_EQ(run.Quit(), 0);
}

// The aspect ratio is one field of bits 3 and 4; 3 (both) is invalid.
TEST(EditRecord, TickingLegacyAspectClearsSquare) {
  WorkDirectory dir;
  WriteFile("ART.ANS", WithSauce(Art, {.flags = 0x10}));   // square
  WriteFile("BAD.ANS", WithSauce(Art, {.flags = 0x18}));   // invalid as read
  WriteFile("PIC.GIF", WithSauce(Art, {.dataType = 2, .fileType = 0, .flags = 0x18}));
  PrismRun run;
  run.Open(2);
  run.Press(PcKey::Up, 11);  // flag bit 3, "Legacy AR"
  EXPECT_EQ(run.Cursor(), (std::pair{68, 11}));
  run.Type("x");
  EXPECT_EQ(SauceRecord.Flags, 0x08);
  run.Press(PcKey::F10);
  EXPECT_EQ(ReadFile("ART.ANS"), WithSauce(Art, {.flags = 0x08}));
  // Saved without a change, the invalid value as read goes too.
  run.Open(3);
  run.Press(PcKey::F10);
  EXPECT_EQ(ReadFile("BAD.ANS"), WithSauce(Art, {.flags = 0x08}));
  // Flags of other types are theirs: bits 3 and 4 of a GIF are kept.
  run.Open(4);
  run.Press(PcKey::F10);
  EXPECT_EQ(ReadFile("PIC.GIF"), WithSauce(Art, {.dataType = 2, .fileType = 0, .flags = 0x18}));
  EXPECT_EQ(run.Quit(), 0);
}

// A file with no write permission bit is read-only for root as well. A
// failed F10 keeps the form as typed; after chmod a second F10 saves it.
TEST(EditRecord, AFailedF10KeepsTheFormAsTyped) {
  WorkDirectory dir;
  const std::string withRecord = WithSauce(Art, {.title = "Locked"});
  WriteFile("LOCKED.ANS", withRecord);
  WriteFile("PLAIN.ANS", Art);
  chmod("LOCKED.ANS", 0444);
  chmod("PLAIN.ANS", 0444);
  PrismRun run;
  run.Open(2);
  run.Type("Changed");
  run.Press(PcKey::Tab);
  run.Type("Kelp");
  run.Press(PcKey::F10);
  EXPECT_EQ(run.Status(), MessageRow("Error adding SAUCE: read-only"));
  EXPECT_EQ(AttrAt(2, 24), 0x4F);
  run.Press(PcKey::Enter);
  EXPECT_EQ(ReadFile("LOCKED.ANS"), withRecord);
  // Still the form, in the field it was in, every field as typed.
  EXPECT_EQ(run.Status(), " F2 for selecting DataType/FileType, F10 to save");
  EXPECT_EQ(run.Cursor(), Author);
  EXPECT_EQ(TextAt(26, 5, 8), "Changed ");
  EXPECT_EQ(TextAt(26, 6, 5), "Kelp ");
  EXPECT_EQ(AttrAt(26, 5), 0x70);
  chmod("LOCKED.ANS", 0644);
  run.Press(PcKey::F10);
  EXPECT_EQ(ReadFile("LOCKED.ANS"), WithSauce(Art, {.title = "Changed", .author = "Kelp"}));
  EXPECT_EQ(run.Status().substr(0, 5), " Use ");

  // Del: the record is there, the file cannot be cut.
  chmod("LOCKED.ANS", 0444);
  run.Press(PcKey::Del);
  EXPECT_EQ(run.Status(), MessageRow("Error opening LOCKED.ANS: read-only"));
  run.Press(PcKey::Enter);
  // Without a record: autodetection cannot take size and date. Esc leaves
  // the form after the failed F10, and the file as it was.
  run.Open(3);
  EXPECT_EQ(run.Status(), MessageRow("Error opening PLAIN.ANS: read-only"));
  run.Press(PcKey::Enter);
  run.Press(PcKey::F10);
  EXPECT_EQ(run.Status(), MessageRow("Error adding SAUCE: read-only"));
  run.Press({Key(PcKey::Enter), Key(PcKey::Esc)});
  EXPECT_EQ(ReadFile("PLAIN.ANS"), Art);
  // Or chmod and F10 again: FileSize is the length the file had.
  run.Open(3);
  run.Press(PcKey::Enter);
  run.Type("Plain");
  run.Press(PcKey::F10);
  run.Press(PcKey::Enter);
  chmod("PLAIN.ANS", 0644);
  run.Press(PcKey::F10);
  RecordBytes expected{.title = "Plain", .date = std::string(8, ' '), .tinfo = {80, 25}};
  EXPECT_EQ(ReadFile("PLAIN.ANS"), WithSauce(Art, expected));
  EXPECT_EQ(run.Quit(), 0);
}

// Each failure says why, and the file stays as it was. The change is made
// while the form is open, between two keys.
TEST(EditRecord, FailuresSayWhy) {
  struct Case {
    std::string name;
    std::function<void()> whileOpen;
    std::string message;
  };
  const std::string file = WithSauce(Art, {.title = "City"});
  const std::vector<Case> cases = {
      {"read-only", [] { chmod("ART.ANS", 0444); }, "Error adding SAUCE: read-only"},
      {"grown", [] { AppendFile("ART.ANS", "more"); }, "Error adding SAUCE: the file changed on disk"},
      {"removed", [] { unlink("ART.ANS"); }, "Error adding SAUCE: No such file or directory"},
      {"replaced by a directory", [] { unlink("ART.ANS"), mkdir("ART.ANS", 0755); },
       "Error adding SAUCE: Is a directory"},
      // Saved by another program as a new file renamed over the name.
      {"replaced by a copy", [&] { WriteFile("ART.NEW", file), rename("ART.NEW", "ART.ANS"); },
       "Error adding SAUCE: the file changed on disk"},
  };
  ForEachCase(cases, [&](const Case& c) {
    WorkDirectory dir;
    WriteFile("ART.ANS", file);
    PrismRun run;
    run.Open(2);
    run.Type("Changed");
    c.whileOpen();
    const std::string before = std::filesystem::is_regular_file("ART.ANS") ? ReadFile("ART.ANS") : "";
    run.Press(PcKey::F10);
    EXPECT_EQ(run.Status(), MessageRow(c.message));
    run.Press(PcKey::Enter);
    EXPECT_EQ(TextAt(26, 5, 8), "Changed ");
    run.Press(PcKey::Esc);
    if (!before.empty()) {
      EXPECT_EQ(ReadFile("ART.ANS"), before);
    }
    EXPECT_EQ(run.Quit(), 0);
  });
}

// The name swapped for a symbolic link while the form is open: F10 writes
// nowhere, although the link's target has the very length FileSize says.
TEST(EditRecord, F10WritesOnlyIntoTheFileTheFormWasOpenedOn) {
  WorkDirectory dir;
  testing_support::TempDir elsewhere("prism_form_test");
  const std::string outside = elsewhere.path + "/OUTSIDE.ANS";
  WriteFile(outside, Art);
  WriteFile("ART.ANS", Art);
  PrismRun run;
  run.Open(2);
  run.Type("Night");
  ASSERT_EQ(uint32_t(SauceRecord.FileSize), Art.size());
  unlink("ART.ANS");
  ASSERT_EQ(symlink(outside.c_str(), "ART.ANS"), 0);
  run.Press(PcKey::F10);
  EXPECT_EQ(run.Status(), MessageRow("Error adding SAUCE: the file changed on disk"));
  run.Press(PcKey::Enter);
  EXPECT_EQ(TextAt(26, 5, 6), "Night ");
  run.Press(PcKey::F10);  // and again
  EXPECT_EQ(run.Status(), MessageRow("Error adding SAUCE: the file changed on disk"));
  run.Press({Key(PcKey::Enter), Key(PcKey::Esc)});
  EXPECT_EQ(run.Quit(), 0);
  EXPECT_EQ(ReadFile(outside), Art);
}

// On a small file system filled up, F10 finds no room for the comments:
// the file stays byte for byte and the form stays open.
TEST(EditRecord, F10OnAFullDiskChangesNothing) {
  WorkDirectory dir;
  mkdir("full", 0755);
  if (mount("tmpfs", "full", "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  struct Unmount {
    std::string path = std::filesystem::current_path().string();
    ~Unmount() {
      if (chdir(path.c_str()) == 0) umount2("full", MNT_DETACH);
    }
  } unmount;
  ASSERT_EQ(chdir("full"), 0);
  // 4,000 bytes: ten comment lines need a page more.
  const std::string file = WithSauce(std::string(4000 - 129, 'x'), {.title = "Full"});
  WriteFile("ART.ANS", file);
  {
    const int filler = open(".FILLER", O_WRONLY | O_CREAT, 0644);  // hidden: not listed
    const std::string block(4096, 'x');
    while (write(filler, block.data(), block.size()) > 0) {
    }
    close(filler);
  }
  {
    PrismRun run;
    run.Open(2);
    run.Press(PcKey::Up);
    for (int line = 10; line >= 1; --line) {
      run.Type("a long comment line " + std::to_string(line));
      run.Press(PcKey::Up);
    }
    run.Press(PcKey::F10);
    EXPECT_EQ(run.Status(), MessageRow("Error adding SAUCE: No space left on device"));
    run.Press(PcKey::Enter);
    EXPECT_EQ(TextAt(17, 13, 22), "a long comment line 1 ");
    run.Press(PcKey::Esc);
    EXPECT_EQ(run.Quit(), 0);
  }
  EXPECT_EQ(ReadFile("ART.ANS"), file);
}

// Values the form cannot show (a pair the INI file does not name, TInfo3
// and TInfo4 of ANSi) are saved as read when only the title changes.
TEST(EditRecord, WhatTheFormCannotShowIsKept) {
  WorkDirectory dir;
  const RecordBytes unnamed{.title = "Odd", .dataType = 9, .fileType = 3,
                            .tinfo = {1, 2, 3, 4}, .flags = 0xFF};
  const RecordBytes ansi{.title = "Ansi", .tinfo = {80, 25, 7, 9}, .flags = 0x01};
  WriteFile("ODD.XYZ", WithSauce(Art, unnamed));
  WriteFile("ART.ANS", WithSauce(Art, ansi));
  PrismRun run;
  run.Open(3);  // ODD.XYZ
  run.Press(PcKey::End);
  run.Type("ball");
  run.Press(PcKey::F10);
  RecordBytes expected = unnamed;
  expected.title = "Oddball";
  EXPECT_EQ(ReadFile("ODD.XYZ"), WithSauce(Art, expected));
  run.Open(2);  // ART.ANS
  run.Press(PcKey::End);
  run.Type("!");
  run.Press(PcKey::F10);
  expected = ansi;
  expected.title = "Ansi!";
  EXPECT_EQ(ReadFile("ART.ANS"), WithSauce(Art, expected));
  EXPECT_EQ(run.Quit(), 0);
}

// A wrong FileSize is reported, then explained with a question: N leaves
// the file alone, Y repairs FileSize and the form opens; Del goes on to
// remove the record once repaired.
TEST(EditRecord, AWrongFileSizeCanBeRepaired) {
  WorkDirectory dir;
  RecordBytes r{.title = "Wrong size", .fileSize = 1};
  const std::string bad = Art + "\x1A" + r.Bytes();
  WriteFile("BAD.ANS", bad);
  WriteFile("CUT.ANS", bad);
  WriteFile("RO.ANS", bad);
  chmod("RO.ANS", 0444);
  const std::string question =
      " FileSize says 1, the SAUCE data starts at " + std::to_string(Art.size()) + ". Repair? (Y/N)";
  PrismRun run;
  run.Open(2);  // BAD.ANS
  EXPECT_EQ(run.Status(), MessageRow("File size according to SAUCE record is not correct"));
  run.Press(PcKey::Enter);
  EXPECT_EQ(run.Status(), question);
  EXPECT_EQ(AttrAt(2, 24), 0x4F);
  run.Press(PcKey::Enter);  // only Y, N or Esc answer
  EXPECT_EQ(run.Status(), question);
  run.Type("n");
  EXPECT_EQ(run.Status().substr(0, 5), " Use ");
  EXPECT_EQ(AttrAt(26, 5), 0x17);  // never in edit colours
  EXPECT_EQ(ReadFile("BAD.ANS"), bad);

  run.Press(PcKey::Enter);
  run.Press(PcKey::Enter);
  run.Type("y");
  EXPECT_EQ(run.Status(), " F2 for selecting DataType/FileType, F10 to save");
  r.fileSize = uint32_t(Art.size());
  EXPECT_EQ(ReadFile("BAD.ANS"), WithSauce(Art, r));
  run.Press(PcKey::Esc);

  run.Press(PcKey::Down);  // CUT.ANS
  run.Press(PcKey::Del);
  EXPECT_EQ(run.Status(), MessageRow("File size according to SAUCE record is not correct"));
  run.Press(PcKey::Enter);
  run.Type("Y");
  EXPECT_EQ(ReadFile("CUT.ANS"), Art);
  EXPECT_EQ(TextAt(40, 13, 17), "FILE HAS NO SAUCE");

  run.Press(PcKey::Down);  // RO.ANS
  run.Press(PcKey::Del);
  run.Press(PcKey::Enter);
  run.Type("y");
  EXPECT_EQ(run.Status(), MessageRow("Error repairing FileSize of RO.ANS: read-only"));
  run.Press(PcKey::Enter);
  EXPECT_EQ(run.Quit(), 0);
  EXPECT_EQ(ReadFile("RO.ANS"), bad);
}

}  // namespace
