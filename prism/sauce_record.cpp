#include "prism/sauce_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "prism/messages.h"

SauceRecordData SauceRecord;
CommentBlockData CommentBlock;
int32_t RecordPos = -1;
int32_t CommentPos = -1;

namespace {

constexpr char SauceId[5] = {'S', 'A', 'U', 'C', 'E'};
constexpr char SauceVersion[2] = {'0', '0'};
constexpr char CommentId[5] = {'C', 'O', 'M', 'N', 'T'};
constexpr uint8_t EndOfFile = 0x1A;
constexpr uint8_t ErrorAttribute = 0x4F;

// Non-blocking so that a FIFO among the listed files cannot hang the
// editor in open(); it changes nothing for regular files.
int OpenFile(const std::string& fileName, int mode) {
  if (fileName.empty()) return -1;
  return open(fileName.c_str(), mode | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Reads up to `count` bytes at `offset`; the number read, -1 on an error.
ssize_t ReadAt(int fd, void* buffer, size_t count, off_t offset) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = pread(fd, static_cast<char*>(buffer) + done, count - done, offset + off_t(done));
    if (n < 0) return -1;
    if (n == 0) break;
    done += size_t(n);
  }
  return ssize_t(done);
}

bool WriteAll(int fd, const void* buffer, size_t count, off_t offset) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = pwrite(fd, static_cast<const char*>(buffer) + done, count - done, offset + off_t(done));
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

bool IsBlankLine(const char* line) {
  for (int i = 0; i < CommentLineLength; ++i)
    if (line[i] != ' ') return false;
  return true;
}

}  // namespace

void ClearSauce() {
  std::memset(&SauceRecord, 0, sizeof SauceRecord);
  std::memcpy(SauceRecord.ID, SauceId, sizeof SauceId);
  std::memcpy(SauceRecord.Version, SauceVersion, sizeof SauceVersion);
  std::memset(SauceRecord.Title, ' ', sizeof SauceRecord.Title);
  std::memset(SauceRecord.Author, ' ', sizeof SauceRecord.Author);
  std::memset(SauceRecord.Group, ' ', sizeof SauceRecord.Group);
  std::memset(SauceRecord.Date, ' ', sizeof SauceRecord.Date);
  std::memcpy(CommentBlock.ID, CommentId, sizeof CommentId);
  std::memset(CommentBlock.Lines, ' ', sizeof CommentBlock.Lines);
  RecordPos = -1;
  CommentPos = -1;
}

bool ReadSauce(const std::string& fileName) {
  ClearSauce();
  int fd = OpenFile(fileName, O_RDONLY);
  if (fd < 0) return false;

  off_t recordAt = lseek(fd, -off_t(sizeof SauceRecord), SEEK_END);
  // A record beyond what RecordPos holds could not be checked against
  // FileSize, so such a file counts as having none.
  if (recordAt < 0 || recordAt > INT32_MAX ||
      ReadAt(fd, &SauceRecord, sizeof SauceRecord, recordAt) != ssize_t(sizeof SauceRecord) ||
      std::memcmp(SauceRecord.ID, SauceId, sizeof SauceId) != 0) {
    close(fd);
    return false;
  }
  RecordPos = int32_t(recordAt);

  if (SauceRecord.Comments > 0) {
    const size_t length = sizeof CommentBlock.ID + size_t(CommentLineLength) * SauceRecord.Comments;
    const off_t commentAt = recordAt - off_t(length);
    if (commentAt >= 0) {
      CommentPos = int32_t(commentAt);
      // The announced block is taken as it stands, "COMNT" or not.
      ReadAt(fd, &CommentBlock, length, commentAt);
    }
  }
  close(fd);
  return true;
}

bool WriteSauce(const std::string& fileName) {
  int lines = MaxCommentLines;
  while (lines > 0 && IsBlankLine(CommentBlock.Lines[lines - 1])) --lines;
  SauceRecord.Comments = uint8_t(lines);
  // What is written is a comment block, whatever stood in the place of
  // its identifier when it was read.
  std::memcpy(CommentBlock.ID, CommentId, sizeof CommentId);

  int fd = OpenFile(fileName, O_RDWR);
  if (fd < 0) return false;

  const off_t at = off_t(SauceRecord.FileSize);
  std::string tail(1, char(EndOfFile));
  if (lines > 0)
    tail.append(reinterpret_cast<const char*>(&CommentBlock),
                sizeof CommentBlock.ID + size_t(CommentLineLength) * lines);
  tail.append(reinterpret_cast<const char*>(&SauceRecord), sizeof SauceRecord);

  bool written = ftruncate(fd, at) == 0 && WriteAll(fd, tail.data(), tail.size(), at);
  close(fd);
  return written;
}

bool RemoveSauce(const std::string& fileName, bool checkOnly) {
  if (!ReadSauce(fileName)) {
    if (!checkOnly) ShowMessage("File does not contain SAUCE", ErrorAttribute);
    return true;
  }
  const int64_t sauceStart = CommentPos >= 0 ? CommentPos : RecordPos;
  const int64_t fileSize = SauceRecord.FileSize;
  if (fileSize != sauceStart && fileSize != sauceStart - 1) {
    ShowMessage("File size according to SAUCE record is not correct", ErrorAttribute);
    return false;
  }
  if (checkOnly) return true;

  int fd = OpenFile(fileName, O_RDWR);
  if (fd < 0) {
    ShowMessage("Error opening " + fileName, ErrorAttribute);
    return false;
  }
  const char* failure = nullptr;
  if (lseek(fd, off_t(fileSize), SEEK_SET) < 0)
    failure = "Error Seeking in ";
  else if (ftruncate(fd, off_t(fileSize)) != 0)
    failure = "Error removing SAUCE from ";
  close(fd);
  if (failure) {
    ShowMessage(failure + fileName, ErrorAttribute);
    return false;
  }
  return true;
}
