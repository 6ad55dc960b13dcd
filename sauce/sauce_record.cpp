#include "sauce/sauce_record.h"

#include <unistd.h>

#include <cstring>

#include "sauce/regular_file.h"

namespace {

constexpr char SauceId[5] = {'S', 'A', 'U', 'C', 'E'};
constexpr char SauceVersion[2] = {'0', '0'};
constexpr char CommentId[5] = {'C', 'O', 'M', 'N', 'T'};

bool IsBlankLine(const char* line) {
  for (int i = 0; i < CommentLineLength; ++i)
    if (line[i] != ' ') return false;
  return true;
}

}  // namespace

void BlankSauce(SauceRecordData& record, CommentBlockData& block) {
  std::memset(&record, 0, sizeof record);
  std::memcpy(record.ID, SauceId, sizeof SauceId);
  std::memcpy(record.Version, SauceVersion, sizeof SauceVersion);
  std::memset(record.Title, ' ', sizeof record.Title);
  std::memset(record.Author, ' ', sizeof record.Author);
  std::memset(record.Group, ' ', sizeof record.Group);
  std::memset(record.Date, ' ', sizeof record.Date);
  std::memcpy(block.ID, CommentId, sizeof CommentId);
  std::memset(block.Lines, ' ', sizeof block.Lines);
}

int UsedCommentLines(const CommentBlockData& block) {
  int lines = MaxCommentLines;
  while (lines > 0 && IsBlankLine(block.Lines[lines - 1])) --lines;
  return lines;
}

std::string SauceTail(const SauceRecordData& record, const CommentBlockData& block, int lines) {
  std::string tail(1, char(EndOfFileByte));
  if (lines > 0) {
    tail.append(CommentId, sizeof CommentId);
    tail.append(&block.Lines[0][0], size_t(CommentLineLength) * size_t(lines));
  }
  tail.append(reinterpret_cast<const char*>(&record), sizeof record);
  return tail;
}

int64_t SauceDataStart(const SaucePlace& place) {
  return place.commentPos >= 0 ? place.commentPos : place.recordPos;
}

bool FileSizeConsistent(uint32_t fileSize, const SaucePlace& place) {
  const int64_t start = SauceDataStart(place);
  return int64_t(fileSize) == start || int64_t(fileSize) == start - 1;
}

uint32_t RepairedFileSize(const SaucePlace& place, int byteBefore) {
  const int64_t start = SauceDataStart(place);
  return uint32_t(byteBefore == EndOfFileByte ? start - 1 : start);
}

bool FindSauce(int fd, SauceRecordData& record, CommentBlockData* block, SaucePlace& place) {
  place = {};
  const off_t recordAt = lseek(fd, -off_t(sizeof record), SEEK_END);
  // A record beyond what a 32-bit position holds could not be checked
  // against FileSize, so such a file counts as having none.
  if (recordAt < 0 || recordAt > INT32_MAX ||
      ReadAt(fd, &record, sizeof record, recordAt) != long(sizeof record) ||
      std::memcmp(record.ID, SauceId, sizeof SauceId) != 0)
    return false;
  place.recordPos = int32_t(recordAt);
  if (record.Comments > 0) {
    const size_t length = CommentBlockLength(record.Comments);
    const off_t commentAt = recordAt - off_t(length);
    if (commentAt >= 0) {
      place.commentPos = int32_t(commentAt);
      if (block) ReadAt(fd, block, length, commentAt);
    }
  }
  return true;
}
