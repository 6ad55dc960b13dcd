// The application file against files written by hand, the name rules, the
// confirmation, and saves that fail leaving the directory as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/headless_presenter.h"
#include "enlist/application_file.h"
#include "enlist/form_pages.h"
#include "enlist/menu.h"
#include "tests/enlist/as_nobody.h"
#include "tests/support/cases.h"
#include "tests/support/headless.h"
#include "tests/support/temp_dir.h"

using testing_support::ForEachCase;
using testing_support::ReadFile;
using testing_support::WorkDir;

namespace {

// Every helper below writes into this one shared answers record, so each case calls ClearAnswers
// before filling it.
ApplicationAnswersRecord& A = ApplicationAnswers;

// Reads the hand-written file under tests/enlist/expected that a save must match byte for byte.
std::string Expected(const std::string& name) {
  return ReadFile(std::string(TEST_SOURCE_DIR) + "/tests/enlist/expected/" + name);
}

// Lists the names in the current directory in the iterator's unspecified order. The tests compare
// the result only with an empty or one-name list, so the order never matters.
std::vector<std::string> FilesHere() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  return names;
}

// CategorySet is shared too: all boxes are cleared, then those named are set by index, so a later
// Tick replaces an earlier one.
void Tick(std::initializer_list<int> categories) {
  CategorySet.fill(0);
  for (int c : categories) CategorySet[size_t(c)] = 1;
}

// A SysOp, 30-character handle, "A " as abbreviation, only the Ansi box, an
// essay with text in lines 3 and 7 only.
void SysOpAnsi() {
  // Exactly 30 characters long.
  A.Handle = "Abcdefghij0123456789Klmnopqrst";
  // The trailing space is trimmed, so the case expects "A" stored and the file A-KELP.APP.
  A.Abbreviation = "A ";
  A.Age = "23";
  A.YearsBbsing = "6";
  A.RealName = "Alice Anders";
  A.VoicePhone = "[555][1234567        ]";
  A.DataPhone = "[555][7654321        ]";
  A.DaytimePhone = "[   ][               ]";
  A.IsSysOp = 1;
  A.BoardName = "The Reef";
  A.BoardNumber = "[555][9998877     ]";
  A.EmailAddress = "alice@reef.example";
  A.CityState = "Kelp Bay, CA";
  A.PreviousGroups1 = "ACiD";
  A.PreviousGroups2 = "iCE";
  A.GeneralComments = "Hello there.";
  A.AnsiYears = "3";
  A.AnsiPieces = "40";
  A.AnsiLargest = "200";
  A.AnsiTimePerPiece = "two days";
  A.AnsiPerMonth = "4";
  A.AnsiFavoriteProgram = "TheDraw";
  A.AnsiBestMode = "80x25";
  A.AnsiBestAt = "logos";
  A.AnsiFavoriteArtists = "Tin Soldier";
  A.AnsiComments1 = "first";
  A.AnsiComments3 = "third";
  // Answers of pages not ticked stay out of the file.
  A.RipYears = "99";
  A.VgaYears = "99";
  A.Essay[2].Set("Line three.");
  A.Essay[6].Set("Line seven, the last.");
  // Category 1 alone, the Ansi box.
  Tick({1});
}

