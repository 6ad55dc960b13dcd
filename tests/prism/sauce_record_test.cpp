// prism's one in-memory SAUCE record on real files: clearing it, what
// writing leaves in memory, removing with its messages, the sample
// directory, and ansilove's view of what prism writes. (The library's
// reading and writing alone are tested in tests/sauce.) The fixtures are
// built field by field in a temporary directory.
#include "prism/screen/sauce_record.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/headless_presenter.h"
#include "prism/screen/editor_screen.h"
#include "prism/screen/messages.h"
#include "tests/support/awkward_files.h"
#include "tests/support/sauce_fixtures.h"
#include "tests/support/screen.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

using namespace console;
using testing_support::AttrAt;
using testing_support::RowText;
namespace fs = std::filesystem;
using namespace testing_support::sauce_fixtures;
using testing_support::Unprivileged;
using testing_support::UnshrinkableFile;

namespace {

// Made on first use, removed when the suite ends.
std::string TempDirectory() {
  // The function-local static is built on the first call and removed at exit, so every test in the
  // suite shares one directory.
  static testing_support::TempDir directory("sauce_record_test");
  // Being a static initialiser, the chmod runs only once, on the first call.
  static bool opened = chmod(directory.path.c_str(), 0755) == 0;  // for the unprivileged user below
  (void)opened;
  return directory.path;
}

// The chmod makes an existing file writable again, for example one left at 0444. On a new path it
// fails, and that is ignored.
std::string WriteFile(const std::string& name, const std::string& bytes) {
  std::string path = TempDirectory() + "/" + name;
  chmod(path.c_str(), 0644);
  testing_support::WriteFile(path, bytes);
  return path;
}

using testing_support::ReadFile;

// Reads SauceRecord as the 128 bytes of a record; comparing these with Record{}.Bytes() relies on
// sauce::Record having exactly the file layout.
std::string RecordBytes() { return std::string(reinterpret_cast<char*>(&SauceRecord), 128); }
std::string BlockId() { return std::string(CommentBlock.ID, 5); }
// `n` counts from 1, as the comment lines are numbered.
std::string CommentLine(int n) { return std::string(CommentBlock.Lines[n - 1], sauce::CommentLineLength); }
void SetCommentLine(int n, const std::string& text) {
  std::memcpy(CommentBlock.Lines[n - 1], Field(text, sauce::CommentLineLength).data(), sauce::CommentLineLength);
}

// Runs RemoveSauce on the headless console; the message it shows, if any,
// is read from the status line and answered with Enter.
struct Removal {
  // whiteOnRed is ANDed over each status-line cell, so it stays true when no message is shown.
  bool result = false;
  std::string message, question;
  bool whiteOnRed = true;
};

// Runs RemoveSauce headless and answers up to two waits: the message, taken with Enter, then the
// repair question, answered 'n'. A third wait fails the test.
Removal Remove(const std::string& path, bool checkOnly) {
  Removal removal;
  HeadlessRun run([&] {
    SetUpScreenWriter();
    removal.result = RemoveSauce(path, checkOnly);
  });
  // RunUntilWaiting is true when the program stops for a key. The message fills columns 2 to 66
  // and "Press [Enter]" starts at column 67; trailing blanks are trimmed.
  if (run.RunUntilWaiting()) {
    std::string row = RowText(StatusLine);
    EXPECT_EQ(row.substr(66, 13), "Press [Enter]");
    removal.message = row.substr(1, 65);
    removal.message.erase(removal.message.find_last_not_of(' ') + 1);
    for (int column = 1; column <= 80; ++column)
      removal.whiteOnRed = removal.whiteOnRed && AttrAt(column, StatusLine) == 0x4F;
    run.Type(Key(PcKey::Enter));
    // After a wrong FileSize, the question whether to repair it: no.
    if (run.RunUntilWaiting()) {
      removal.question = RowText(StatusLine);
      removal.question.erase(removal.question.find_last_not_of(' ') + 1);
      run.Type(Char('n'));
      EXPECT_FALSE(run.RunUntilWaiting()) << "a third message";
    }
  }
  // The run must also end with status 0, whatever RemoveSauce returned.
  EXPECT_EQ(run.Finish(), 0);
  return removal;
}

// ---- Clearing -------------------------------------------------------------

TEST(ClearSauce, GivesTheBlankRecordAndCommentBlock) {
  // 0x55 in every byte exposes any byte that ClearSauce leaves unwritten.
  std::memset(&SauceRecord, 0x55, sizeof SauceRecord);
  std::memset(&CommentBlock, 0x55, sizeof CommentBlock);
  RecordPos = 7;
  CommentPos = 9;
  ClearSauce();
  // 7 + 83 + 38 = 128: the ID and version, then title, author, group and date as spaces, then
  // every numeric field and the filler as zero.
  EXPECT_EQ(RecordBytes(), "SAUCE00" + std::string(35 + 20 + 20 + 8, ' ') + std::string(38, '\0'));
  EXPECT_EQ(RecordBytes(), Record{}.Bytes());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&CommentBlock), sizeof CommentBlock),
            "COMNT" + std::string(sauce::MaxCommentLines * sauce::CommentLineLength, ' '));
  // −1 means that no record or comment block is at a known position.
  EXPECT_EQ(RecordPos, -1);
  EXPECT_EQ(CommentPos, -1);
}

