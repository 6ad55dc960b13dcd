/*
 * Holds the SAUCE record, comment block and their found positions in globals and wraps the load,
 * store and strip operations around them. ReadSauce and RemoveSauce copy the place each operation
 * reports into RecordPos and CommentPos. WriteSauce and RemoveSauce keep their outcome in
 * LastSauceResult, which SauceReason turns into a short reason text.
 */
#include "prism/sauce_record.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "prism/file_list.h"
#include "prism/messages.h"

SauceRecordData SauceRecord;
CommentBlockData CommentBlock;
int32_t RecordPos = -1;
int32_t CommentPos = -1;
SauceResult LastSauceResult;

namespace {

constexpr uint8_t ErrorAttribute = 0x4F;

void TakePlace(const SaucePlace& place) {
  RecordPos = place.recordPos;
  CommentPos = place.commentPos;
}

}  // namespace

void ClearSauce() {
  BlankSauce(SauceRecord, CommentBlock);
  TakePlace({});
}

bool ReadSauce(const std::string& fileName) {
  SaucePlace place;
  // The place is copied even when nothing is found, so the positions always come from this call
  // and never from an earlier file.
  const bool found = bool(LoadSauce(fileName, SauceRecord, CommentBlock, place));
  TakePlace(place);
  return found;
}

bool WriteSauce(const std::string& fileName) {
  LastSauceResult = StoreSauce(fileName, SauceRecord, CommentBlock);
  return bool(LastSauceResult);
}

bool RemoveSauce(const std::string& fileName, bool checkOnly) {
  SaucePlace place;
  LastSauceResult = StripSauce(fileName, SauceRecord, CommentBlock, place, !checkOnly);
  TakePlace(place);
  const char* failure = nullptr;
  switch (LastSauceResult.fault) {
    case SauceFault::None:
      return true;
    case SauceFault::FileSizeMismatch:
      ShowMessage("File size according to SAUCE record is not correct", ErrorAttribute);
      return false;
    case SauceFault::NoRecord:
      // When nothing is there to remove, a check-only call succeeds silently and a real removal
      // still returns true after the message.
      if (!checkOnly) ShowMessage("File does not contain SAUCE", ErrorAttribute);
      return true;
    case SauceFault::Open:
    case SauceFault::ReadOnly:
      // A file that cannot even be read has no record to remove.
      if (RecordPos < 0) {
        ClearSauce();
        if (!checkOnly) ShowMessage("File does not contain SAUCE", ErrorAttribute);
        return true;
      }
      failure = "Error opening ";
      break;
    default:
      failure = "Error removing SAUCE from ";
      break;
  }
  // The file is named as the list shows it, for example "Error opening " followed by the shown
  // name.
  ShowMessage(failure + ShownName(fileName), ErrorAttribute);
  return false;
}

std::string SauceReason(const SauceResult& result) {
  switch (result.fault) {
    case SauceFault::None: return {};
    case SauceFault::ReadOnly: return "read-only";
    case SauceFault::NoRecord: return "no SAUCE record";
    case SauceFault::FileSizeMismatch: return "FileSize does not match the file";
    case SauceFault::Changed: return "the file changed on disk";
    case SauceFault::Open:
      // Only an open failure with ENXIO gets its own text; every other unlisted fault falls
      // through to the system's error text.
      if (result.error == ENXIO) return "not a regular file";
      break;
    default:
      break;
  }
  return std::strerror(result.error);
}
