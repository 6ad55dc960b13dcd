// What an extension detector hands back: any 128 bytes left in its record
// file, over the first record autodetection made for a file of art bytes,
// with the names of the shipped prism.INI. The record goes into the record
// panel, as it is after autodetection, and is saved into the file.
//   - A record that does not say "SAUCE" is not taken: autodetection's
//     record stays as it was.
//   - The panel draws inside its rows 5-22 and columns 17-80 and nowhere
//     else, and changes nothing of the record, whatever its codes, text
//     bytes and numbers.
//   - Saved behind the art, the record is read back byte for byte as the
//     detector gave it but for its comment count (there are no comments)
//     and FileSize (the art's length, which the form sets), and the art is
//     untouched.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/headless_presenter.h"
#include "prism/screen/editor_screen.h"
#include "prism/core/ini_config.h"
#include "prism/screen/ini_report.h"
#include "prism/screen/record_panel.h"
#include "prism/screen/sauce_record.h"
#include "sauce/detector.h"
#include "tests/fuzz/fuzz_support.h"

using fuzz::Require;

namespace {

constexpr uint8_t Art[] = "\x1b[1;33mKELP\x1b[0m\r\n";
constexpr size_t ArtBytes = sizeof Art - 1;

// The art file, in memory, opened afresh by path for every input.
struct ArtFile {
  int fd;
  std::string path;
};

const ArtFile& File() {
  static const ArtFile file = [] {
    const int fd = memfd_create("detector_record_fuzz", 0);
    Require(fd >= 0, "an in-memory file");
    return ArtFile{fd, "/proc/self/fd/" + std::to_string(fd)};
  }();
  return file;
}

// The shipped INI's tables, read once.
void LoadShippedIni() {
  static const bool loaded = [] {
    const std::string source = __FILE__;
    const std::string ini = source.substr(0, source.rfind('/')) + "/../../prism/prism.INI";
    console::HeadlessPresenter presenter;
    presenter.maxFrames = 0;
    return console::RunProgram(
               [&] {
                 Require(ReserveIniTables(), "room for the INI tables");
                 LoadIniFile(ini);
               },
               presenter) == 0 &&
           !DataTypeTable.empty();
  }();
  Require(loaded, "the shipped prism.INI is read");
}

void Check(const uint8_t* data, size_t size) {
  SetUpScreenWriter();
  const ArtFile& file = File();

  // Autodetection's record, then what the detector left.
  sauce::Record detected, returned;
  sauce::CommentBlock block;
  sauce::Blank(detected, block);
  std::memset(&returned, 0, sizeof returned);
  std::memcpy(&returned, data, std::min(size, sizeof returned));
  SauceRecord = detected;
  const bool taken = sauce::TakeDetectorRecord(returned, SauceRecord);
  Require(taken == (std::memcmp(returned.ID, "SAUCE", 5) == 0), "a record is taken when it says SAUCE");
  Require(std::memcmp(&SauceRecord, taken ? &returned : &detected, sizeof SauceRecord) == 0,
          "a taken record is the detector's, else autodetection's stays");
  ClearSauce();
  SauceRecord = returned;

  // The panel, with and without the frame and in either colour.
  const uint8_t* video = console::TheMachine.video.data();
  std::string before(reinterpret_cast<const char*>(video), PageBytes);
  const bool editing = size > sizeof returned && (data[sizeof returned] & 1);
  DrawRecordPanel(false, true, editing);
  Require(std::memcmp(&SauceRecord, &returned, sizeof returned) == 0, "the panel changes no record byte");
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      if (row >= 5 && row <= 22 && column >= 17) continue;
      const size_t at = size_t((row - 1) * 80 + column - 1) * 2;
      Require(video[at] == uint8_t(before[at]) && video[at + 1] == uint8_t(before[at + 1]),
              "the panel draws inside its rows and columns");
    }
  DrawRecordPanel(true, true, !editing);
  Require(std::memcmp(&SauceRecord, &returned, sizeof returned) == 0, "the frame changes no record byte");

  // Saved behind the art as the form saves a first record.
  if (ftruncate(file.fd, 0) != 0 || pwrite(file.fd, Art, ArtBytes, 0) != ssize_t(ArtBytes))
    Require(false, "the art is written");
  SauceRecord.FileSize = uint32_t(ArtBytes);
  if (!taken) return;
  Require(WriteSauce(file.path), "the record is saved");
  sauce::Record expected = returned;
  expected.FileSize = uint32_t(ArtBytes);
  expected.Comments = 0;
  Require(ReadSauce(file.path), "the saved record is read back");
  Require(std::memcmp(&SauceRecord, &expected, sizeof expected) == 0, "the record as saved");
  uint8_t art[ArtBytes];
  struct stat status;
  Require(fstat(file.fd, &status) == 0 && size_t(status.st_size) == ArtBytes + 1 + sizeof expected &&
              pread(file.fd, art, ArtBytes, 0) == ssize_t(ArtBytes) &&
              std::memcmp(art, Art, ArtBytes) == 0,
          "the art, an end-of-file mark and the record");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LoadShippedIni();
  console::HeadlessPresenter presenter;
  presenter.maxFrames = 0;
  Require(console::RunProgram([&] { Check(data, size); }, presenter) == 0, "no error stop");
  return 0;
}