// Not a SysOp (the board answers stay out), a 25-character handle, an empty
// abbreviation, RIPscrip and VGA, an essay line of spaces only.
void PlainRipVga() {
  A.Handle = "Bob The Twenty Five Chars";
  A.Age = "19";
  A.YearsBbsing = "2";
  A.RealName = "Bob Brown";
  A.VoicePhone = "[555][2223333        ]";
  A.DataPhone = A.DaytimePhone = "[   ][               ]";
  // IsSysOp is left at its cleared value, so these board answers must not appear in
  // plain_rip_vga.app.
  A.BoardName = "Not Shown";
  A.BoardNumber = "[555][1111111     ]";
  A.CityState = "Reno, NV";
  A.RipYears = "1";
  A.RipPieces = "12";
  A.RipTimePerPiece = "an evening";
  A.RipPerMonth = "2";
  A.RipFavoriteProgram = "RIPaint";
  A.RipBestAt = "pics";
  A.RipFavoriteArtists = "nobody yet";
  A.RipComments4 = "rip four";
  A.VgaYears = "5";
  A.VgaPieces = "60";
  A.VgaTimePerPiece = "a week";
  A.VgaPerMonth = "3";
  A.VgaFavoritePrograms1 = "Deluxe Paint";
  A.VgaFavoritePrograms2 = "Neopaint";
  A.VgaBestMode = "320x200";
  A.VgaBestAt = "original art";
  A.VgaFavoriteArtists = "Oboe";
  A.VgaComments1 = "vga one";
  A.VgaComments2 = "vga two";
  A.VgaComments3 = "vga three";
  A.VgaComments4 = "vga four";
  // An essay line of spaces only.
  A.Essay[0].Set("   ");
  // Categories 2 and 3, RIPscrip and VGA.
  Tick({2, 3});
}

// Sets the answers these cases share, with only the handle and abbreviation varying between them.
void General(const std::string& handle, const std::string& abbreviation) {
  A.Handle = handle;
  A.Abbreviation = abbreviation;
  A.Age = "31";
  A.YearsBbsing = "10";
  A.RealName = "Tim Sol";
  A.VoicePhone = "[212][5550100        ]";
  A.DataPhone = "[212][5550101        ]";
  A.DaytimePhone = "[   ][               ]";
  A.IsSysOp = 1;
  A.EmailAddress = "ts@kelp.example";
  A.CityState = "New York, NY";
  A.PreviousGroups1 = "Kelp";
  A.GeneralComments = "none";
}

void Coders() {
  General("Tin Soldier", "TS");
  A.LoaderYears = "7";
  A.LoaderPrograms = "25";
  A.LoaderTimePerProgram = "a day";
  A.LoaderHowOften = "two";
  A.LoaderCrunchSize = "4k";
  A.LoaderVideoModes = "13h, X";
  A.LoaderLanguages1 = "Pascal, assembler";
  A.LoaderLanguages2 = "C";
  A.LoaderEffects1 = "scrollers";
  A.LoaderEffects2 = "plasma";
  A.LoaderEffects3 = "vectors";
  A.LoaderComments1 = "loader one";
  A.LoaderComments2 = "loader two";
  A.UtilityYears = "6";
  A.UtilityPrograms = "9";
  A.UtilityTimePerProgram = "a month";
  A.UtilityHowOften = "one";
  A.UtilityOperatingSystems = "DOS";
  A.UtilityLanguages1 = "Turbo Pascal";
  A.UtilityWishes1 = "art viewers";
  A.UtilityWishes2 = "SAUCE editors";
  A.UtilityWishes3 = "form generators";
  A.UtilityComments1 = "util one";
  A.UtilityComments2 = "util two";
  A.UtilityComments3 = "util three";
  A.ModYears = "2";
  A.ModCount = "14";
  A.ModTimePerMod = "hours";
  A.ModHowOften = "weekly";
  A.ModSoftware = "OBV/2";
  A.ModPastWork1 = "a new user voting booth";
  A.ModPastWork3 = "a file list colouriser";
  A.ModWishes1 = "door games";
  A.ModComments2 = "mod two";
  A.Essay[14].Set("I write tools.");
  // Three pages at once, categories 4, 5 and 6.
  Tick({4, 5, 6});
}

void Couriers() {
  // The ':' cannot go in the file name, so the file is X_-KELP.APP, yet the stored abbreviation
  // stays "X:".
  General("Dial Tone", "X:");
  A.CourierCallsOut = "yes";
  A.CourierCallsIn = "no";
  A.CourierBoardsPerMonth = "40";
  A.CourierBestTime = "9pm EST";
  A.CourierExpertise1 = "codes";
  A.CourierExpertise2 = "cells";
  A.CourierExpertise4 = "loops";
  A.CourierComments1 = "c1";
  A.CourierComments2 = "c2";
  A.CourierComments3 = "c3";
  A.CourierComments4 = "c4";
  A.CourierComments5 = "c5";
  A.CourierComments6 = "c6";
  A.CourierComments7 = "c7";
  A.TelecomYears = "4";
  A.TelecomCards = "yes";
  A.TelecomConferences = "no";
  A.TelecomVmbs = "yes";
  A.TelecomConferencesHowOften = "never";
  A.TelecomCardsHowOften = "monthly";
  A.TelecomCardKinds = "calling";
  A.TelecomOtherSkills = "bridges";
  A.TelecomExperience1 = "e1";
  A.TelecomExperience2 = "e2";
  A.TelecomExperience3 = "e3";
  A.TelecomComments1 = "t1";
  A.TelecomComments2 = "t2";
  Tick({7, 8});
}

