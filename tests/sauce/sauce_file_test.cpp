// The SAUCE library on real files, without the screen: every change is the
// whole or nothing, and what failed comes back as a value.
#include "sauce/sauce_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "sauce/test_hooks.h"
#include "tests/support/awkward_files.h"
#include "tests/support/sauce_fixtures.h"
#include "tests/support/temp_dir.h"

using namespace testing_support::sauce_fixtures;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::Unprivileged;
using testing_support::UnshrinkableFile;
using testing_support::WriteFile;
namespace fs = std::filesystem;

namespace {

// Loads a path once on construction and keeps every output of Load, so a test can edit the record
// and block and hand them to Store.
struct Loaded {
  sauce::Record record;
  sauce::CommentBlock block;
  sauce::Place place;
  sauce::Result result;
  explicit Loaded(const std::string& path) { result = sauce::Load(path, record, block, place); }
  // n counts from 1, and Field pads the text to the full line length.
  void SetLine(int n, const std::string& text) {
    std::memcpy(block.Lines[n - 1], Field(text, sauce::CommentLineLength).data(), sauce::CommentLineLength);
  }
  // A record is 128 bytes, the last 128 of any file that has one.
  std::string RecordBytes() const { return std::string(reinterpret_cast<const char*>(&record), 128); }
  std::string BlockId() const { return std::string(block.ID, 5); }
  std::string CommentLine(int n) const { return std::string(block.Lines[n - 1], sauce::CommentLineLength); }
};

// One directory for the suite, made on first use and open to the
// unprivileged user some tests become.
std::string SuiteDirectory() {
  // Static, so the directory lives for the whole test program and is made only on the first call.
  static testing_support::TempDir directory("sauce_file_test");
  // Set once so that a test running as the unprivileged user can reach its files.
  static bool opened = chmod(directory.path.c_str(), 0755) == 0;
  (void)opened;
  return directory.path;
}

// `bytes` as the file `name` of the suite's directory; its path.
std::string SuiteFile(const std::string& name, const std::string& bytes) {
  std::string path = SuiteDirectory() + "/" + name;
  // Made writable first, so a file an earlier test left read-only can be overwritten.
  chmod(path.c_str(), 0644);
  WriteFile(path, bytes);
  return path;
}

// 300 bytes of art, the end-of-file byte, a two-line comment block and a record whose FileSize and
// Comments agree with them.
const std::string Commented =
    Art(300) + "\x1A" + Block(2) + Record{.title = "Two lines", .fileSize = 300, .comments = 2}.Bytes();

// ---- Reading ----------------------------------------------------------------

TEST(LoadSauce, FindsTheRecordAndItsAnnouncedCommentLines) {
  const std::string art400 = Art(400);
  struct Case {
    const char* what;
    std::string file;
    bool found;
    // -1 stands for no position, and commentPos stays -1 when there is no comment block.
    int32_t recordPos = -1, commentPos = -1;
    std::string blockId = "COMNT";
    std::vector<std::string> lines = {};  // the rest stay blank
  };
  std::vector<std::string> twenty, all;
  for (int n = 1; n <= 255; ++n) (n <= 20 ? twenty : all).push_back(Line(n));
  all.insert(all.begin(), twenty.begin(), twenty.end());
  // recordPos is the file size less 128. For three lines the file is 200 + 1 + 5 + 3*64 + 128 =
  // 526 bytes, so the record is at 398, and the block starts right after the end-of-file byte, at
  // 201.
  const Case cases[] = {
      {"shorter than a record", "SAUCE00" + std::string(120, ' '), false},
      {"empty", "", false},
      {"the record alone", Record{}.Bytes(), true, 0},
      {"a lower-case identifier", Art(50) + "\x1A" + Record{.id = "sauce", .fileSize = 50}.Bytes(),
       false},
      {"art, end-of-file byte, record of another version",
       Art(300) + "\x1A" + Record{.version = "99", .title = "City", .fileSize = 300}.Bytes(), true,
       301},
      {"three comment lines",
       Art(200) + "\x1A" + Block(3) + Record{.fileSize = 200, .comments = 3}.Bytes(), true, 398,
       201, "COMNT", {Line(1), Line(2), Line(3)}},
      {"three lines without COMNT", art400 + Record{.fileSize = 203, .comments = 3}.Bytes(), true,
       400, 203, art400.substr(203, 5),
       {art400.substr(208, 64), art400.substr(272, 64), art400.substr(336, 64)}},
      {"twenty comment lines",
       Art(10) + "\x1A" + Block(20) + Record{.fileSize = 10, .comments = 20}.Bytes(), true,
       11 + 5 + 20 * 64, 11, "COMNT", twenty},
      {"255 comment lines",
       Art(10) + "\x1A" + Block(255) + Record{.fileSize = 10, .comments = 255}.Bytes(), true,
       11 + 5 + 255 * 64, 11, "COMNT", all},
      {"more lines announced than the file holds", Art(100) + Record{.comments = 5}.Bytes(), true,
       100},
      {"fields padded with NUL bytes",
       Art(5) + "\x1A" +
           Record{.title = "Harbour", .author = "Wanderlee", .group = "Kelp", .pad = '\0',
                  .fileSize = 5, .filler = "IBM VGA"}
               .Bytes(),
       true, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = SuiteFile("READ.ANS", c.file);
    const Loaded loaded(path);
    // Only presence is compared here; the remaining checks apply to found records.
    ASSERT_EQ(bool(loaded.result), c.found);
    // Loading never changes the file, whether a record is found or not.
    EXPECT_EQ(ReadFile(path), c.file);
    if (!c.found) continue;
    EXPECT_EQ(loaded.RecordBytes(), c.file.substr(c.file.size() - 128));
    EXPECT_EQ(loaded.place.recordPos, c.recordPos);
    EXPECT_EQ(loaded.place.commentPos, c.commentPos);
    // Without COMNT the block is still placed by the announced count, 400 - 5 - 3*64 = 203, and
    // its identifier is whatever art bytes sit there. When the file has too few bytes for the
    // announced lines, the record is found but commentPos stays -1.
    EXPECT_EQ(loaded.BlockId(), c.blockId);
    // Every one of MaxCommentLines lines is checked, and those past the file's count must be 64
    // spaces.
    for (int n = 1; n <= sauce::MaxCommentLines; ++n) {
      std::string expected = n <= int(c.lines.size()) ? c.lines[n - 1] : std::string(64, ' ');
      ASSERT_EQ(loaded.CommentLine(n), expected) << "line " << n;
    }
  }
}

TEST(LoadSauce, NamesThatAreNotFilesWithARecordGiveNone) {
  std::string fifo = SuiteDirectory() + "/PIPE.ANS";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // A FIFO must not hang the reader waiting for a writer.
  for (const std::string& name : {std::string(), SuiteDirectory() + "/MISSING.ANS",
                                   SuiteDirectory(), fifo}) {
    sauce::Record record;
    sauce::CommentBlock block;
    // Starts at 3,3 to show that a failed Load sets recordPos back to -1.
    sauce::Place place{3, 3};
    EXPECT_FALSE(sauce::Load(name, record, block, place)) << name;
    EXPECT_EQ(place.recordPos, -1);
  }
  unlink(fifo.c_str());
}

// ---- Writing ----------------------------------------------------------------

TEST(StoreSauce, WritesBackWhatWasReadByteForByteAndTwiceTheSame) {
  // Covers no comments, 3 and 20 lines, the largest count of 255, NUL padding with flags, and a
  // record with only the end-of-file byte before it.
  const std::string files[] = {
      Art(300) + "\x1A" + Record{.title = "City", .fileSize = 300, .tinfo1 = 80}.Bytes(),
      Art(200) + "\x1A" + Block(3) + Record{.fileSize = 200, .comments = 3}.Bytes(),
      Art(90) + "\x1A" + Block(20) + Record{.fileSize = 90, .comments = 20}.Bytes(),
      Art(90) + "\x1A" + Block(255) + Record{.fileSize = 90, .comments = 255}.Bytes(),
      Art(5) + "\x1A" +
          Record{.version = "01", .title = "Harbour", .pad = '\0', .fileSize = 5,
                 .flags = 0x12, .filler = "IBM VGA"}
              .Bytes(),
      "\x1A" + Record{.date = "19960704", .dataType = 5, .fileType = 80}.Bytes(),
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file.size());
    std::string path = SuiteFile("ROUND.ANS", file);
    Loaded loaded(path);
    ASSERT_TRUE(loaded.result);
    // Storing twice shows the write is stable: the second Store reads the first one's output and
    // rewrites the same bytes.
    ASSERT_TRUE(sauce::Store(path, loaded.record, loaded.block));
    EXPECT_EQ(ReadFile(path), file);
    ASSERT_TRUE(sauce::Store(path, loaded.record, loaded.block));
    EXPECT_EQ(ReadFile(path), file);
  }
}

TEST(StoreSauce, CountsCommentLinesUpToTheLastOneThatIsNotBlank) {
  const std::string art = Art(120);
  const std::string old = art + "\x1A" + Block(20) + Record{.fileSize = 120, .comments = 20}.Bytes();
  struct Case {
    std::vector<int> written;  // lines given text, all others blank
    int comments;
  };
  // {1, 12} gives 12 because blank lines below the last written line still count and blank lines
  // after it do not. {} drops the block entirely.
  for (const Case& c : {Case{{}, 0}, Case{{3}, 3}, Case{{1, 12}, 12}, Case{{255}, 255}}) {
    SCOPED_TRACE(c.comments);
    std::string path = SuiteFile("COUNT.ANS", old);
    Loaded loaded(path);
    ASSERT_TRUE(loaded.result);
    // Every line is blanked first so only the listed lines carry text.
    for (int n = 1; n <= sauce::MaxCommentLines; ++n) loaded.SetLine(n, "");
    // The expected block is COMNT and c.comments blank lines, with the written lines then put in
    // place.
    std::string block = "COMNT" + std::string(64 * c.comments, ' ');
    for (int n : c.written) {
      loaded.SetLine(n, "line " + std::to_string(n));
      block.replace(5 + 64 * (n - 1), 64, Field("line " + std::to_string(n), 64));
    }
    ASSERT_TRUE(sauce::Store(path, loaded.record, loaded.block));
    EXPECT_EQ(loaded.record.Comments, c.comments);
    std::string record = Record{.fileSize = 120, .comments = uint8_t(c.comments)}.Bytes();
    // With zero comments neither the block nor its identifier is written, so the file shrinks from
    // the 20-line trailer.
    EXPECT_EQ(ReadFile(path), art + "\x1A" + (c.comments ? block : "") + record);
  }
}

TEST(StoreSauce, AddsARecordToAFileWithoutOne) {
  const std::string art = Art(777);
  std::string path = SuiteFile("PLAIN.ANS", art);
  sauce::Record record;
  sauce::CommentBlock block;
  sauce::Blank(record, block);
  // Set to the art's length, because Store refuses a FileSize that does not fit the file.
  record.FileSize = 777;
  std::memcpy(record.Title, "Sunset", 6);
  ASSERT_TRUE(sauce::Store(path, record, block));
  const std::string expected = Record{.title = "Sunset", .fileSize = 777}.Bytes();
  // The end-of-file byte goes in before the first record.
  EXPECT_EQ(ReadFile(path), art + "\x1A" + expected);
}

TEST(StoreSauce, ABlockReadWithoutCommentIdIsWrittenAsAProperOne) {
  const std::string art = Art(400);
  // There is no end-of-file byte and no COMNT, so the three announced lines are taken from the art
  // from 208 onward.
  std::string path = SuiteFile("NOCOMNT.ANS", art + Record{.fileSize = 203, .comments = 3}.Bytes());
  Loaded loaded(path);
  ASSERT_TRUE(loaded.result);
  ASSERT_TRUE(sauce::Store(path, loaded.record, loaded.block));
  const std::string record = Record{.fileSize = 203, .comments = 3}.Bytes();
  // The art is kept up to FileSize, 203. An end-of-file byte and COMNT are added and the five
  // bytes that stood in for the identifier are dropped, so the file grows by one byte.
  EXPECT_EQ(ReadFile(path), art.substr(0, 203) + "\x1A" + "COMNT" + art.substr(208) + record);
}

TEST(StoreSauce, FailsWithoutChangingAFileItCannotWrite) {
  const std::string file = Art(64) + "\x1A" + Record{.title = "Locked", .fileSize = 64}.Bytes();
  std::string missing = SuiteDirectory() + "/NOFILE.ANS";
  sauce::Record blank;
  sauce::CommentBlock blankBlock;
  sauce::Blank(blank, blankBlock);
  // Store on a missing name fails without creating the file.
  EXPECT_FALSE(sauce::Store(missing, blank, blankBlock));
  EXPECT_FALSE(fs::exists(missing));

  // Dropping the comment shortens the trailer: the cut fails after the new
  // bytes went in, and the old ones are put back.
  const std::string commented =
      Art(64) + "\x1A" + Block(1) + Record{.title = "Locked", .fileSize = 64, .comments = 1}.Bytes();
  UnshrinkableFile sealed(commented);
  Loaded loaded(sealed.path);
  ASSERT_TRUE(loaded.result);
  loaded.SetLine(1, "");
  EXPECT_FALSE(sauce::Store(sealed.path, loaded.record, loaded.block));
  EXPECT_EQ(ReadFile(sealed.path), commented);

  std::string path = SuiteFile("LOCKED.ANS", file);
  chmod(path.c_str(), 0444);
  // The read-only check runs as an ordinary user. If that is impossible the test is skipped, and
  // the checks above still count.
  Unprivileged user;
  if (!user.ok) GTEST_SKIP() << "cannot work as an ordinary user";
  Loaded locked(path);
  // Reading a read-only file still works; only the write is refused.
  ASSERT_TRUE(locked.result);  // shown
  EXPECT_FALSE(sauce::Store(path, locked.record, locked.block));
  EXPECT_EQ(ReadFile(path), file);
}

TEST(StoreSauce, AFailedWriteLeavesTheFileAsItWas) {
  // Growing (a third line) and shrinking (no lines): both put back.
  for (int lines : {3, 0}) {
    SCOPED_TRACE(lines);
    TempDir dir;
    const std::string path = dir.path + "/ART.ANS";
    WriteFile(path, Commented);
    Loaded loaded(path);
    ASSERT_TRUE(loaded.result);
    for (int n = 1; n <= 3; ++n) loaded.SetLine(n, n <= lines ? "line" : "");
    // The hook makes the write fail with ENOSPC. It is cleared right after the call, before the
    // checks, so no later Store sees it.
    sauce::SauceWriteFault = [] { return ENOSPC; };
    const sauce::Result result = sauce::Store(path, loaded.record, loaded.block);
    sauce::SauceWriteFault = nullptr;
    EXPECT_EQ(result.fault, sauce::Fault::Write);
    EXPECT_EQ(result.error, ENOSPC);
    // Either way the file is byte for byte as it was before.
    EXPECT_EQ(ReadFile(path), Commented);
  }
}

TEST(StoreSauce, WritesOnlyIntoTheFileItWasGiven) {
  TempDir dir;
  const std::string path = dir.path + "/ART.ANS", other = dir.path + "/OTHER.ANS";
  WriteFile(path, Commented);
  WriteFile(other, Commented);
  Loaded loaded(path);
  sauce::FileIdentity identity;
  // The identity is taken of the file at path now, before the rename replaces it.
  ASSERT_TRUE(sauce::IdentifyFile(path, identity));
  ASSERT_EQ(rename(other.c_str(), path.c_str()), 0);  // the same bytes, another file
  loaded.SetLine(1, "changed");
  // The name and the bytes are the same but the file is another one, so Store with the old
  // identity reports Changed and writes nothing.
  EXPECT_EQ(sauce::Store(path, loaded.record, loaded.block, &identity).fault, sauce::Fault::Changed);
  EXPECT_EQ(ReadFile(path), Commented);
  ASSERT_TRUE(sauce::IdentifyFile(path, identity));
  // A fresh identity of the new file lets the same Store through.
  EXPECT_TRUE(sauce::Store(path, loaded.record, loaded.block, &identity));
  EXPECT_NE(ReadFile(path), Commented);
}

TEST(StoreSauce, RefusesAFileThatChangedOrCannotBeWritten) {
  TempDir dir;
  const std::string path = dir.path + "/ART.ANS";
  WriteFile(path, Commented);
  Loaded loaded(path);
  // One more byte in front means FileSize 300 no longer ends at the end-of-file byte.
  WriteFile(path, "x" + Commented);  // longer now: FileSize no longer fits
  EXPECT_EQ(sauce::Store(path, loaded.record, loaded.block).fault, sauce::Fault::Changed);
  EXPECT_EQ(ReadFile(path), "x" + Commented);

  WriteFile(path, Commented);
  chmod(path.c_str(), 0444);
  // A read-only file gives ReadOnly, not an open error.
  EXPECT_EQ(sauce::Store(path, loaded.record, loaded.block).fault, sauce::Fault::ReadOnly);
  const sauce::Result missing = sauce::Store(dir.path + "/NONE", loaded.record, loaded.block);
  EXPECT_EQ(missing.fault, sauce::Fault::Open);
  EXPECT_EQ(missing.error, ENOENT);
  // A directory as the name fails with EISDIR.
  EXPECT_EQ(sauce::Store(dir.path, loaded.record, loaded.block).error, EISDIR);

  chmod(path.c_str(), 0644);
  loaded.SetLine(3, "third");
  // The last argument, false, asks for a check only: the call succeeds but the file stays as it
  // was.
  EXPECT_TRUE(sauce::Store(path, loaded.record, loaded.block, nullptr, false));  // a dry run
  EXPECT_EQ(ReadFile(path), Commented);
}

// A small file system of its own, filled up: the new trailer finds no room.
TEST(StoreSauce, OnAFullDiskChangesNothing) {
  TempDir dir;
  const std::string mountPoint = dir.path + "/full";
  mkdir(mountPoint.c_str(), 0755);
  // Mounting needs privileges; without them the test is skipped.
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  const std::string path = mountPoint + "/ART.ANS";
  WriteFile(path, Commented);
  {
    const int filler = open((mountPoint + "/FILLER").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'x');
    // Keeps writing until the file system is full.
    while (write(filler, block.data(), block.size()) > 0) {
    }
    close(filler);
  }
  Loaded loaded(path);
  for (int n = 3; n <= 60; ++n) loaded.SetLine(n, "a long comment " + std::to_string(n));
  const sauce::Result result = sauce::Store(path, loaded.record, loaded.block);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.error, ENOSPC);
  EXPECT_EQ(ReadFile(path), Commented);
  // Detached so the mount is removed even if a file is still open.
  umount2(mountPoint.c_str(), MNT_DETACH);
}

