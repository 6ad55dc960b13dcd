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
#include <string>

#include "tests/support/sauce_fixtures.h"
#include "tests/support/temp_dir.h"

using namespace testing_support::sauce_fixtures;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

struct Loaded {
  sauce::Record record;
  sauce::CommentBlock block;
  sauce::Place place;
  sauce::Result result;
  explicit Loaded(const std::string& path) { result = sauce::Load(path, record, block, place); }
  void SetLine(int n, const std::string& text) {
    std::memcpy(block.Lines[n - 1], Field(text, sauce::CommentLineLength).data(), sauce::CommentLineLength);
  }
};

const std::string Commented =
    Art(300) + "\x1A" + Block(2) + Record{.title = "Two lines", .fileSize = 300, .comments = 2}.Bytes();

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
    sauce::SauceWriteFault = [] { return ENOSPC; };
    const sauce::Result result = sauce::Store(path, loaded.record, loaded.block);
    sauce::SauceWriteFault = nullptr;
    EXPECT_EQ(result.fault, sauce::Fault::Write);
    EXPECT_EQ(result.error, ENOSPC);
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
  ASSERT_TRUE(sauce::IdentifyFile(path, identity));
  ASSERT_EQ(rename(other.c_str(), path.c_str()), 0);  // the same bytes, another file
  loaded.SetLine(1, "changed");
  EXPECT_EQ(sauce::Store(path, loaded.record, loaded.block, &identity).fault, sauce::Fault::Changed);
  EXPECT_EQ(ReadFile(path), Commented);
  ASSERT_TRUE(sauce::IdentifyFile(path, identity));
  EXPECT_TRUE(sauce::Store(path, loaded.record, loaded.block, &identity));
  EXPECT_NE(ReadFile(path), Commented);
}

TEST(StoreSauce, RefusesAFileThatChangedOrCannotBeWritten) {
  TempDir dir;
  const std::string path = dir.path + "/ART.ANS";
  WriteFile(path, Commented);
  Loaded loaded(path);
  WriteFile(path, "x" + Commented);  // longer now: FileSize no longer fits
  EXPECT_EQ(sauce::Store(path, loaded.record, loaded.block).fault, sauce::Fault::Changed);
  EXPECT_EQ(ReadFile(path), "x" + Commented);

  WriteFile(path, Commented);
  chmod(path.c_str(), 0444);
  EXPECT_EQ(sauce::Store(path, loaded.record, loaded.block).fault, sauce::Fault::ReadOnly);
  const sauce::Result missing = sauce::Store(dir.path + "/NONE", loaded.record, loaded.block);
  EXPECT_EQ(missing.fault, sauce::Fault::Open);
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_EQ(sauce::Store(dir.path, loaded.record, loaded.block).error, EISDIR);

  chmod(path.c_str(), 0644);
  loaded.SetLine(3, "third");
  EXPECT_TRUE(sauce::Store(path, loaded.record, loaded.block, nullptr, false));  // a dry run
  EXPECT_EQ(ReadFile(path), Commented);
}

// A small file system of its own, filled up: the new trailer finds no room.
TEST(StoreSauce, OnAFullDiskChangesNothing) {
  TempDir dir;
  const std::string mountPoint = dir.path + "/full";
  mkdir(mountPoint.c_str(), 0755);
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  const std::string path = mountPoint + "/ART.ANS";
  WriteFile(path, Commented);
  {
    const int filler = open((mountPoint + "/FILLER").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'x');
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
    EXPECT_EQ(sauce::RepairFileSize(path, fileSize, false).fault, c.fault);
    EXPECT_EQ(ReadFile(path), c.file);  // the dry run changes nothing
    EXPECT_EQ(sauce::RepairFileSize(path, fileSize).fault, c.fault);
    if (c.fault != sauce::Fault::None) continue;
    EXPECT_EQ(fileSize, c.repaired);
    std::string expected = c.file;
    expected.replace(expected.size() - 128 + 90, 4, Little(c.repaired, 4));
    EXPECT_EQ(ReadFile(path), expected);  // the four bytes and nothing else
    sauce::Record record;
    sauce::CommentBlock block;
    sauce::Place place;
    EXPECT_TRUE(sauce::Strip(path, record, block, place, false));  // consistent now
  }
}

TEST(StripSauce, JudgesTheRecordBeforeTheRightToWrite) {
  TempDir dir;
  const std::string path = dir.path + "/ART.ANS";
  sauce::Record record;
  sauce::CommentBlock block;
  sauce::Place place;
  WriteFile(path, Art(50) + Record{.fileSize = 9}.Bytes());
  chmod(path.c_str(), 0444);
  EXPECT_EQ(sauce::Strip(path, record, block, place).fault, sauce::Fault::FileSizeMismatch);
  WriteFile(path, Art(50));
  EXPECT_EQ(sauce::Strip(path, record, block, place).fault, sauce::Fault::NoRecord);
  WriteFile(path, Art(50) + "\x1A" + Record{.fileSize = 50}.Bytes());
  EXPECT_EQ(sauce::Strip(path, record, block, place).fault, sauce::Fault::ReadOnly);
  EXPECT_EQ(place.recordPos, 51);
  chmod(path.c_str(), 0644);
  EXPECT_TRUE(sauce::Strip(path, record, block, place));
  EXPECT_EQ(ReadFile(path), Art(50));
}

}  // namespace
