// One open file per operation: only regular files are opened, read-only
// files are read-only for root too, and a name swapped between the check
// and the change of a record cuts nothing but the file that was checked.
#include "sauce/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "sauce/sauce_file.h"
#include "sauce/test_hooks.h"
#include "tests/support/cases.h"
#include "tests/support/sauce_fixtures.h"
#include "tests/support/temp_dir.h"

using testing_support::ForEachCase;
using testing_support::ReadFile;
using testing_support::WriteFile;
using testing_support::sauce_fixtures::Record;

namespace {

struct WorkDirectory : testing_support::WorkDir {
  WorkDirectory() : WorkDir("regular_file_test") {}
};

// `data`, the end-of-file byte and a record whose FileSize is the data's
// length.
std::string WithSauce(const std::string& data, Record record) {
  record.fileSize = uint32_t(data.size());
  return data + "\x1A" + record.Bytes();
}

TEST(OpenRegularFile, OnlyRegularFilesAndWritingOnlyWithAWriteBit) {
  WorkDirectory dir;
  WriteFile("ART.ANS", "art");
  WriteFile("LOCKED.ANS", "art");
  chmod("LOCKED.ANS", 0444);
  WriteFile("OWNER.ANS", "art");
  chmod("OWNER.ANS", 0200);  // one write bit is enough (root reads it too)
  mkfifo("PIPE", 0644);      // opened for reading it would wait for a writer
  mkdir("DIR", 0755);
  symlink("ART.ANS", "LINK.ANS");
  struct Case {
    std::string name;
    bool forWriting;
    int error;  // 0: opens
  };
  const bool root = geteuid() == 0;
  ForEachCase(std::vector<Case>{{"ART.ANS", false, 0},
                                {"ART.ANS", true, 0},
                                {"LINK.ANS", true, 0},
                                {"LOCKED.ANS", false, 0},
                                {"LOCKED.ANS", true, EACCES},
                                {"OWNER.ANS", true, 0},
                                {"OWNER.ANS", false, root ? 0 : EACCES},
                                {"PIPE", false, ENXIO},
                                {"DIR", false, EISDIR},
                                {"/dev/zero", false, ENXIO},
                                {"MISSING", false, ENOENT},
                                {"", false, ENOENT}},
              [](const Case& c) {
                errno = 0;
                const int fd = sauce::OpenRegularFile(c.name, c.forWriting);
                EXPECT_EQ(fd < 0 ? errno : 0, c.error) << c.name << " " << c.forWriting;
                if (fd >= 0) close(fd);
              });
}

// The name is swapped for a link to a file outside the directory between
// the check of the record and the change of the file.
struct SwappedName : WorkDirectory {
  testing_support::TempDir outside{"regular_file_outside"};
  std::string victim = outside.path + "/victim";
  std::string victimBytes = std::string(872, 'v') + Record{.fileSize = 10}.Bytes();
  static inline std::string Target;

  SwappedName() {
    WriteFile(victim, victimBytes);
    Target = victim;
    sauce::AfterSauceCheck = [](const std::string& name) {
      std::filesystem::rename(name, name + ".moved");
      std::filesystem::create_symlink(Target, name);
    };
  }
  ~SwappedName() { sauce::AfterSauceCheck = nullptr; }
};

TEST(OneDescriptor, StripCutsOnlyTheFileItChecked) {
  SwappedName dir;
  const std::string art = std::string(10, 'a');
  WriteFile("ART.ANS", WithSauce(art, {}));
  sauce::Record record;
  sauce::CommentBlock block;
  sauce::Place place;
  EXPECT_TRUE(sauce::Strip("ART.ANS", record, block, place));
  EXPECT_EQ(ReadFile(dir.victim), dir.victimBytes);
  EXPECT_EQ(ReadFile("ART.ANS.moved"), art);
}

TEST(OneDescriptor, StoreWritesOnlyTheFileItChecked) {
  SwappedName dir;
  const std::string art = std::string(10, 'a');
  WriteFile("ART.ANS", WithSauce(art, {.title = "Old"}));
  sauce::Record record;
  sauce::CommentBlock block;
  sauce::Place place;
  ASSERT_TRUE(sauce::Load("ART.ANS", record, block, place));
  std::memcpy(record.Title, "New", 3);
  EXPECT_TRUE(sauce::Store("ART.ANS", record, block));
  EXPECT_EQ(ReadFile(dir.victim), dir.victimBytes);
  EXPECT_EQ(ReadFile("ART.ANS.moved"), WithSauce(art, {.title = "New"}));
}

// A file that changed since its record was read is not cut at the old size.
TEST(OneDescriptor, StoreRefusesAFileThatNoLongerMatches) {
  WorkDirectory dir;
  WriteFile("ART.ANS", "short art");
  sauce::Record record;
  sauce::CommentBlock block;
  sauce::Blank(record, block);
  record.FileSize = 9;
  WriteFile("ART.ANS", "longer art, appended to meanwhile");
  EXPECT_FALSE(sauce::Store("ART.ANS", record, block));
  WriteFile("OTHER.ANS", WithSauce(std::string(100, 'o'), {}));
  EXPECT_FALSE(sauce::Store("OTHER.ANS", record, block));  // its record says 100
  EXPECT_EQ(ReadFile("ART.ANS"), "longer art, appended to meanwhile");
  EXPECT_EQ(ReadFile("OTHER.ANS"), WithSauce(std::string(100, 'o'), {}));
}

}  // namespace
