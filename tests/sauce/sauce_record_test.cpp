// The trailer from bytes already read: Parse over a whole file and over any
// part of its end, as an archive member or a reader of a file's tail gives
// it; and the descriptor reader, whose failed read is a fault.
#include "sauce/sauce_record.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <string>

#include "sauce/sauce_file.h"
#include "tests/support/sauce_fixtures.h"
#include "tests/support/temp_dir.h"

using namespace testing_support::sauce_fixtures;

namespace {

struct Trailer {
  sauce::Parsed parsed;
  sauce::Record record;
  sauce::CommentBlock block;
  sauce::Place place;
  bool operator==(const Trailer& other) const {
    if (parsed != other.parsed || place.recordPos != other.place.recordPos ||
        place.commentPos != other.place.commentPos)
      return false;
    if (parsed != sauce::Parsed::Found) return true;
    return std::memcmp(&record, &other.record, sizeof record) == 0 &&
           (record.Comments == 0 || place.commentPos < 0 ||
            std::memcmp(&block, &other.block, sauce::CommentBlockLength(record.Comments)) == 0);
  }
};

std::span<const uint8_t> Bytes(const std::string& text, size_t last) {
  return {reinterpret_cast<const uint8_t*>(text.data()) + text.size() - last, last};
}

// Parses the last `last` bytes of `file`; while they are too few, parses
// again from where Parse says the trailer begins.
Trailer ParseEnd(const std::string& file, size_t last, bool withBlock, int* rounds = nullptr) {
  static Trailer t;
  sauce::CommentBlock* block = withBlock ? &t.block : nullptr;
  t.parsed = sauce::Parse(Bytes(file, last), file.size(), t.record, block, t.place);
  int round = 1;
  for (; t.parsed == sauce::Parsed::ShortTail && round <= 3; ++round) {
    const size_t from = size_t(sauce::DataStart(t.place));
    EXPECT_LT(file.size() - from, 1 + sauce::LongestTrailer);
    EXPECT_GT(file.size() - from, last);
    last = file.size() - from;
    t.parsed = sauce::Parse(Bytes(file, last), file.size(), t.record, block, t.place);
  }
  if (rounds) *rounds = round;
  return t;
}

TEST(Parse, AnyPartOfTheEndGivesWhatTheWholeFileGives) {
  const std::string files[] = {
      "",
      Art(127),
      Record{}.Bytes(),
      Art(300) + "\x1A" + Record{.title = "City", .fileSize = 300}.Bytes(),
      Art(50) + "\x1A" + Record{.id = "sauce", .fileSize = 50}.Bytes(),
      Art(200) + "\x1A" + Block(3) + Record{.fileSize = 200, .comments = 3}.Bytes(),
      Art(10) + "\x1A" + Block(255) + Record{.fileSize = 10, .comments = 255}.Bytes(),
      Art(100) + Record{.comments = 5}.Bytes(),  // more lines announced than the file holds
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file.size());
    for (bool withBlock : {true, false}) {
      const Trailer whole = ParseEnd(file, file.size(), withBlock);
      EXPECT_NE(whole.parsed, sauce::Parsed::ShortTail);
      if (whole.parsed == sauce::Parsed::Found) {
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&whole.record), 128), file.substr(file.size() - 128));
      }
      for (size_t last = 0; last <= file.size(); last += 1 + last / 8) {
        int rounds = 0;
        EXPECT_TRUE(ParseEnd(file, last, withBlock, &rounds) == whole) << last << " bytes";
        // More rounds only when the first could not reach what is wanted:
        // the record, then the comment block it announces.
        const bool blockWanted = withBlock && whole.place.commentPos >= 0;
        const int needed = last < 128 ? (blockWanted ? 3 : 2)
                           : blockWanted && file.size() - last > size_t(whole.place.commentPos) ? 2
                                                                                                : 1;
        if (whole.parsed == sauce::Parsed::Found) {
          EXPECT_EQ(rounds, needed) << last << " bytes";
        }
      }
    }
  }
}

TEST(Parse, ARecordBeyondA32BitPositionIsNone) {
  const std::string tail = Art(896) + Record{.fileSize = 5}.Bytes();
  sauce::Record record;
  sauce::Place place;
  const uint64_t fileLength = (uint64_t(1) << 31) + 128;  // the record at 2^31
  EXPECT_EQ(sauce::Parse(Bytes(tail, tail.size()), fileLength, record, nullptr, place), sauce::Parsed::NoRecord);
  EXPECT_EQ(sauce::Parse(Bytes(tail, tail.size()), fileLength - 1, record, nullptr, place), sauce::Parsed::Found);
  EXPECT_EQ(place.recordPos, INT32_MAX);
}

TEST(Find, AFailedReadIsAFaultNotANoRecord) {
  testing_support::TempDir dir;
  const std::string path = dir.path + "/ART.ANS";
  testing_support::WriteFile(path, Art(40) + "\x1A" + Record{.fileSize = 40}.Bytes());
  const int writeOnly = open(path.c_str(), O_WRONLY);
  sauce::Record record;
  sauce::Place place;
  const sauce::Result result = sauce::Find(writeOnly, record, nullptr, place);
  close(writeOnly);
  EXPECT_EQ(result.fault, sauce::Fault::Read);
  EXPECT_EQ(result.error, EBADF);
  EXPECT_EQ(sauce::Find(-1, record, nullptr, place).fault, sauce::Fault::Stat);
}

}  // namespace