// A first record needs no room reserved: it overwrites nothing, and a write
// that finds no room is cut back.
TEST(StoreSauce, AFirstRecordOnAFullDiskChangesNothing) {
  TempDir dir;
  const std::string mountPoint = dir.path + "/full";
  mkdir(mountPoint.c_str(), 0755);
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  const std::string path = mountPoint + "/ART.ANS";
  // 4032 bytes of art plus the end-of-file byte and the 128-byte record make 4161 bytes, past the
  // 4096-byte page.
  const std::string art = Art(4096 - 64);  // the record goes on into a page there is no room for
  WriteFile(path, art);
  {
    const int filler = open((mountPoint + "/FILLER").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'x');
    while (write(filler, block.data(), block.size()) > 0) {
    }
    close(filler);
  }
  sauce::Record record;
  sauce::CommentBlock block;
  sauce::Blank(record, block);
  record.FileSize = uint32_t(art.size());
  const sauce::Result result = sauce::Store(path, record, block);
  EXPECT_EQ(result.fault, sauce::Fault::Write);
  EXPECT_EQ(result.error, ENOSPC);
  // The partly written trailer is cut back to the art alone.
  EXPECT_EQ(ReadFile(path), art);
  umount2(mountPoint.c_str(), MNT_DETACH);
}

