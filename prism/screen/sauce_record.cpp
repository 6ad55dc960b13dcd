#include "prism/screen/sauce_record.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "prism/screen/editor_keys.h"
#include "prism/screen/editor_screen.h"
#include "prism/screen/file_list.h"
#include "prism/core/sauce_words.h"
#include "prism/screen/messages.h"
#include "prism/core/text_ops.h"

sauce::Record SauceRecord;
sauce::CommentBlock CommentBlock;
int32_t RecordPos = -1;
int32_t CommentPos = -1;
sauce::Result LastSauceResult;

namespace {

void TakePlace(const sauce::Place& place) {
  RecordPos = place.recordPos;
  CommentPos = place.commentPos;
}

// After "File size according to SAUCE record is not correct": says what
// is wrong and asks whether to repair it. True once FileSize is repaired.
bool OfferFileSizeRepair(const std::string& fileName) {
  uint32_t repaired = 0;
  sauce::Result result = sauce::RepairFileSize(fileName, repaired, false);
  if (!result) {
    ShowError(WithReason("Error opening " + ShownName(fileName), SauceReason(result)));
    return false;
  }
  const int columns = ScreenWriter.columnsPerRow;
  std::string saved(size_t(columns) * 2, '\0');
  CopyCells(CellAddress(StatusLine, 1), reinterpret_cast<uint8_t*>(saved.data()), columns);
  PutString(RepeatChar(' ', columns), StatusLine, 1, ErrorAttribute);
  PutString("FileSize says " + std::to_string(SauceRecord.FileSize) +
                ", the SAUCE data starts at " + std::to_string(repaired) + ". Repair? (Y/N)",
            StatusLine, 2, ErrorAttribute);
  int key = 0;
  while (key != 'y' && key != 'Y' && key != 'n' && key != 'N' && key != CommandKeyEsc)
    key = ReadCommandKey();
  CopyCells(reinterpret_cast<const uint8_t*>(saved.data()), CellAddress(StatusLine, 1), columns);
  if (key != 'y' && key != 'Y') return false;

  result = sauce::RepairFileSize(fileName, repaired, true);
  if (!result)
    ShowError(WithReason("Error repairing FileSize of " + ShownName(fileName),
                         SauceReason(result)));
  return bool(result);
}

}  // namespace

void ClearSauce() {
  sauce::Blank(SauceRecord, CommentBlock);
  TakePlace({});
}

bool ReadSauce(const std::string& fileName) {
  sauce::Place place;
  const bool found = bool(sauce::Load(fileName, SauceRecord, CommentBlock, place));
  TakePlace(place);
  return found;
}

bool WriteSauce(const std::string& fileName, const sauce::FileIdentity* expected) {
  // What is written is a comment block, whatever stood in the place of its
  // identifier when it was read: memory says so too.
  std::memcpy(CommentBlock.ID, "COMNT", sizeof CommentBlock.ID);
  LastSauceResult = sauce::Store(fileName, SauceRecord, CommentBlock, expected);
  return bool(LastSauceResult);
}

bool RemoveSauce(const std::string& fileName, bool checkOnly) {
  sauce::Place place;
  LastSauceResult = sauce::Strip(fileName, SauceRecord, CommentBlock, place, !checkOnly);
  TakePlace(place);
  const char* failure = nullptr;
  switch (LastSauceResult.fault) {
    case sauce::Fault::None:
      return true;
    case sauce::Fault::FileSizeMismatch:
      ShowError("File size according to SAUCE record is not correct");
      // Repaired, the file goes on to what was asked of it.
      return OfferFileSizeRepair(fileName) && RemoveSauce(fileName, checkOnly);
    case sauce::Fault::NoRecord:
      if (!checkOnly) ShowError("File does not contain SAUCE");
      return true;
    case sauce::Fault::Open:
    case sauce::Fault::ReadOnly:
    case sauce::Fault::Read:
      // A file that cannot even be read has no record to remove.
      if (RecordPos < 0) {
        ClearSauce();
        if (!checkOnly) ShowError("File does not contain SAUCE");
        return true;
      }
      failure = "Error opening ";
      break;
    default:
      failure = "Error removing SAUCE from ";
      break;
  }
  ShowError(WithReason(failure + ShownName(fileName), SauceReason(LastSauceResult)));
  return false;
}