void Musician() {
  // The '/' becomes '_' in the file name: A_-KELP.APP.
  General("Oboe", "A/");
  A.AnsiYears = "8";
  A.AnsiPieces = "120";
  A.AnsiLargest = "12";
  A.AnsiTimePerPiece = "a week";
  A.AnsiPerMonth = "3";
  A.AnsiFavoriteProgram = "FastTracker 2";
  A.AnsiBestAt = "ambient";
  A.AnsiFavoriteArtists = "Purple Motion";
  A.AnsiBestMode = "melody / drums";
  A.AnsiComments1 = "m1";
  A.AnsiComments2 = "m2";
  A.Essay[0].Set("Music for the intro.");
  Tick({9});
}

// Every category ticked and long answers: a bigger file for the second save
// to replace.
void Everything() {
  // Each helper overwrites what the one before set in shared fields. The abbreviation and handle
  // set afterwards win, and all nine boxes are ticked.
  SysOpAnsi();
  Coders();
  Couriers();
  A.Abbreviation = "A/";
  // An 80-character handle makes this file larger than musician.app.
  A.Handle = std::string(80, 'h');
  Tick({1, 2, 3, 4, 5, 6, 7, 8, 9});
}

struct FileCase {
  std::string name;
  std::function<void()> fill;
  std::string fileName;
  std::string storedAbbreviation;
  std::string confirmation;
  // When set, these answers are saved before the case's own answers, so that the case's save must
  // replace an existing, longer file.
  std::function<void()> firstSave = {};  // written before, with other answers
};

TEST(WriteApplicationFile, WritesTheFileByteForByte) {
  ForEachCase(
      std::vector<FileCase>{
          {"sysop_ansi.app", SysOpAnsi, "A-KELP.APP", "A",
           "I have created A-KELP.APP in the current dir."},
          {"plain_rip_vga.app", PlainRipVga, "!!-KELP.APP", "!!",
           "I have created !!-KELP.APP in the current dir."},
          {"coders.app", Coders, "TS-KELP.APP", "TS", "I have created TS-KELP.APP in the current dir."},
          {"couriers.app", Couriers, "X_-KELP.APP", "X:",
           "I have created X_-KELP.APP in the current dir."},
          {"musician.app", Musician, "A_-KELP.APP", "A/",
           "I have created A_-KELP.APP in the current dir.", Everything},
      },
      [](const FileCase& c) {
        WorkDir dir;
        // The assertion makes sure the first file really is longer, so a save that did not shorten
        // the old file would leave stale bytes and fail the comparison below.
        if (c.firstSave) {
          ClearAnswers();
          c.firstSave();
          WriteApplicationFile();
          ASSERT_GT(ReadFile(c.fileName).size(), Expected(c.name).size());
        }
        ClearAnswers();
        c.fill();
        WriteApplicationFile();
        // Exactly one file is left: the named one, with nothing beside it.
        EXPECT_EQ(FilesHere(), std::vector<std::string>{c.fileName});
        EXPECT_EQ(ReadFile(c.fileName), Expected(c.name));
        // The save writes the trimmed or filled abbreviation back into the answers ("A " becomes
        // "A", empty becomes "!!"). The file-name substitution does not go back ("X:" stays).
        EXPECT_EQ(A.Abbreviation, c.storedAbbreviation);
        EXPECT_EQ(ConfirmationText(), c.confirmation);
      });
}

