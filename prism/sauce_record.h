// The SAUCE record and its comment block, in memory byte for byte as on
// disk, and the operations that read, write and remove them.
#pragma once

#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct SauceRecordData {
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
  uint8_t Filler[22];
};
#pragma pack(pop)
static_assert(sizeof(SauceRecordData) == 128, "the record is 128 bytes on disk");

constexpr int CommentLineLength = 64;
// The panel shows and the form edits the first ten lines; the block keeps
// every line a record can announce so that saving never loses any.
constexpr int ShownCommentLines = 10;
constexpr int MaxCommentLines = 255;

#pragma pack(push, 1)
struct CommentBlockData {
  char ID[5];  // "COMNT"
  char Lines[MaxCommentLines][CommentLineLength];
};
#pragma pack(pop)

extern SauceRecordData SauceRecord;
extern CommentBlockData CommentBlock;
extern int32_t RecordPos;   // where the record was found, -1 when none
extern int32_t CommentPos;  // where the comment block starts, -1 when none

// RemoveSauce and WriteSauce open the file once: the size check, the cut
// and the write go through one descriptor. WriteSauce writes only when the
// record's FileSize is where the file's SAUCE data begins (the file's
// length when it has none), so it never cuts a file that changed since its
// record was read. Messages name a file as the list shows it.
void ClearSauce();
bool ReadSauce(const std::string& fileName);
bool WriteSauce(const std::string& fileName);
bool RemoveSauce(const std::string& fileName, bool checkOnly);

// Called, when set, between the check and the change of RemoveSauce and
// WriteSauce: tests swap the file's name there.
extern void (*AfterSauceCheck)(const std::string& fileName);