// ---- Writing --------------------------------------------------------------

// Found by fuzzing: a block read without its "COMNT" is written with it, and
// memory must then hold what the file holds.
TEST(WriteSauce, LeavesInMemoryWhatItWrote) {
  // 40 art bytes, an end-of-file byte, then a two-line block whose ID is "XXXXX" where "COMNT"
  // belongs, then a record announcing those two lines.
  const std::string path = WriteFile(
      "NOID.ANS", Art(40) + "\x1A" + Block(2, "XXXXX") + Record{.fileSize = 40, .comments = 2}.Bytes());
  ASSERT_TRUE(ReadSauce(path));
  EXPECT_EQ(BlockId(), "XXXXX");
  ASSERT_TRUE(WriteSauce(path));
  // Snapshot of memory straight after writing, to compare with a fresh read of the file.
  const std::string written = RecordBytes() + BlockId() + CommentLine(1) + CommentLine(2);
  ASSERT_TRUE(ReadSauce(path));
  EXPECT_EQ(RecordBytes() + BlockId() + CommentLine(1) + CommentLine(2), written);
  EXPECT_EQ(BlockId(), "COMNT");
}

// ---- Removing -------------------------------------------------------------

TEST(RemoveSauce, ChecksTheSizeAndCutsTheFileBackToItsOwnData) {
  const std::string art = Art(250);
  const std::string withEof = art + "\x1A" + Record{.fileSize = 250}.Bytes();
  const std::string wrongSize = "File size according to SAUCE record is not correct";
  struct Case {
    const char* what;
    std::string file;
    bool checkOnly, result;
    std::string message, after;
  };
  // With 250 art bytes and an end-of-file byte, only FileSize 250 is accepted. 249 and 252 are
  // rejected, and so is 384 = 251 + 133, which counts the end-of-file byte and the two-line block
  // (5 + 2·64) as well. A cut keeps the art without the end-of-file byte or the newline before a
  // block.
  const Case cases[] = {
      {"no record", art, false, true, "File does not contain SAUCE", art},
      {"no record, check", art, true, true, "", art},
      {"end-of-file byte and record, check", withEof, true, true, "", withEof},
      {"end-of-file byte and record", withEof, false, true, "", art},
      {"another byte before a comment block",
       art + "\n" + Block(4) + Record{.fileSize = 250, .comments = 4}.Bytes(), false, true, "",
       art},
      {"no byte between data and record", art + Record{.fileSize = 250}.Bytes(), false, true, "",
       art},
      {"size one short", art + "\x1A" + Record{.fileSize = 249}.Bytes(), false, false, wrongSize,
       art + "\x1A" + Record{.fileSize = 249}.Bytes()},
      {"size too large, check", art + "\x1A" + Record{.fileSize = 252}.Bytes(), true, false,
       wrongSize, art + "\x1A" + Record{.fileSize = 252}.Bytes()},
      {"size of the record's place with comments announced",
       art + "\x1A" + Block(2) + Record{.fileSize = 251 + 133, .comments = 2}.Bytes(), false,
       false, wrongSize,
       art + "\x1A" + Block(2) + Record{.fileSize = 251 + 133, .comments = 2}.Bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = WriteFile("REMOVE.ANS", c.file);
    Removal removal = Remove(path, c.checkOnly);
    EXPECT_EQ(removal.result, c.result);
    EXPECT_EQ(removal.message, c.message);
    // The repair question follows exactly the wrong-size message, in check-only mode too.
    EXPECT_EQ(removal.question.starts_with(" FileSize says "), c.message == wrongSize);
    EXPECT_TRUE(removal.whiteOnRed);
    // The file is unchanged unless a cut was accepted, and check-only runs never cut.
    EXPECT_EQ(ReadFile(path), c.after);
  }
}

TEST(RemoveSauce, ReportsAFileThatCannotBeCut) {
  const std::string file = Art(80) + "\x1A" + Record{.fileSize = 80}.Bytes();
  // Removal must fail with an error naming the path and leave every byte in place when the file
  // cannot be shortened.
  UnshrinkableFile sealed(file);
  Removal removal = Remove(sealed.path, false);
  EXPECT_FALSE(removal.result);
  EXPECT_EQ(removal.message, "Error removing SAUCE from " + sealed.path);
  EXPECT_TRUE(removal.whiteOnRed);
  EXPECT_EQ(ReadFile(sealed.path), file);

  // Permission bits stop only a process without root rights, so the read-only case runs as an
  // ordinary user.
  std::string path = WriteFile("RDONLY.ANS", file);
  chmod(path.c_str(), 0444);
  Unprivileged user;
  if (!user.ok) GTEST_SKIP() << "cannot work as an ordinary user";
  // A check-only run reads but does not write, so a read-only file passes it.
  EXPECT_TRUE(Remove(path, true).result);
  removal = Remove(path, false);
  EXPECT_FALSE(removal.result);
  EXPECT_EQ(removal.message, WithReason("Error opening " + path, "read-only"));
  EXPECT_TRUE(removal.whiteOnRed);
  EXPECT_EQ(ReadFile(path), file);
}

// A record past the 2 GiB that RecordPos holds is not taken for one: its
// FileSize could match a wrapped position and cut the data.
TEST(RemoveSauce, LeavesAFileBeyondTheRecordPositionsRangeAlone) {
  // The file ends 1000 bytes past 4 GiB. FileSize is (2^32 + 1000 − 129) truncated to 32 bits,
  // which names an offset near the file's start.
  const off_t size = (off_t(1) << 32) + 1000;
  std::string path = TempDirectory() + "/HUGE.ANS";
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  std::string tail = "\x1A" + Record{.fileSize = uint32_t(size - 129)}.Bytes();  // 871
  // Writing only the last 129 bytes leaves the file sparse where the filesystem supports it;
  // anywhere else the test is skipped.
  bool made = pwrite(fd, tail.data(), tail.size(), size - 129) == ssize_t(tail.size());
  close(fd);
  if (!made) {
    unlink(path.c_str());
    GTEST_SKIP() << "no sparse 4 GiB file here";
  }
  // The record past RecordPos's range must be reported as absent, leaving the file at its full
  // size.
  Removal removal = Remove(path, false);
  EXPECT_TRUE(removal.result);
  EXPECT_EQ(removal.message, "File does not contain SAUCE");
  EXPECT_EQ(fs::file_size(path), uintmax_t(size));
  unlink(path.c_str());
}

// ---- The sample directory -------------------------------------------------

const std::string SampleDirectory = std::string(TEST_SOURCE_DIR) + "/samples";

// `consistent` is the check-only verdict on FileSize, so BADSIZE.ANS reads as a record but fails
// the check.
TEST(SampleDirectory, FilesCarryTheRecordsItsReadmeDescribes) {
  struct Case {
    const char* name;
    bool hasRecord;
    int comments;
    bool consistent;
  };
  const Case cases[] = {
      {"CITY.ANS", true, 0, true},         {"LOGO.ANS", true, 12, true},
      {"sunset-over-the-harbour.ans", true, 0, true},
      {"PLAIN.ANS", false, 0, true},       {"BADSIZE.ANS", true, 0, false},
      {"FRAME.BIN", true, 0, true},        {"TILES.XB", false, 0, true},
      {"DOT.GIF", true, 0, true},          {"PIXEL.JPG", false, 0, true},
      {"OLDIES/WAVE.ANS", true, 0, true},  {"OLDIES/NOTES.TXT", false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = SampleDirectory + "/" + c.name;
    ASSERT_TRUE(fs::is_regular_file(path));
    ASSERT_EQ(ReadSauce(path), c.hasRecord);
    if (!c.hasRecord) continue;
    EXPECT_EQ(SauceRecord.Comments, c.comments);
    // CommentPos is set exactly when comments are announced.
    EXPECT_EQ(CommentPos >= 0, c.comments > 0);
    EXPECT_EQ(Remove(path, true).result, c.consistent);
  }
  ASSERT_TRUE(ReadSauce(SampleDirectory + "/LOGO.ANS"));
  // Line twelve lies beyond the ten lines the panel shows, yet reading keeps it.
  EXPECT_EQ(CommentLine(12), Field("Line twelve: not shown, kept.", 64));
}

// Regenerates the samples in the temporary directory and compares each file byte for byte; equal
// counts catch committed files that the generator no longer makes.
TEST(SampleDirectory, IsWhatItsGeneratorWrites) {
  const std::string out = TempDirectory() + "/samples";
  const std::string command = "python3 '" + std::string(TEST_SOURCE_DIR) +
                              "/tools/make_samples.py' '" + out + "' 2>&1";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "python3 cannot run the generator";
  int compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), out).string();
    EXPECT_EQ(ReadFile(entry.path().string()), ReadFile(SampleDirectory + "/" + relative))
        << relative;
    ++compared;
  }
  int committed = 0;
  for (const auto& entry : fs::recursive_directory_iterator(SampleDirectory))
    committed += entry.is_regular_file();
  EXPECT_EQ(compared, committed);
}

