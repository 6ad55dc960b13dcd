// prism's edit form in a real terminal (tmux) on a copy of the samples: a
// first record filled in by autodetection, typed into and saved; changes
// dropped with Esc. And both programs' command lines without a terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/cases.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

using testing_support::ForEachCase;
using testing_support::ReadFile;
using testing_support::ShellQuote;
using testing_support::TmuxSession;
namespace fs = std::filesystem;

namespace {

// The samples in the source tree stay untouched, so each test can compare its working copy against
// them to prove which files prism changed.
const fs::path Samples = TEST_SOURCE_DIR "/samples";

// prism with its INI file in a directory of its own, and a copy of the
// samples to work on.
struct Installed {
  // Two separate directories from the same prefix: `bin` holds the program and its INI file, and
  // `work` holds the copied samples. The directory prism lives in is therefore never the one it
  // browses.
  testing_support::TempDir bin{"prism_edit_e2e"}, work{"prism_edit_e2e"};
  std::string prism = bin.path + "/prism";
  Installed() {
    // The INI file must sit beside the copied binary; the first e2e file shows that without it
    // prism reports the missing INI and exits with 1.
    fs::copy_file(PRISM_PATH, prism);
    fs::copy_file(TEST_SOURCE_DIR "/prism/prism.INI", bin.path + "/prism.INI");
    fs::copy(Samples, work.path, fs::copy_options::recursive);
  }
};

// Pads `text` with spaces to `width`, the way the record stores its fixed-width fields; for
// example, Padded("Wanderlee", 20) adds 11 spaces. It requires text.size() <= width, because a
// longer text makes the unsigned subtraction wrap around and the string constructor throw.
std::string Padded(const std::string& text, size_t width) {
  return text + std::string(width - text.size(), ' ');
}

TEST(PrismEditInTmux, AFirstRecordAutodetectedTypedIntoAndSaved) {
  Installed at;
  const std::string file = at.work.path + "/PIXEL.JPG";
  const std::string before = ReadFile(file);
  struct stat status;
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  // The file's modification time in local time, in two forms: CCYYMMDD as the record stores it,
  // and mm/dd/yyyy as the panel shows it. Autodetection fills the Date from this time.
  char date[16], shown[16];
  strftime(date, sizeof date, "%Y%m%d", localtime(&status.st_mtime));
  strftime(shown, sizeof shown, "%m/%d/%Y", localtime(&status.st_mtime));

  TmuxSession tmux(80, 25, at.work.path);
  tmux.Run(ShellQuote(at.prism));
  ASSERT_TRUE(tmux.WaitForText("FILE HAS NO SAUCE")) << tmux.Capture();
  // Eight Downs from "." reach PIXEL.JPG, past "..", OLDIES, BADSIZE, CITY, DOT, FRAME and LOGO;
  // it has no record, so Enter opens a fresh form.
  tmux.SendKeys({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down"});
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("F2 for selecting DataType/FileType, F10 to save")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText("Size   : " + std::to_string(before.size()))) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText(std::string("Date   : ") + shown)) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText("DataTyp: Bitmap")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText("FileTyp: JPG")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText("TInfo1 :    16 Pixel width")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText("TInfo2 :    16 Pixel height")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText("TInfo3 :    24 Pixel depth")) << tmux.Capture();

  // Typing goes into the Title field first, and Tab moves to Author.
  tmux.SendLiteral("Grey pixel");
  tmux.SendKeys({"Tab"});
  tmux.SendLiteral("Wanderlee");
  ASSERT_TRUE(tmux.WaitForText("Author : Wanderlee")) << tmux.Capture();
  tmux.SendKeys({"F10"});
  ASSERT_TRUE(tmux.WaitForText("[Del] to remove SAUCE")) << tmux.Capture();

