/*
 * Builds blank records and comment blocks, counts used comment lines, assembles what follows
 * FileSize, and finds a trailer in a file's last bytes. Parse fills a Place, and DataStart,
 * FileSizeConsistent and RepairedFileSize work from it. Tail writes the bytes that Parse reads
 * back.
 */
#include "sauce/sauce_record.h"

#include <cstring>

namespace sauce {

namespace {

constexpr char SauceId[5] = {'S', 'A', 'U', 'C', 'E'};
constexpr char SauceVersion[2] = {'0', '0'};
constexpr char CommentId[5] = {'C', 'O', 'M', 'N', 'T'};

}  // namespace

void Blank(Record& record) {
  // Zeroing first leaves every numeric field and Filler at zero before the texts are set to
  // blanks.
  std::memset(&record, 0, sizeof record);
  std::memcpy(record.ID, SauceId, sizeof SauceId);
  std::memcpy(record.Version, SauceVersion, sizeof SauceVersion);
  std::memset(record.Title, ' ', sizeof record.Title);
  std::memset(record.Author, ' ', sizeof record.Author);
  std::memset(record.Group, ' ', sizeof record.Group);
  std::memset(record.Date, ' ', sizeof record.Date);
}

void Blank(Record& record, CommentBlock& block) {
  Blank(record);
  std::memcpy(block.ID, CommentId, sizeof CommentId);
  std::memset(block.Lines, ' ', sizeof block.Lines);
}

int UsedCommentLines(const CommentBlock& block) {
  // From the end, eight bytes at a time: the block is looked through for
  // every record written, and mostly it is blank.
  const char* text = &block.Lines[0][0];
  size_t end = sizeof block.Lines;
  constexpr uint64_t Blanks = 0x2020202020202020;
  // The block's 16320 bytes are a multiple of eight, so the word loop stops on a word boundary and
  // the byte loop below trims within that one word.
  for (uint64_t word; end >= sizeof word; end -= sizeof word) {
    std::memcpy(&word, text + end - sizeof word, sizeof word);
    if (word != Blanks) break;
  }
  while (end > 0 && text[end - 1] == ' ') --end;
  // This rounds up to whole lines. If the last non-blank byte is at offset 64, end is 65 and the
  // result is (65 + 63) / 64 = 2.
  return int((end + CommentLineLength - 1) / CommentLineLength);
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
  // With the data at 1000, a FileSize of 1000 or 999 passes; the second allows for the end-of-file
  // byte.
  return int64_t(fileSize) == start || int64_t(fileSize) == start - 1;
}

uint32_t RepairedFileSize(const Place& place, int byteBefore) {
  const int64_t start = DataStart(place);
  return uint32_t(byteBefore == EndOfFileByte ? start - 1 : start);
}

Parsed Parse(std::span<const uint8_t> tail, uint64_t fileLength, Record& record, CommentBlock* block,
             Place& place) {
  place = {};
  if (tail.size() > fileLength) tail = tail.last(size_t(fileLength));
  if (fileLength < sizeof record) return Parsed::NoRecord;
  const uint64_t recordAt = fileLength - sizeof record;
  // A record beyond what a 32-bit position holds could not be checked
  // against FileSize, so such a file counts as having none.
  if (recordAt > uint64_t(INT32_MAX)) return Parsed::NoRecord;
  const uint64_t tailAt = fileLength - tail.size();
  // ShortTail here still sets recordPos, so DataStart tells the caller where to read from next.
  if (tail.size() < sizeof record) {
    place.recordPos = int32_t(recordAt);
    return Parsed::ShortTail;
  }
  // A file of 10000 bytes read through a 4096-byte tail has tailAt 5904 and recordAt 9872, so the
  // record starts 3968 bytes into the tail.
  std::memcpy(&record, tail.data() + (recordAt - tailAt), sizeof record);
  if (std::memcmp(record.ID, SauceId, sizeof SauceId) != 0) return Parsed::NoRecord;
  place.recordPos = int32_t(recordAt);
  if (record.Comments == 0) return Parsed::Found;
  const size_t commentLength = CommentBlockLength(record.Comments);
  if (commentLength > recordAt) return Parsed::Found;  // it would start before the file
  const uint64_t commentAt = recordAt - commentLength;
  // This is set even when no block is to be filled, so DataStart still sees the block. Three lines
  // give 5 + 192 = 197 bytes.
  place.commentPos = int32_t(commentAt);
  if (!block) return Parsed::Found;
  if (commentAt < tailAt) return Parsed::ShortTail;
  // The announced block is taken as it stands, "COMNT" or not.
  std::memcpy(block, tail.data() + (commentAt - tailAt), commentLength);
  return Parsed::Found;
}

}  // namespace sauce