// ---- Against an outside reader: Debian's ansilove -------------------------

const char* const AnsiloveExamples = "/usr/share/doc/ansilove/examples";

// The fields `ansilove -s` prints, by name; empty when it finds no record.
std::map<std::string, std::string> AnsiloveFields(const std::string& path) {
  // Parses "Name: value" lines. After a "Comments: " line, each following non-empty line is
  // appended to Comments until an empty line ends them.
  std::string output =
      testing_support::ShellOutput("ansilove -s " + testing_support::ShellQuote(path) + " 2>&1");
  std::map<std::string, std::string> fields;
  std::istringstream lines(output);
  std::string line;
  bool inComments = false;
  while (std::getline(lines, line)) {
    if (inComments && !line.empty()) {
      fields["Comments"] += line;
      continue;
    }
    inComments = false;
    size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    fields[line.substr(0, colon)] = line.substr(colon + 2);
    inComments = line.starts_with("Comments: ");
  }
  return fields;
}

// strnlen stops at the first NUL or at `width`, so a field with no NUL is taken whole.
std::string UpToNul(const char* field, size_t width) {
  return std::string(field, strnlen(field, width));
}

// The in-memory record in ansilove's terms: numbers in decimal, flags in
// binary, flags and TInfo values only when not 0, TInfoS from the filler.
std::map<std::string, std::string> OurFields() {
  // Builds the map that `ansilove -s` prints, with the same keys and formats, so the two maps can
  // be compared with one EXPECT_EQ.
  const sauce::Record& r = SauceRecord;
  std::map<std::string, std::string> fields = {
      {"Id", std::string(r.ID, 5) + " v" + std::string(r.Version, 2)},
      {"Title", UpToNul(r.Title, 35)},
      {"Author", UpToNul(r.Author, 20)},
      {"Group", UpToNul(r.Group, 20)},
      {"Date", UpToNul(r.Date, 8)},
      {"Datatype", std::to_string(r.DataType)},
      {"Filetype", std::to_string(r.FileType)},
      {"Tinfos", UpToNul(reinterpret_cast<const char*>(r.Filler), 22)},
  };
  if (r.Flags) {
    fields["Flags"] = "0b";
    // Eight binary digits, most significant bit first: 0x1B gives "0b00011011".
    for (int bit = 7; bit >= 0; --bit) fields["Flags"] += char('0' + (r.Flags >> bit & 1));
  }
  const uint16_t tinfo[4] = {r.TInfo1, r.TInfo2, r.TInfo3, r.TInfo4};
  for (int i = 0; i < 4; ++i)
    if (tinfo[i]) fields["Tinfo" + std::to_string(i + 1)] = std::to_string(tinfo[i]);
  // The comment lines are joined unpadded-free, spaces included, as stored in memory.
  for (int n = 1; n <= r.Comments; ++n) fields["Comments"] += CommentLine(n);
  return fields;
}

