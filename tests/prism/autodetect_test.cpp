// Autodetection on files the tests make: the INI rules, size and date, the
// content readers, and detector programs that change the record.
#include "prism/core/first_record.h"
#include "prism/screen/autodetect.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "prism/screen/editor_screen.h"
#include "prism/core/ini_config.h"
#include "prism/screen/sauce_record.h"
#include "tests/support/cases.h"
#include "tests/support/headless.h"
#include "tests/support/screen.h"
#include "tests/support/temp_dir.h"

using testing_support::ForEachCase;
using testing_support::RunHeadless;
using testing_support::WriteFile;
namespace fs = std::filesystem;

extern char** environ;

namespace {

// The INI settings a test gives; none at all by default.
struct Settings {
  explicit Settings(std::vector<FileTypeEntry> fileTypes = {},
                    std::vector<AuthorPrefixEntry> prefixes = {}, std::string group = {}) {
    FileTypeTable = std::move(fileTypes);
    AuthorPrefixTable = std::move(prefixes);
    GroupName = std::move(group);
  }
  ~Settings() {
    FileTypeTable.clear();
    AuthorPrefixTable.clear();
    GroupName.clear();
    DetectorHome.clear();
  }
};

struct WorkDirectory : testing_support::WorkDir {
  WorkDirectory() : WorkDir("autodetect_test") {}
};

// Autodetect on the headless console, Enter answering `messages`
// messages; the record it leaves.
sauce::Record Detect(const std::string& name, int messages = 0) {
  sauce::Record result;
  console::HeadlessPresenter presenter;
  for (int i = 0; i < messages; ++i) presenter.script.push_back(console::Key(console::PcKey::Enter));
  EXPECT_EQ(RunHeadless(
                [&] {
                  SetUpScreenWriter();
                  Autodetect(name);
                  result = SauceRecord;
                },
                presenter),
            0);
  return result;
}

std::string Text(const char* field, size_t width) { return std::string(field, width); }
std::string Padded(const std::string& text, size_t width) {
  return text + std::string(width - text.size(), ' ');
}

// The file's modification date as the record holds it.
std::string DateOf(const std::string& name) {
  struct stat status;
  stat(name.c_str(), &status);
  char date[16];
  strftime(date, sizeof date, "%Y%m%d", localtime(&status.st_mtime));
  return date;
}

TEST(Autodetect, WithoutSettingsOnlySizeDateAndContent) {
  WorkDirectory dir;
  WriteFile("CITY.ANS", std::string(1234, 'x'));
  Settings none;
  const sauce::Record r = Detect("CITY.ANS");
  EXPECT_EQ(uint32_t{r.FileSize}, 1234u);  // a copy: the field is packed
  EXPECT_EQ(Text(r.Date, 8), DateOf("CITY.ANS"));
  EXPECT_EQ(r.TInfo1, 80);
  EXPECT_EQ(r.TInfo2, 25);
  EXPECT_EQ(r.TInfo3 | r.TInfo4 | r.DataType | r.FileType | r.Flags | r.Comments, 0);
  EXPECT_EQ(Text(r.Group, 20) + Text(r.Author, 20) + Text(r.Title, 35), std::string(75, ' '));
  EXPECT_EQ(Text(r.ID, 7), "SAUCE00");
}

TEST(Autodetect, AuthorPrefixesInFileOrderAndCase) {
  WorkDirectory dir;
  for (const char* name : {"WAVES.ANS", "wander.ans", "OTHER.ANS"}) WriteFile(name, "x");
  Settings settings({}, {{"WA", "The longer author name"}, {"W", "Wave"}, {"wa", "lower"}},
                    "Kelp");
  struct Case {
    std::string name, author;
  };
  ForEachCase(std::vector<Case>{{"WAVES.ANS", "Wave"},  // the later match decides
                                {"wander.ans", "lower"},
                                {"OTHER.ANS", ""}},
              [](const Case& c) {
                const sauce::Record r = Detect(c.name);
                EXPECT_EQ(Text(r.Author, 20), Padded(c.author, 20));
                EXPECT_EQ(Text(r.Group, 20), Padded("Kelp", 20));
              });
}

TEST(Autodetect, FileTypeByExtension) {
  WorkDirectory dir;
  Settings settings({{1, 1, "ANSi", ".ANS.ans"},
                     {1, 9, "Later", ".XYZ.ANS"},      // the later match decides
                     {2, 0, "Bitmap", ".GIF"},
                     {300, 1, "TooBig", ".GIF"},       // does not fit a byte: passed over
                     {6, 0, "XBin", ".XB.xb"}});
  struct Case {
    std::string name;
    int dataType, fileType;
  };
  // Extensions are compared whole and in any case: ".ans" is the later
  // entry's too, and ".AN" or ".X" is no one's.
  ForEachCase(std::vector<Case>{{"A.ANS", 1, 9},
                                {"A.ans", 1, 9},
                                {"A.AN", 0, 0},
                                {"A.GIF", 2, 0},
                                {"A.X", 0, 0},
                                {"A.", 0, 0},        // no extension matches nothing
                                {"A.MOD", 0, 0},
                                {"NOEXT", 0, 0}},
              [](const Case& c) {
                WriteFile(c.name, "x");
                const sauce::Record r = Detect(c.name);
                EXPECT_EQ(r.DataType, c.dataType);
                EXPECT_EQ(r.FileType, c.fileType);
              });
}

// The extension is the text after the last dot, compared whole with each
// extension an entry lists and without regard to case.
TEST(Autodetect, TheLastDotsExtensionComparedWhole) {
  WorkDirectory dir;
  Settings settings({{1, 1, "ANSi", ".ANS.ans"},
                     {7, 3, "ARC", ".ARC.arc"},
                     {6, 0, "XBin", ".XB.xb"},
                     {1, 0, "ASCII", ".ASC .TXT"}});
  struct Case {
    std::string name;
    int dataType, fileType;
    uint16_t tinfo1;
  };
  ForEachCase(std::vector<Case>{{"x.cp437.ans", 1, 1, 80},
                                {"x.v2.ans", 1, 1, 80},
                                {"X.V2.Ans", 1, 1, 80},
                                {"x.a", 0, 0, 0},     // not an ARC archive
                                {"x.AR", 0, 0, 0},
                                {"A.X", 0, 0, 0},     // not an XBIN
                                {"notes.txt", 1, 0, 0},
                                {"x.ans.bak", 0, 0, 0},
                                {"x.ans.", 0, 0, 0}},
              [](const Case& c) {
                WriteFile(c.name, "x");
                const sauce::Record r = Detect(c.name);
                EXPECT_EQ(r.DataType, c.dataType);
                EXPECT_EQ(r.FileType, c.fileType);
                EXPECT_EQ(r.TInfo1, c.tinfo1);
              });
}

TEST(Autodetect, DateOfTheFifth) {
  WorkDirectory dir;
  WriteFile("DAY.ANS", "x");
  struct tm fifth = {};
  fifth.tm_year = 2021 - 1900;
  fifth.tm_mon = 2;
  fifth.tm_mday = 5;
  fifth.tm_hour = 12;
  fifth.tm_isdst = -1;
  const struct timespec times[2] = {{mktime(&fifth), 0}, {mktime(&fifth), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, "DAY.ANS", times, 0), 0);
  Settings none;
  EXPECT_EQ(Text(Detect("DAY.ANS").Date, 8), "20210305");
}

// A JFIF start, a quantisation table holding `table`, then a baseline
// frame header for width x height.
std::string Jpeg(const std::string& table, int width, int height) {
  std::string bytes = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
  std::string quant = table;
  quant.resize(64, '\x01');
  bytes += std::string("\xFF\xDB\x00\x43\x00", 5) + quant;
  bytes += std::string("\xFF\xC0\x00\x11\x08", 5);
  for (int v : {height >> 8, height & 0xFF, width >> 8, width & 0xFF}) bytes += char(v);
  bytes += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
  bytes += std::string("\xFF\xD9", 2);
  return bytes;
}

TEST(Autodetect, PictureSizesFromTheContents) {
  WorkDirectory dir;
  Settings none;
  struct Case {
    std::string name, file, bytes;
    uint16_t tinfo1, tinfo2, tinfo3;
    bool readOnly = false;
  };
  const std::string lone = "\x10\xC0\x20\x30\x40\x50\x60\x70\x80";  // 0xC0 in the table
  ForEachCase(
      std::vector<Case>{
          {"GIF", "A.GIF", std::string("GIF89a\x40\x01\xC8\x00\xF7", 11) + "rest", 320, 200, 8},
          {"GIF cut short", "B.GIF", "GIF89a\x40", 0, 0, 0},
          {"not a GIF", "C.GIF", std::string("PNG89a\x40\x01\xC8\x00\xF7", 11), 0, 0, 0},
          // read in the same mode as for the size: "Error opening", no sizes
          {"read-only GIF", "D.GIF", std::string("GIF89a\x40\x01\xC8\x00\xF7", 11), 0, 0, 0, true},
          {"XBIN", "A.XB", std::string("XBIN\x1A\x50\x00\x19\x00\x10\x00", 11), 80, 25, 0},
          {"lower-case extension", "a.xb", std::string("XBIN\x1A\x84\x00\x32\x00\x10\x00", 11),
           132, 50, 0},
          {"ANSI", "A.ANS", "", 80, 25, 0},
          {"RIPscrip", "A.RIP", "", 640, 350, 16},
          {"binary text", "A.BIN", "", 640, 350, 16},
          {"JFIF", "A.JPG", Jpeg("", 640, 480), 640, 480, 24},
          {"a lone 0xC0 before the frame header", "B.JPG", Jpeg(lone, 1024, 768), 1024, 768, 24},
          {"no JFIF start", "C.JPG", "\xFF\xD8\xFF\xE1" + Jpeg("", 640, 480).substr(4), 0, 0, 0},
          {"JFIF start past position 1024", "D.JPG", std::string(1024, '\0') + Jpeg("", 64, 48), 0, 0, 0},
          {"no extension", "JPG", Jpeg("", 640, 480), 0, 0, 0},
      },
      [](const Case& c) {
        WriteFile(c.file, c.bytes);
        if (c.readOnly) chmod(c.file.c_str(), 0444);
        const sauce::Record r = Detect(c.file, c.readOnly ? 1 : 0);
        EXPECT_EQ(r.TInfo1, c.tinfo1);
        EXPECT_EQ(r.TInfo2, c.tinfo2);
        EXPECT_EQ(r.TInfo3, c.tinfo3);
      });
}

// The sizes follow the type the INI gives a file (its name's extension only
// when no entry lists it): .JPEG and .JPG alike, any extension the INI calls
// a JPEG, and an XBIN only with its whole signature, "XBIN" and Ctrl-Z.
TEST(Autodetect, PictureSizesFollowTheFileType) {
  WorkDirectory dir;
  const std::string jpeg = Jpeg("", 640, 480);
  const std::string xbin = std::string("XBIN\x1A\x50\x00\x19\x00\x10\x00", 11);
  struct Case {
    std::string name, file, bytes;
    std::vector<FileTypeEntry> fileTypes;
    int dataType, fileType;
    uint16_t tinfo1, tinfo2, tinfo3;
  };
  const std::vector<FileTypeEntry> ini{{2, 11, "JPG", ".JPG.jpg.JPEG.jpeg"}, {2, 10, "PNG", ".PNG.png"},
                                       {6, 0, "XBin", ".XB.xb"}, {2, 0, "GIF", ".GIF.gif"},
                                       {1, 1, "ANSi", ".ANS.ans.PIC"}};
  ForEachCase(
      std::vector<Case>{
          {".JPG", "A.JPG", jpeg, ini, 2, 11, 640, 480, 24},
          {".JPEG", "B.JPEG", jpeg, ini, 2, 11, 640, 480, 24},
          {".jpeg", "c.jpeg", jpeg, ini, 2, 11, 640, 480, 24},
          {".JPEG without settings", "D.JPEG", jpeg, {}, 0, 0, 640, 480, 24},
          {"a JPEG the INI names .PHO", "E.PHO", jpeg, {{2, 11, "JPG", ".PHO"}}, 2, 11, 640, 480, 24},
          {"JPEG bytes the INI calls PNG", "F.PNG", jpeg, ini, 2, 10, 0, 0, 0},
          {"ANSI sizes for what the INI calls ANSI", "G.PIC", "x", ini, 1, 1, 80, 25, 0},
          {"XBIN", "A.XB", xbin, ini, 6, 0, 80, 25, 0},
          {"XBIN! is no XBIN", "B.XB", "XBIN!" + xbin.substr(5), ini, 6, 0, 0, 0, 0},
      },
      [](const Case& c) {
        Settings settings(c.fileTypes);
        WriteFile(c.file, c.bytes);
        const sauce::Record r = Detect(c.file);
        EXPECT_EQ(r.DataType, c.dataType);
        EXPECT_EQ(r.FileType, c.fileType);
        EXPECT_EQ(r.TInfo1, c.tinfo1);
        EXPECT_EQ(r.TInfo2, c.tinfo2);
        EXPECT_EQ(r.TInfo3, c.tinfo3);
      });
}

// Binary text has no width of its own: a first record gives it the width a
// .BIN without a record is shown at (160 columns, FileType 80), whichever
// width's entry the INI lets claim the extension.
TEST(Autodetect, BinaryTextGetsTheWidthItIsShownAt) {
  WorkDirectory dir;
  struct Case {
    std::string name, file;
    std::vector<FileTypeEntry> fileTypes;
    int dataType, fileType;
  };
  ForEachCase(std::vector<Case>{
                  {"the 80-column entry", "A.BIN", {{5, 40, "Width80", ".BIN.bin"}}, 5, 80},
                  {"the 160-column entry", "B.bin", {{5, 80, "Width160", ".BIN.bin"}}, 5, 80},
                  {"two dots", "C.V2.BIN", {{5, 40, "Width80", ".BIN.bin"}}, 5, 80},
                  {"no entry: the type stays 0", "D.BIN", {}, 0, 0},
              },
              [](const Case& c) {
                Settings settings(c.fileTypes);
                WriteFile(c.file, "AB");
                const sauce::Record r = Detect(c.file);
                EXPECT_EQ(r.DataType, c.dataType);
                EXPECT_EQ(r.FileType, c.fileType);
                EXPECT_EQ(r.TInfo1, 640);
              });
}

TEST(Autodetect, TheStatusLineComesBackAsItWas) {
  WorkDirectory dir;
  WriteFile("A.ANS", "x");
  Settings none;
  RunHeadless([] {
    SetUpScreenWriter();
    PutString("the prompt", StatusLine, 2, 0x2F);
    const testing_support::PageCopy before = testing_support::PageNow();
    Autodetect("A.ANS");
    EXPECT_TRUE(testing_support::PageNow() == before);
  });
}

TEST(DetectorPath, TheExtensionBesideTheProgram) {
  struct Case {
    std::string program, file, detector;
  };
  ForEachCase(std::vector<Case>{
                  {"D:\\TOOLS\\ED.EXE", "CITY.ANS", "D:\\TOOLS\\EDANS.EXE"},
                  {"/usr/bin/prism", "CITY.ANS", "/usr/bin/prismANS"},
                  {"/usr/bin/prism", "city.tar.gz", "/usr/bin/prismtar.gz"},
                  {"/usr/bin/prism", "README", ""},    // no extension, no detector
                  {"/usr/bin/prism", "TRAIL.", ""},    // not the program itself
                  {"/opt/ED.EXE.bak", "CITY.ANS", ""},  // ".EXE" not at the end
                  {"/opt/X.EXE/prism", "CITY.ANS", "/opt/X.EXE/prismANS"},
                  // no program path: never "ANS" out of the art directory
                  {"", "CITY.ANS", ""},
              },
              [](const Case& c) { EXPECT_EQ(DetectorPath(c.program, c.file), c.detector); });
}

// The test's own temporary directory as $TMPDIR while it lives.
struct OwnTmpdir {
  std::string previous;
  bool had = false;
  explicit OwnTmpdir(const std::string& directory) {
    if (const char* value = getenv("TMPDIR")) previous = value, had = true;
    fs::create_directory(directory);
    setenv("TMPDIR", directory.c_str(), 1);
  }
  ~OwnTmpdir() { had ? setenv("TMPDIR", previous.c_str(), 1) : unsetenv("TMPDIR"); }
};

// A real program beside a stand-in for prism, started on the record.
struct Detectors : WorkDirectory {
  OwnTmpdir tmpdir{path + "/tmp"};
  Detectors() {
    fs::create_directory("bin");
    DetectorHome = path + "/bin/prism";
  }
  void Install(const std::string& extension, fs::perms perms = fs::perms::owner_all) {
    fs::copy_file(TEST_DETECTOR_PATH, "bin/prism" + extension);
    fs::permissions("bin/prism" + extension, perms);
  }
};

TEST(Autodetect, TheDetectorChangesTheRecord) {
  Detectors dir;
  Settings settings({}, {}, "Kelp");
  dir.Install("ANS");
  WriteFile("CITY.ANS", "art");
  const sauce::Record r = Detect("CITY.ANS");
  EXPECT_EQ(Text(r.Title, 35), Padded("Detected CITY.ANS", 35));
  EXPECT_EQ(r.TInfo4, 0);  // its standard input is empty
  // What autodetection set before it is still there.
  EXPECT_EQ(Text(r.Group, 20), Padded("Kelp", 20));
  EXPECT_EQ(uint32_t{r.FileSize}, 3u);
  EXPECT_EQ(r.TInfo1, 80);
  // The temporary record is gone.
  for (const auto& e : fs::directory_iterator(fs::temp_directory_path()))
    EXPECT_FALSE(e.path().filename().string().starts_with("prism-record-"));
}

TEST(Autodetect, AMissingOrFailingDetectorChangesNothing) {
  Detectors dir;
  Settings none;
  dir.Install("RIP", fs::perms::owner_read);  // not executable
  dir.Install("BIN");
  struct Case {
    std::string name;
  };
  ForEachCase(std::vector<Case>{{"CITY.ANS"},  // none installed
                                {"CITY.RIP"},
                                {"KILL.BIN"},  // killed after its change
                                {"SHORT.BIN"},   // leaves no whole record
                                {"JUNK.BIN"}},   // leaves no record
              [](const Case& c) {
                WriteFile(c.name, "art");
                const sauce::Record r = Detect(c.name);
                EXPECT_EQ(Text(r.Title, 35), std::string(35, ' '));
                EXPECT_EQ(uint32_t{r.FileSize}, 3u);
              });
}

// The children of process `pid` (its main thread's).
std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> children;
  for (pid_t child; list >> child;) children.push_back(child);
  return children;
}