  const std::string after = ReadFile(file);
  // 129 more bytes: one end-of-file byte and a 128-byte record, with no comment block because no
  // comment lines were typed.
  ASSERT_EQ(after.size(), before.size() + 129);
  EXPECT_EQ(after.substr(0, before.size()), before);
  // The end-of-file byte, the 7-byte "SAUCE00", then Title (35), Author (20), an empty Group (20)
  // and the 8-byte date, all padded with spaces.
  std::string record = "\x1ASAUCE00" + Padded("Grey pixel", 35) + Padded("Wanderlee", 20) +
                       std::string(20, ' ') + date;
  const uint32_t size = uint32_t(before.size());
  // FileSize is the original length, written as four little-endian bytes.
  for (int shift : {0, 8, 16, 24}) record += char((size >> shift) & 0xFF);
  // DataType, FileType, then TInfo1–3 as little-endian 16, 16 and 24 (matching the screen), TInfo4
  // 0, no comments and no flags. The 22 zero bytes follow, so the record totals
  // 1+7+35+20+20+8+4+12+22 = 129.
  record += std::string("\x02\x0B\x10\x00\x10\x00\x18\x00\x00\x00\x00\x00", 12);
  record += std::string(22, '\0');
  EXPECT_EQ(after.substr(before.size()), record);

  tmux.SendKeys({"Escape"});
  EXPECT_EQ(tmux.WaitForExit(10000), 0) << tmux.Capture();
}

// Text typed as UTF-8 is stored in code page 437 and shown back as typed;
// a character the code page lacks stores nothing.
TEST(PrismEditInTmux, CodePage437TextTypedAsUtf8) {
  Installed at;
  const std::string file = at.work.path + "/PIXEL.JPG";
  const std::string before = ReadFile(file);
  TmuxSession tmux(80, 24, at.work.path);
  tmux.Run(ShellQuote(at.prism));
  ASSERT_TRUE(tmux.WaitForText("FILE HAS NO SAUCE")) << tmux.Capture();
  tmux.SendKeys(std::vector<std::string>(8, "Down"));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("F10 to save")) << tmux.Capture();
  // The string is split before "1" so that it is not read as part of the \xAC hex escape. The
  // bytes are sent raw so that the UTF-8 reaches prism unchanged.
  tmux.SendBytes("Caf\xC3\xA9 \xE2\x82\xAC" "1");  // "Café €1"
  // The euro sign has no code page 437 character, so it vanishes; é survives.
  ASSERT_TRUE(tmux.WaitForText("Title  : Caf\xC3\xA9 1")) << tmux.Capture();
  tmux.SendKeys({"F10"});
  ASSERT_TRUE(tmux.WaitForText("[Del] to remove SAUCE")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText("Title  : Caf\xC3\xA9 1")) << tmux.Capture();
  const std::string after = ReadFile(file);
  ASSERT_EQ(after.size(), before.size() + 129);
  // The title starts 8 bytes past the original data, after the end-of-file byte and "SAUCE00".
  // Here é is stored as its code page byte 0x82.
  EXPECT_EQ(after.substr(before.size() + 8, 35), Padded("Caf\x82 1", 35));
  tmux.SendKeys({"Escape"});
  EXPECT_EQ(tmux.WaitForExit(10000), 0) << tmux.Capture();
}

TEST(PrismEditInTmux, EscAfterChangesLeavesTheFilesAsTheyWere) {
  Installed at;
  TmuxSession tmux(120, 40, at.work.path);
  tmux.Run(ShellQuote(at.prism));
  ASSERT_TRUE(tmux.WaitForText("FILE HAS NO SAUCE")) << tmux.Capture();
  // DOT.GIF has a record, PLAIN.ANS none: change both, leave with Esc.
  // The list: ".", "..", OLDIES, then the files by name.
  for (const std::vector<std::string>& way :
       {std::vector<std::string>{"Down", "Down", "Down", "Down", "Down"},
        std::vector<std::string>(9, "Down")}) {
    tmux.SendKeys(way);
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitForText("F10 to save")) << tmux.Capture();
    // A new title, three Tabs to another field, and "13" typed there. F2 then opens the type
    // picker, End chooses its last entry and Enter takes it, which the panel shows as Executable.
    tmux.SendLiteral("Not to be kept");
    tmux.SendKeys({"Tab", "Tab", "Tab"});
    tmux.SendLiteral("13");
    tmux.SendKeys({"F2", "End", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("FileTyp: Executable")) << tmux.Capture();
    // Esc leaves the form without F10; the comparison after exit proves nothing of either form was
    // written.
    tmux.SendKeys({"Escape"});
    ASSERT_TRUE(tmux.WaitForText("[Del] to remove SAUCE")) << tmux.Capture();
    tmux.SendKeys({"Home"});
  }
  tmux.SendKeys({"Escape"});
  EXPECT_EQ(tmux.WaitForExit(10000), 0) << tmux.Capture();
  // Every sample file, in subdirectories too, must equal its working copy byte for byte.
  for (const auto& entry : fs::recursive_directory_iterator(Samples)) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(ReadFile(at.work.path / fs::relative(entry.path(), Samples)),
                ReadFile(entry.path()))
          << entry.path();
    }
  }
}

