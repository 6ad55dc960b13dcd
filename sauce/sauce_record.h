// The SAUCE trailer of an art file: the record and its comment block, in
// memory byte for byte as on disk, and what can be told of them from the
// bytes alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace sauce {

#pragma pack(push, 1)
struct Record {
  char ID[5];
  char Version[2];
  char Title[35];
  char Author[20];
  char Group[20];
  char Date[8];  // CCYYMMDD
  uint32_t FileSize;
  uint8_t DataType;
  uint8_t FileType;
  uint16_t TInfo1;
  uint16_t TInfo2;
  uint16_t TInfo3;
  uint16_t TInfo4;
  uint8_t Comments;
  uint8_t Flags;
  uint8_t Filler[22];  // TInfoS: a font name, NUL-padded, in newer records
};
#pragma pack(pop)
static_assert(sizeof(Record) == 128, "the record is 128 bytes on disk");

constexpr int CommentLineLength = 64;
// The panel shows and the form edits the first ten lines; the block keeps
// every line a record can announce so that saving never loses any.
constexpr int ShownCommentLines = 10;
constexpr int MaxCommentLines = 255;

#pragma pack(push, 1)
struct CommentBlock {
  char ID[5];  // "COMNT"
  char Lines[MaxCommentLines][CommentLineLength];
};
#pragma pack(pop)

constexpr uint8_t EndOfFileByte = 0x1A;

// Where a file's trailer was found; -1 for a part it lacks.
struct Place {
  int32_t recordPos = -1;
  int32_t commentPos = -1;  // -1 also when the announced block would start before the file
};

// The blank record ("SAUCE", "00", blank texts, zero numbers) and a blank
// comment block ("COMNT" and blank lines).
void Blank(Record& record);
void Blank(Record& record, CommentBlock& block);

// The bytes of a comment block of `lines` lines.
constexpr size_t CommentBlockLength(int lines) { return 5 + size_t(CommentLineLength) * size_t(lines); }

// The most a trailer spans from where its SAUCE data begins: the longest
// comment block and the record.
constexpr size_t LongestTrailer = CommentBlockLength(MaxCommentLines) + sizeof(Record);

// The number of the last comment line that is not blank; 0 when all are.
int UsedCommentLines(const CommentBlock& block);

// What follows FileSize in a file that carries `record`: the end-of-file
// byte, the comment block's first `lines` lines ("COMNT" whatever `block`
// holds in its place) when there are any, and the record.
std::string Tail(const Record& record, const CommentBlock& block, int lines);

// Where the file's SAUCE data begins: the comment block, else the record.
int64_t DataStart(const Place& place);

// True when `fileSize` is where the SAUCE data begins, or the one byte before
// it (normally the end-of-file byte).
bool FileSizeConsistent(uint32_t fileSize, const Place& place);

// The FileSize a repair gives: the offset of the end-of-file byte right
// before the SAUCE data when there is one, else where the SAUCE data begins.
// `byteBefore` is the byte before the SAUCE data, -1 when there is none.
uint32_t RepairedFileSize(const Place& place, int byteBefore);

// What Parse made of a file's last bytes.
enum class Parsed : uint8_t {
  NoRecord,   // the file does not end in a record
  Found,      // the record, its place and (when asked for) its comment lines
  ShortTail,  // the trailer begins at DataStart(place), before the bytes given
};

// Reads the trailer of a file of `fileLength` bytes from `tail`, the file's
// last tail.size() bytes: the whole of an archive member, or as much of a
// file's end as was read. Found: `record` and `place` hold the record, and
// `block` (when given) the comment lines it announces, taken as they stand
// ("COMNT" or not). ShortTail: the tail does not reach back to the start of
// what is wanted (the record, or the comment block when `block` is given);
// parse again with the file's bytes from DataStart(place) on (a record
// first reached so may announce a block further back: then once more;
// a tail of 128 bytes or more needs at most one more round). A file shorter
// than a record, one not ending in "SAUCE", and one whose record lies
// beyond what a 32-bit position holds have none. Reads nothing but `tail`.
Parsed Parse(std::span<const uint8_t> tail, uint64_t fileLength, Record& record,
             CommentBlock* block, Place& place);

}  // namespace sauce