TEST(WriteApplicationFile, AnExistingFileIsReplaced) {
  WorkDir dir;
  // A 20000-byte file under the same name must end up exactly as long as coders.app.
  testing_support::WriteFile("TS-KELP.APP", std::string(20000, 'x'));
  ClearAnswers();
  Coders();
  WriteApplicationFile();
  EXPECT_EQ(ReadFile("TS-KELP.APP"), Expected("coders.app"));
}

TEST(FileAbbreviation, TrimsFillsAndKeepsTheNameInTheDirectory) {
  struct Case {
    std::string abbreviation, shown;
  };
  // Trailing spaces are trimmed, and an empty or all-space value becomes "!!". A leading space is
  // kept, '\', '/' and ':' each become '_', and ".." stays as it is.
  ForEachCase({Case{"TS", "TS"}, {"A ", "A"}, {"", "!!"}, {"  ", "!!"}, {" B", " B"},
               {"\\/", "__"}, {":", "_"}, {"..", ".."}},
              [](const Case& c) { EXPECT_EQ(FileAbbreviation(c.abbreviation), c.shown); });
}

TEST(WriteApplicationFile, CodePageLettersAreNamedInUtf8) {
  WorkDir dir;
  ClearAnswers();
  // A code page 437 byte: the name on disk is its UTF-8 form, while the confirmation keeps the
  // code page byte.
  A.Abbreviation = "\x82";  // é
  WriteApplicationFile();
  EXPECT_EQ(FilesHere(), std::vector<std::string>{"\xC3\xA9-KELP.APP"});
  EXPECT_EQ(ConfirmationText(), "I have created \x82-KELP.APP in the current dir.");
}

// Everything in the current directory: each name with its bytes, or what
// kind of thing it is when it is no regular file.
std::map<std::string, std::string> DirectoryNow() {
  // Maps each entry name to its bytes or its file type number, so two snapshots compare equal only
  // if nothing was added, removed, retyped or rewritten.
  std::map<std::string, std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    // symlink_status looks at a link itself, not at what it points to, so the link case is not
    // read through to /dev/full.
    const auto status = std::filesystem::symlink_status(entry.path());
    const std::string name = entry.path().filename().string();
    if (std::filesystem::is_regular_file(status))
      found[name] = ReadFile(name);
    else
      found[name] = "<kind " + std::to_string(int(status.type())) + ">";
  }
  return found;
}


// A save that cannot be made leaves the directory exactly as it was: the
// old application intact, no half-written file and nothing left over, and
// the answers as they were.
TEST(WriteApplicationFile, AFailedSaveLeavesTheDirectoryAsItWas) {
  struct Case {
    std::string name;
    std::function<void()> prepare;
    // What WriteApplicationFile must return: an errno value, or NotARegularFile.
    int failure;
    // When true, the save runs inside an AsNobody scope.
    bool asNobody = false;
  };
  ForEachCase(
      {Case{"a directory has the name",
            [] { std::filesystem::create_directory("TS-KELP.APP"); }, EISDIR},
       // Opening a FIFO for writing would wait for a reader for good.
       Case{"a FIFO has the name", [] { ASSERT_EQ(mkfifo("TS-KELP.APP", 0644), 0); },
            NotARegularFile},
       Case{"a link has the name",
            [] { std::filesystem::create_symlink("/dev/full", "TS-KELP.APP"); },
            NotARegularFile},
       Case{"the directory is read-only",
            [] {
              // An older application sits in a directory that nobody may write to.
              testing_support::WriteFile("TS-KELP.APP", "an older application\r\n");
              std::filesystem::permissions(".", std::filesystem::perms(0555));
            },
            EACCES, true},
       Case{"the old application is read-only",
            [] {
              testing_support::WriteFile("TS-KELP.APP", "an older application\r\n");
              // The file is read-only while its directory stays writable. EACCES is still
              // expected, so the save must not replace a write-protected application through the
              // directory.
              std::filesystem::permissions("TS-KELP.APP", std::filesystem::perms(0444));
              std::filesystem::permissions(".", std::filesystem::perms(0777));
            },
            EACCES, true}},
      [](const Case& c) {
        WorkDir dir;
        c.prepare();
        ClearAnswers();
        Coders();
        // The text and the directory are taken before the save; a failed save must change neither.
        const std::string before = ApplicationText();
        const auto files = DirectoryNow();
        int failure;
        {
          // An optional, so AsNobody is built only for the flagged cases, and its scope ends
          // before the checks run.
          std::optional<enlist_test::AsNobody> nobody;
          if (c.asNobody) nobody.emplace();
          failure = WriteApplicationFile();
        }
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(DirectoryNow(), files);
        EXPECT_EQ(ApplicationText(), before);
        // Gives the owner write access back to the directory, which the read-only case took away.
        std::filesystem::permissions(".", std::filesystem::perms(0700));
      });
}

