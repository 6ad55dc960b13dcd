// Feeds arbitrary bytes to ReadSauce as a file. The library's parser over
// the same bytes in memory (as over an archive member) finds what the file
// reader found, and so does it over any part of their end, asking for more
// until it reaches back far enough. When a record is found it is written
// to a copy and read back (or, when its FileSize does not match, refused
// with the copy untouched): record and comment lines must come back byte
// for byte, the copy's own data must be untouched, and removing the record
// must leave exactly that data. Runs on the headless console, with an
// Enter ready for the one message RemoveSauce may show.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/headless_presenter.h"
#include "prism/screen/editor_screen.h"
#include "prism/screen/sauce_record.h"
#include "sauce/sauce_record.h"

namespace {

// In-memory files, opened afresh by path for every input.
struct InputFile {
  int fd;
  std::string path;
};

InputFile MakeFile(const char* name) {
  int fd = memfd_create(name, 0);
  if (fd < 0) std::abort();
  return InputFile{fd, "/proc/self/fd/" + std::to_string(fd)};
}

const InputFile& Input() {
  static const InputFile file = MakeFile("read_sauce_fuzz");
  return file;
}

const InputFile& Copy() {
  static const InputFile file = MakeFile("read_sauce_fuzz_copy");
  return file;
}

void Fill(int fd, const uint8_t* data, size_t size) {
  if (ftruncate(fd, 0) != 0 || (size && pwrite(fd, data, size, 0) != ssize_t(size)))
    std::abort();
}

// The copy holds exactly these bytes.
bool CopyHolds(const uint8_t* data, size_t size) {
  struct stat status;
  if (fstat(Copy().fd, &status) != 0 || size_t(status.st_size) != size) return false;
  std::string bytes(size, '\0');
  return pread(Copy().fd, bytes.data(), size, 0) == ssize_t(size) &&
         std::memcmp(bytes.data(), data, size) == 0;
}

// Parse over the last `last` bytes of the input, then over as many more as
// it asks for; true when it finds what ReadSauce found.
bool ParsedAlike(const uint8_t* data, size_t size, size_t last, bool found) {
  static sauce::Record record;
  static sauce::CommentBlock block;
  sauce::Blank(record, block);
  sauce::Place place;
  sauce::Parsed parsed = sauce::Parse({data + size - last, last}, size, record, &block, place);
  for (int round = 0; parsed == sauce::Parsed::ShortTail; ++round) {
    const size_t from = size_t(sauce::DataStart(place));
    if (round == 2 || from >= size - last) return false;  // it must ask for more, and soon be done
    last = size - from;
    parsed = sauce::Parse({data + from, last}, size, record, &block, place);
  }
  if ((parsed == sauce::Parsed::Found) != found) return false;
  if (!found) return true;
  const size_t lines = CommentPos >= 0 ? size_t(SauceRecord.Comments) : 0;
  return place.recordPos == RecordPos && place.commentPos == CommentPos &&
         std::memcmp(&record, &SauceRecord, sizeof record) == 0 &&
         std::memcmp(&block, &CommentBlock, sauce::CommentBlockLength(int(lines))) == 0;
}

void Check(const uint8_t* data, size_t size) {
  SetUpScreenWriter();
  const bool found = ReadSauce(Input().path);
  if (!ParsedAlike(data, size, size, found)) std::abort();
  // Any part of the end: where the input's first byte says.
  if (size > 0 && !ParsedAlike(data, size, size * data[0] / 255, found)) std::abort();
  if (!found) {
    // "File does not contain SAUCE", and nothing cut.
    if (!RemoveSauce(Copy().path, false) || !CopyHolds(data, size)) std::abort();
    return;
  }
  if (RecordPos < 0 || size_t(RecordPos) + sizeof SauceRecord != size) std::abort();
  if (std::memcmp(&SauceRecord, data + RecordPos, sizeof SauceRecord) != 0) std::abort();

  // A record whose FileSize is not where its SAUCE data begins is never
  // written: the write refuses it and leaves the file alone.
  const uint32_t dataLength = SauceRecord.FileSize;
  const int64_t sauceStart = CommentPos >= 0 ? CommentPos : RecordPos;
  if (dataLength != sauceStart && dataLength != sauceStart - 1) {
    if (WriteSauce(Copy().path) || !CopyHolds(data, size)) std::abort();
    return;
  }

  if (!WriteSauce(Copy().path)) std::abort();
  // As written: the comment count recounted, the block under "COMNT".
  static sauce::Record record;
  static sauce::CommentBlock block;
  record = SauceRecord;
  block = CommentBlock;
  if (!ReadSauce(Copy().path)) std::abort();
  if (std::memcmp(&SauceRecord, &record, sizeof record) != 0 ||
      std::memcmp(&CommentBlock, &block, sizeof block) != 0)
    std::abort();

  if (!RemoveSauce(Copy().path, false) || !CopyHolds(data, dataLength)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fill(Input().fd, data, size);
  Fill(Copy().fd, data, size);
  console::HeadlessPresenter presenter;
  presenter.script.push_back(console::Key(console::PcKey::Enter));
  if (console::RunProgram([&] { Check(data, size); }, presenter) != 0) std::abort();
  return 0;
}
