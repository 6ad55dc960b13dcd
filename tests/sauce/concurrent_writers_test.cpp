// Two writers on one file at the same moment, each with its own open file
// as two programs have: they take turns, the file always holds one
// writer's whole trailer and the same art, and a reader that looks
// meanwhile sees a whole record or none, never a mixture.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "sauce/sauce_file.h"
#include "sauce/test_hooks.h"
#include "tests/support/sauce_fixtures.h"
#include "tests/support/temp_dir.h"

using namespace testing_support::sauce_fixtures;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

constexpr int Rounds = 300;
const std::string TheArt = Art(3000);

// What a writer makes of any trailer it finds: its title, and its comment
// lines in place of the old ones (none for B: the shorter trailer).
struct Writer {
  std::string title;
  int lines;

  void Apply(sauce::Record& record, sauce::CommentBlock& block) const {
    std::memcpy(record.Title, Field(title, 35).data(), 35);
    for (int n = 0; n < sauce::MaxCommentLines; ++n)
      std::memcpy(block.Lines[n], (n < lines ? Line(n + 1) : std::string(64, ' ')).data(), 64);
  }
  // The file as this writer leaves it, whoever wrote before.
  std::string File() const {
    return TheArt + "\x1A" + (lines ? Block(lines) : "") +
           Record{.title = title, .fileSize = uint32_t(TheArt.size()), .comments = uint8_t(lines)}.Bytes();
  }
  sauce::Result Once(const std::string& path) const {
    static thread_local sauce::CommentBlock block;
    sauce::RecordFile file;
    if (sauce::Result opened = file.Open(path, sauce::RecordFile::Intent::Change, &block); !opened) return opened;
    if (!file.HasRecord()) return {sauce::Fault::NoRecord};
    sauce::Record record = file.FoundRecord();
    Apply(record, block);
    return file.Write(record, block);
  }
};

const Writer A{"Writer A", 3}, B{"Writer B", 0};

TEST(ConcurrentWriters, TakeTurnsAndLeaveOneWholeTrailer) {
  TempDir dir;
  const std::string path = dir.path + "/ART.ANS";
  WriteFile(path, A.File());
  std::atomic<bool> writing{true};
  std::atomic<int> failures{0}, seen{0}, torn{0};

  // A reader without a lock, all the while.
  std::thread reader([&] {
    static sauce::CommentBlock block;
    while (writing) {
      sauce::Record record;
      sauce::Place place;
      const int fd = open(path.c_str(), O_RDONLY);
      const sauce::Result found = sauce::Find(fd, record, &block, place);
      close(fd);
      if (!found) continue;
      ++seen;
      const std::string bytes(reinterpret_cast<const char*>(&record), sizeof record);
      const Writer& writer = record.Title[7] == 'A' ? A : B;
      const std::string expected = writer.File();
      std::string lines(block.Lines[0], size_t(sauce::CommentLineLength) * record.Comments);
      if (bytes != expected.substr(expected.size() - 128) ||
          (record.Comments && lines != Block(writer.lines).substr(5)))
        ++torn;
    }
  });
  auto run = [&](const Writer& writer) {
    for (int round = 0; round < Rounds; ++round)
      if (!writer.Once(path)) ++failures;
  };
  std::thread first(run, A), second(run, B);
  first.join();
  second.join();
  writing = false;
  reader.join();

  EXPECT_EQ(failures, 0);
  EXPECT_EQ(torn, 0) << "of " << seen << " records read";
  const std::string after = ReadFile(path);
  EXPECT_TRUE(after == A.File() || after == B.File()) << after.size() << " bytes";
}

// What a reader finds between the steps of one write: the trailer before,
// none, or the trailer after, whichever way the trailer's length changes.
struct Step {
  static inline std::string before, after;  // the whole files
  static inline std::vector<std::string> seen;

  // The trailer a reader finds now, as "record bytes + comment lines";
  // "none" without one.
  static std::string Found(const std::string& path) {
    static sauce::CommentBlock block;
    sauce::Record record;
    sauce::Place place;
    if (!sauce::Load(path, record, block, place)) return "none";
    return std::string(reinterpret_cast<const char*>(&record), sizeof record) +
           std::string(block.Lines[0], size_t(sauce::CommentLineLength) * record.Comments);
  }
  // The same of a whole file's bytes.
  static std::string Of(const std::string& file, int lines) {
    return file.substr(file.size() - 128) + (lines ? Block(lines).substr(5) : "");
  }
};

TEST(ConcurrentWriters, AReaderSeesTheOldRecordNoneOrTheNew) {
  const Writer C{"Writer C", 3};  // as long as A's
  struct Case {
    const char* what;
    std::string before;
    int linesBefore;
    Writer writer;
  };
  const Case cases[] = {
      {"growing", B.File(), 0, A},
      {"shrinking", A.File(), 3, B},
      {"the same length", A.File(), 3, C},
      {"a first record", TheArt, -1, A},
  };
  TempDir dir;
  const std::string path = dir.path + "/ART.ANS";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(path, c.before);
    const std::string old = c.linesBefore < 0 ? "none" : Step::Of(c.before, c.linesBefore);
    const std::string made = Step::Of(c.writer.File(), c.writer.lines);
    Step::seen.clear();
    sauce::AfterSauceWriteStep = [](const std::string& name) { Step::seen.push_back(Step::Found(name)); };
    sauce::CommentBlock block;
    sauce::Record record;
    sauce::Blank(record, block);
    record.FileSize = uint32_t(TheArt.size());
    c.writer.Apply(record, block);
    const sauce::Result stored = sauce::Store(path, record, block);
    sauce::AfterSauceWriteStep = nullptr;
    ASSERT_TRUE(stored);
    EXPECT_EQ(ReadFile(path), c.writer.File());
    ASSERT_FALSE(Step::seen.empty());
    for (const std::string& found : Step::seen) EXPECT_TRUE(found == old || found == "none" || found == made);
    EXPECT_EQ(Step::seen.back(), made);
  }
}

}  // namespace