// A save the system stops in the middle (here the file size limit, after the
// first kilobyte) leaves no file under the name and nothing beside it.
TEST(WriteApplicationFile, ASaveStoppedInTheMiddleLeavesNoFile) {
  WorkDir dir;
  ClearAnswers();
  Everything();
  // The text must exceed the 1024-byte limit, or the save would finish before reaching it.
  ASSERT_GT(ApplicationText().size(), 1024u);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 1024;
  // With SIGXFSZ ignored, a write past the file size limit fails with EFBIG instead of the signal
  // ending the test process.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int failure = WriteApplicationFile();
  // The limit and handler are restored before the checks, so nothing after this point runs under
  // the small limit.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(failure, EFBIG);
  // Not even a partial or temporary file remains.
  EXPECT_TRUE(FilesHere().empty());
}

// On a full file system the older application stays whole, and once there
// is room the same save writes the new one.
TEST(WriteApplicationFile, AFullFileSystemKeepsTheOlderApplication) {
  WorkDir dir;
  std::filesystem::create_directory("disk");
  // A 16 KiB tmpfs gives a disk small enough to fill. Mounting needs privileges, so without them
  // the test is skipped instead of failing.
  if (mount("kelp_test", "disk", "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "no small file system to fill (mounting needs root): " << std::strerror(errno);
  // The destructor runs even when an ASSERT returns early. It leaves the mount before unmounting
  // it, since a working directory inside the mount keeps it busy.
  struct Unmount {
    std::string dir;
    ~Unmount() {
      EXPECT_EQ(chdir(dir.c_str()), 0);
      EXPECT_EQ(umount("disk"), 0);
    }
  } unmount{dir.path};
  ASSERT_EQ(chdir("disk"), 0);
  ClearAnswers();
  SysOpAnsi();
  // The SysOpAnsi answers with abbreviation "TS", so the save targets the existing TS-KELP.APP,
  // which holds the coders text.
  A.Abbreviation = "TS";
  testing_support::WriteFile("TS-KELP.APP", Expected("coders.app"));
  // Fill every block that is left.
  {
    std::ofstream filler("filler", std::ios::binary);
    const std::string block(512, 'f');
    // Writes 512-byte blocks until a write or flush fails, which is when the file system is full.
    while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
    }
  }
  const auto files = DirectoryNow();
  EXPECT_EQ(WriteApplicationFile(), ENOSPC);
  EXPECT_EQ(DirectoryNow(), files);
  EXPECT_EQ(SaveFailureText(ENOSPC), "Cannot write TS-KELP.APP: No space left on device");

  // Removing the filler frees room, and the same answers must now save whole, replacing the older
  // file.
  std::filesystem::remove("filler");
  EXPECT_EQ(WriteApplicationFile(), 0);
  EXPECT_EQ(FilesHere(), std::vector<std::string>{"TS-KELP.APP"});
  EXPECT_EQ(ReadFile("TS-KELP.APP"), ApplicationText());
}

TEST(SaveFailureText, NamesTheFileAndTheReason) {
  ClearAnswers();
  A.Abbreviation = "A:";
  // The name follows FileAbbreviation: "A:" gives A_-KELP.APP.
  EXPECT_EQ(SaveFailureText(EACCES), "Cannot write A_-KELP.APP: Permission denied");
  EXPECT_EQ(SaveFailureText(NotARegularFile), "Cannot write A_-KELP.APP: not a regular file");
}

}  // namespace