TEST(PrismEditInTmux, StartsInTheDirectoryGiven) {
  Installed at;
  // The session starts in `bin`, so only the argument can lead prism to OLDIES.
  TmuxSession tmux(80, 25, at.bin.path);
  tmux.Run(ShellQuote(at.prism) + " " + ShellQuote(at.work.path + "/OLDIES"));
  ASSERT_TRUE(tmux.WaitForText("WAVE    .ANS")) << tmux.Capture();
  // The panel shows the starting directory's full path between spaces.
  EXPECT_TRUE(tmux.WaitForText(" " + at.work.path + "/OLDIES ")) << tmux.Capture();
  tmux.SendKeys({"Home", "Down", "Enter"});  // ".." highlights OLDIES
  ASSERT_TRUE(tmux.WaitForText("CITY    .ANS")) << tmux.Capture();
  // Going up from OLDIES leaves OLDIES highlighted, so this Enter goes back into it.
  tmux.SendKeys({"Enter"});
  EXPECT_TRUE(tmux.WaitForText("WAVE    .ANS")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  EXPECT_EQ(tmux.WaitForExit(10000), 0) << tmux.Capture();
}

// Without a terminal: standard output, standard error and the exit code.
TEST(CommandLine, HelpVersionAndUnknownOptions) {
  struct Case {
    std::string name, program, arguments, out, error;
    int code;
  };
  const std::string prism = PRISM_PATH, enlist = ENLIST_PATH;
  ForEachCase(
      std::vector<Case>{
          {"prism --help", prism, "--help", "Usage: prism [DIR]\n", "", 0},
          {"prism --version", prism, "--version", "prism V1.10\n", "", 0},
          {"prism unknown option", prism, "-x", "",
           "prism: unknown option -x\nUsage: prism [DIR]\n", 2},
          {"prism unknown long option", prism, "--colour", "",
           "prism: unknown option --colour\nUsage: prism [DIR]\n", 2},
          {"prism two directories", prism, "/ /tmp", "",
           "prism: unexpected operand /tmp\nUsage: prism [DIR]\n", 2},
          {"prism help after operands", prism, "/ /tmp --help", "Usage: prism [DIR]\n", "", 0},
          {"prism missing directory", prism, "/nowhere", "",
           "prism: /nowhere: No such file or directory\n", 2},
          {"enlist --help", enlist, "--help", "Usage: enlist\n", "", 0},
          {"enlist --version", enlist, "--version", "enlist 1.0\n", "", 0},
          {"enlist unknown option", enlist, "-x", "",
           "enlist: unknown option -x\nUsage: enlist\n", 2},
          {"enlist operand", enlist, "file", "",
           "enlist: unexpected operand file\nUsage: enlist\n", 2},
      },
      [](const Case& c) {
        int status = 0;
        // Standard input comes from /dev/null, so neither program gets a terminal to read from.
        const std::string command = ShellQuote(c.program) + " " + c.arguments + " </dev/null";
        // Standard error is discarded so that only standard output is captured; `status` comes
        // from this run.
        const std::string out = testing_support::ShellOutput(command + " 2>/dev/null", &status);
        EXPECT_EQ(WEXITSTATUS(status), c.code);
        // The order of redirections matters: 2>&1 first points standard error at the pipe, then
        // >/dev/null drops standard output, leaving only standard error captured.
        const std::string error = testing_support::ShellOutput(command + " 2>&1 >/dev/null");
        // The first lines of each, where the usage has more.
        EXPECT_EQ(out.substr(0, c.out.size()), c.out);
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
        // An expected empty stream must be wholly empty, not just begin with nothing.
        if (c.out.empty()) {
          EXPECT_EQ(out, "");
        }
        if (c.error.empty()) {
          EXPECT_EQ(error, "");
        }
      });
}

}  // namespace
