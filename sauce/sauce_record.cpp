#include "sauce/sauce_record.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cstring>

#include "sauce/regular_file.h"

namespace sauce {

namespace {

constexpr char SauceId[5] = {'S', 'A', 'U', 'C', 'E'};
constexpr char SauceVersion[2] = {'0', '0'};
constexpr char CommentId[5] = {'C', 'O', 'M', 'N', 'T'};
// The record and ten comment lines.
constexpr size_t TailReadBytes = 1024;

bool IsBlankLine(const char* line) {
  for (int i = 0; i < CommentLineLength; ++i)
    if (line[i] != ' ') return false;
  return true;
}

}  // namespace

void Blank(Record& record, CommentBlock& block) {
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

int UsedCommentLines(const CommentBlock& block) {
  int lines = MaxCommentLines;
  while (lines > 0 && IsBlankLine(block.Lines[lines - 1])) --lines;
  return lines;
}

std::string Tail(const Record& record, const CommentBlock& block, int lines) {
  std::string tail(1, char(EndOfFileByte));
  if (lines > 0) {
    tail.append(CommentId, sizeof CommentId);
    tail.append(&block.Lines[0][0], size_t(CommentLineLength) * size_t(lines));
  }
  tail.append(reinterpret_cast<const char*>(&record), sizeof record);
  return tail;
}

int64_t DataStart(const Place& place) {
  return place.commentPos >= 0 ? place.commentPos : place.recordPos;
}

bool FileSizeConsistent(uint32_t fileSize, const Place& place) {
  const int64_t start = DataStart(place);
  return int64_t(fileSize) == start || int64_t(fileSize) == start - 1;
}

uint32_t RepairedFileSize(const Place& place, int byteBefore) {
  const int64_t start = DataStart(place);
  return uint32_t(byteBefore == EndOfFileByte ? start - 1 : start);
}

bool Find(int fd, Record& record, CommentBlock* block, Place& place) {
  struct stat status;
  return fstat(fd, &status) == 0 && Find(fd, status.st_size, record, block, place);
}

bool Find(int fd, int64_t length, Record& record, CommentBlock* block, Place& place) {
  place = {};
  const int64_t recordAt = length - int64_t(sizeof record);
  // A record beyond what a 32-bit position holds could not be checked
  // against FileSize, so such a file counts as having none.
  if (recordAt < 0 || recordAt > INT32_MAX) return false;
  // One read takes the record and, mostly, the comment lines before it.
  char tail[TailReadBytes];
  const int64_t tailAt = std::max<int64_t>(0, length - int64_t(sizeof tail));
  const size_t tailBytes = size_t(length - tailAt);
  if (ReadAt(fd, tail, tailBytes, tailAt) != long(tailBytes)) return false;
  std::memcpy(&record, tail + tailBytes - sizeof record, sizeof record);
  if (std::memcmp(record.ID, SauceId, sizeof SauceId) != 0) return false;
  place.recordPos = int32_t(recordAt);
  if (record.Comments > 0) {
    const size_t commentLength = CommentBlockLength(record.Comments);
    const int64_t commentAt = recordAt - int64_t(commentLength);
    if (commentAt >= 0) {
      place.commentPos = int32_t(commentAt);
      // The announced block is taken as it stands, "COMNT" or not.
      if (block) {
        if (commentAt >= tailAt)
          std::memcpy(block, tail + (commentAt - tailAt), commentLength);
        else
          ReadAt(fd, block, commentLength, commentAt);
      }
    }
  }
  return true;
}

}  // namespace sauce
