#include "prism/sauce_record.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "prism/file_list.h"
#include "prism/messages.h"
#include "prism/regular_file.h"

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

// Reads the record at the end of the open file into `record`, and the
// comment lines it announces into `block` when one is given. False when the
// file does not end in a record.
bool FindSauce(int fd, SauceRecordData& record, CommentBlockData* block, int32_t& recordPos,
               int32_t& commentPos) {
  recordPos = commentPos = -1;
  const off_t recordAt = lseek(fd, -off_t(sizeof record), SEEK_END);
  // A record beyond what RecordPos holds could not be checked against
  // FileSize, so such a file counts as having none.
  if (recordAt < 0 || recordAt > INT32_MAX ||
      ReadAt(fd, &record, sizeof record, recordAt) != long(sizeof record) ||
      std::memcmp(record.ID, SauceId, sizeof SauceId) != 0)
    return false;
  recordPos = int32_t(recordAt);
  if (record.Comments > 0) {
    const size_t length = sizeof CommentBlock.ID + size_t(CommentLineLength) * record.Comments;
    const off_t commentAt = recordAt - off_t(length);
    if (commentAt >= 0) {
      commentPos = int32_t(commentAt);
      // The announced block is taken as it stands, "COMNT" or not.
      if (block) ReadAt(fd, block, length, commentAt);
    }
  }
  return true;
}

// True when `fileSize` is where the SAUCE data of the open file begins, or
// the one byte before it (normally 0x1A); for a file without a record, when
// it is the file's length.
bool SizeFits(int fd, uint32_t fileSize) {
  SauceRecordData record;
  int32_t recordPos, commentPos;
  if (!FindSauce(fd, record, nullptr, recordPos, commentPos)) {
    struct stat status;
    return fstat(fd, &status) == 0 && status.st_size == off_t(fileSize);
  }
  const int64_t sauceStart = commentPos >= 0 ? commentPos : recordPos;
  return int64_t(fileSize) == sauceStart || int64_t(fileSize) == sauceStart - 1;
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
  const int fd = OpenRegularFile(fileName, false);
  if (fd < 0) return false;
  const bool found = FindSauce(fd, SauceRecord, &CommentBlock, RecordPos, CommentPos);
  close(fd);
  return found;
}

void (*AfterSauceCheck)(const std::string& fileName) = nullptr;

bool WriteSauce(const std::string& fileName) {
  int lines = MaxCommentLines;
  while (lines > 0 && IsBlankLine(CommentBlock.Lines[lines - 1])) --lines;
  SauceRecord.Comments = uint8_t(lines);
  // What is written is a comment block, whatever stood in the place of
  // its identifier when it was read.
  std::memcpy(CommentBlock.ID, CommentId, sizeof CommentId);

  const int fd = OpenRegularFile(fileName, true);
  if (fd < 0) return false;
  // The file is checked through the descriptor that then changes it, so
  // the file cut is the one whose size was checked.
  if (!SizeFits(fd, SauceRecord.FileSize)) {
    close(fd);
    return false;
  }
  if (AfterSauceCheck) AfterSauceCheck(fileName);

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
  ClearSauce();
  // One descriptor for the check and the cut. A file that cannot be written
  // is still read, so that its record is judged before the refusal.
  int fd = checkOnly ? -1 : OpenRegularFile(fileName, true);
  const bool writable = fd >= 0;
  if (!writable) fd = OpenRegularFile(fileName, false);
  if (fd < 0 || !FindSauce(fd, SauceRecord, &CommentBlock, RecordPos, CommentPos)) {
    if (fd >= 0) close(fd);
    ClearSauce();
    if (!checkOnly) ShowMessage("File does not contain SAUCE", ErrorAttribute);
    return true;
  }
  const char* failure = nullptr;
  bool showName = true;
  if (!SizeFits(fd, SauceRecord.FileSize)) {
    failure = "File size according to SAUCE record is not correct";
    showName = false;
  } else if (checkOnly) {
    // the check is all
  } else if (!writable) {
    failure = "Error opening ";
  } else {
    if (AfterSauceCheck) AfterSauceCheck(fileName);
    const off_t at = off_t(SauceRecord.FileSize);
    if (lseek(fd, at, SEEK_SET) < 0)
      failure = "Error Seeking in ";
    else if (ftruncate(fd, at) != 0)
      failure = "Error removing SAUCE from ";
  }
  close(fd);
  if (failure) {
    ShowMessage(showName ? failure + ShownName(fileName) : std::string(failure), ErrorAttribute);
    return false;
  }
  return true;
}