TEST(RepairFileSize, SetsFileSizeToWhereTheSauceDataBegins) {
  const std::string art = Art(200);
  struct Case {
    const char* what;
    std::string file;
    uint32_t repaired;
    sauce::Fault fault = sauce::Fault::None;
  };
  // FileSize becomes the offset of the end-of-file byte, or of the block or record when there is
  // none. That gives 200 in the first three cases and 0 for a record at the start. A value of 201,
  // pointing at the record just after the end-of-file byte, is kept.
  const Case cases[] = {
      {"end-of-file byte, record", art + "\x1A" + Record{.fileSize = 7}.Bytes(), 200},
      {"end-of-file byte, comments", art + "\x1A" + Block(2) + Record{.fileSize = 999, .comments = 2}.Bytes(), 200},
      {"no end-of-file byte", art + Record{.fileSize = 0}.Bytes(), 200},
      {"a record at the very start", Record{.fileSize = 5}.Bytes(), 0},
      {"already right: FileSize at the record", art + "\x1A" + Record{.fileSize = 201}.Bytes(), 201},
      {"no record", art, 0, sauce::Fault::NoRecord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.path + "/ART.ANS";
    WriteFile(path, c.file);
    uint32_t fileSize = 0;
    // The third argument, false, makes a dry run that reports the same fault but writes nothing.
    EXPECT_EQ(sauce::RepairFileSize(path, fileSize, false).fault, c.fault);
    EXPECT_EQ(ReadFile(path), c.file);  // the dry run changes nothing
    EXPECT_EQ(sauce::RepairFileSize(path, fileSize).fault, c.fault);
    if (c.fault != sauce::Fault::None) continue;
    EXPECT_EQ(fileSize, c.repaired);
    std::string expected = c.file;
    // FileSize is the four little-endian bytes at offset 90 of the record.
    expected.replace(expected.size() - 128 + 90, 4, Little(c.repaired, 4));
    EXPECT_EQ(ReadFile(path), expected);  // the four bytes and nothing else
    sauce::Record record;
    sauce::CommentBlock block;
    sauce::Place place;
    // A dry Strip succeeds only when FileSize fits, so this shows the repair took.
    EXPECT_TRUE(sauce::Strip(path, record, block, place, false));  // consistent now
  }
}

TEST(StripSauce, JudgesTheRecordBeforeTheRightToWrite) {
  TempDir dir;
  const std::string path = dir.path + "/ART.ANS";
  sauce::Record record;
  sauce::CommentBlock block;
  sauce::Place place;
  // FileSize 9 does not fit 50 bytes of art, and the mismatch is reported even though the file is
  // read-only.
  WriteFile(path, Art(50) + Record{.fileSize = 9}.Bytes());
  chmod(path.c_str(), 0444);
  EXPECT_EQ(sauce::Strip(path, record, block, place).fault, sauce::Fault::FileSizeMismatch);
  WriteFile(path, Art(50));
  // A missing record is also reported before the permission is judged.
  EXPECT_EQ(sauce::Strip(path, record, block, place).fault, sauce::Fault::NoRecord);
  WriteFile(path, Art(50) + "\x1A" + Record{.fileSize = 50}.Bytes());
  EXPECT_EQ(sauce::Strip(path, record, block, place).fault, sauce::Fault::ReadOnly);
  // Even when the strip is refused, place holds the record at 51: 50 bytes of art and the
  // end-of-file byte.
  EXPECT_EQ(place.recordPos, 51);
  chmod(path.c_str(), 0644);
  EXPECT_TRUE(sauce::Strip(path, record, block, place));
  // Strip removes the end-of-file byte along with the record.
  EXPECT_EQ(ReadFile(path), Art(50));
}

}  // namespace
