#include "prism/screen/autodetect.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/console.h"
#include "prism/core/first_record.h"
#include "prism/core/sauce_words.h"
#include "prism/core/text_ops.h"
#include "prism/screen/editor_screen.h"
#include "prism/screen/file_list.h"
#include "prism/screen/messages.h"
#include "prism/screen/sauce_record.h"

namespace {

constexpr uint8_t BandAttr = 0x1F, NoticeAttr = 0x3F;
// Long enough that the wait is not taken for a mere poll of the input.
constexpr unsigned NoticeShowMs = 20;

bool ShowDetectionFailure(const std::string& fileName, const sauce::Result& result) {
  const std::string reason = std::strerror(result.error);
  if (result.fault == sauce::Fault::Stat)
    FatalError("Error determining filesize of " + ShownName(fileName) + ": " + reason);
  if (result.fault == sauce::Fault::Date)
    FatalError("Error determining date of " + ShownName(fileName) + ": " + reason);
  // Opened for writing: a file without a write permission bit is read-only.
  struct stat status;
  const bool readOnly = result.error == EACCES && stat(fileName.c_str(), &status) == 0 &&
                        (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  ShowError(WithReason("Error opening " + ShownName(fileName),
                       readOnly ? "read-only" : SauceReason(result)));
  return true;
}

}  // namespace

void Autodetect(const std::string& fileName) {
  const int columns = ScreenWriter.columnsPerRow;
  std::string saved(size_t(columns) * 2, '\0');
  CopyCells(CellAddress(StatusLine, 1), reinterpret_cast<uint8_t*>(saved.data()), columns);
  PutString(RepeatChar(' ', 80), StatusLine, 1, BandAttr);
  PutString("AUTODETECTING... Group, Author, Date, FileSize, FileType, TInfo, Flags", StatusLine, 2,
            NoticeAttr);
  // The screen is shown only while the program waits: a short wait shows
  // the notice (and whatever else is pending) before a slow detector runs.
  PauseMs(NoticeShowMs);

  ClearSauce();
  DetectRecord(fileName, SauceRecord, ShowDetectionFailure);

  CopyCells(reinterpret_cast<const uint8_t*>(saved.data()), CellAddress(StatusLine, 1), columns);
}