std::vector<std::string> CommandLineOf(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::vector<std::string> arguments;
  for (std::string argument; std::getline(file, argument, '\0');) arguments.push_back(argument);
  return arguments;
}

// prism killed while a slow detector runs on a first record leaves nothing
// in the temporary directory (nor anywhere else) for a later run to trip on.
TEST(Autodetect, AKilledPrismLeavesNothingBehind) {
  Detectors dir;
  // The real program, with its INI and a detector beside it.
  const std::string prism = dir.path + "/bin/prism";
  std::error_code linked;
  fs::create_hard_link(PRISM_PATH, prism, linked);
  if (linked) fs::copy_file(PRISM_PATH, prism);
  fs::copy_file(TEST_SOURCE_DIR "/prism/prism.INI", prism + ".INI");
  dir.Install("ANS");
  fs::create_directory("art");
  WriteFile("art/SLOW.ANS", "slow art");  // the detector sleeps first

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int stream = 0; stream <= 2; ++stream)
    posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", stream ? O_WRONLY : O_RDONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, "art");
  std::string program = prism, set = "--set", value = "title=x", file = "SLOW.ANS";
  char* argv[] = {program.data(), set.data(), value.data(), file.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, prism.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The detector, once its program runs (rather than prism's copy of itself
  // on the way to it).
  std::vector<pid_t> detectors;
  std::vector<std::string> arguments;
  for (int waited = 0; waited < 5000; waited += 5) {
    usleep(5000);
    detectors = ChildrenOf(child);
    if (detectors.size() == 1) arguments = CommandLineOf(detectors[0]);
    if (!arguments.empty() && arguments[0].ends_with("prismANS")) break;
  }
  ASSERT_EQ(detectors.size(), 1u) << "the detector never started";
  // Its record is an unnamed file, handed over by its descriptor's path.
  ASSERT_EQ(arguments.size(), 3u);
  EXPECT_EQ(arguments[1], "SLOW.ANS");
  EXPECT_TRUE(arguments[2].starts_with("/proc/self/fd/")) << arguments[2];

  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  kill(detectors[0], SIGKILL);
  EXPECT_TRUE(fs::is_empty(dir.path + "/tmp"));
  EXPECT_EQ(testing_support::ReadFile("art/SLOW.ANS"), "slow art");
  EXPECT_EQ(std::distance(fs::directory_iterator("art"), fs::directory_iterator()), 1);
}

}  // namespace