// Needs ansilove's example files with and without a record, and checks reading, an unchanged
// rewrite and an edited write against ansilove.
TEST(AnsiloveExamples, ReadAndWrittenRecordsAgreeWithAnsilove) {
  if (!fs::exists("/usr/bin/ansilove") || !fs::is_directory(AnsiloveExamples))
    GTEST_SKIP() << "Debian's ansilove is not installed";
  int withRecord = 0, without = 0;
  for (const auto& entry : fs::recursive_directory_iterator(AnsiloveExamples)) {
    if (entry.path().extension() != ".ans") continue;
    const std::string original = entry.path().string();
    SCOPED_TRACE(original);
    const std::string bytes = ReadFile(original);
    const std::map<std::string, std::string> theirs = AnsiloveFields(original);
    const std::string copy = WriteFile("EXAMPLE.ANS", bytes);

    // ansilove found no record, so prism must agree, and then it writes a new record to the copy.
    if (theirs.empty()) {
      ++without;
      ASSERT_FALSE(ReadSauce(original));
      // A first record, as autodetection would start it.
      ClearSauce();
      SauceRecord.FileSize = uint32_t(bytes.size());
      SauceRecord.DataType = 1;
      SauceRecord.FileType = 1;
      SauceRecord.TInfo1 = 80;
      SauceRecord.TInfo2 = 25;
      std::memcpy(SauceRecord.Date, "19960704", 8);
      std::memcpy(SauceRecord.Title, "Added by prism", 14);
    } else {
      ++withRecord;
      ASSERT_TRUE(ReadSauce(original));
      EXPECT_EQ(OurFields(), theirs);
      // The check-only run must accept the FileSize of every record ansilove reads.
      ASSERT_TRUE(Remove(copy, true).result);
      ASSERT_TRUE(ReadSauce(copy));
      // Rewriting an unchanged record must give back the original file byte for byte.
      ASSERT_TRUE(WriteSauce(copy));
      EXPECT_EQ(ReadFile(copy), bytes);
      EXPECT_EQ(AnsiloveFields(copy), theirs);
      // An edited title and two comment lines.
      std::memcpy(SauceRecord.Title, "Edited by prism", 15);
      SetCommentLine(1, "first line");
      SetCommentLine(3, "third line");
    }
    // Taken before writing: the first FileSize bytes are the art, which writing must not alter.
    const uint32_t dataLength = SauceRecord.FileSize;
    ASSERT_TRUE(WriteSauce(copy));
    std::map<std::string, std::string> ours = OurFields();
    ASSERT_TRUE(ReadSauce(copy));
    // Reading back and ansilove must both see exactly what memory held when it was written.
    EXPECT_EQ(OurFields(), ours);
    EXPECT_EQ(AnsiloveFields(copy), ours);
    EXPECT_EQ(ReadFile(copy).substr(0, dataLength), bytes.substr(0, dataLength));
  }
  // Both kinds are required, so a corpus lacking either one cannot pass without testing it.
  EXPECT_GT(withRecord, 0);
  EXPECT_GT(without, 0);
}

}  // namespace
