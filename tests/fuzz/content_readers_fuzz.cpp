// The picture readers of autodetection over any bytes, each given a buffer
// of exactly the input's size (so a read past it is caught): they set only
// TInfo1-TInfo3, and the same bytes give the same sizes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "sauce/content_readers.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
  std::memcpy(bytes.get(), data, size);
  for (const char* extension : {"GIF", "XB", "JPG", "ANS", "RIP", "BIN"}) {
    sauce::Record before, first, second;
    std::memset(&before, 0xA5, sizeof before);
    first = second = before;
    const sauce::ContentReader reader = sauce::ContentReaderFor(extension);
    reader({bytes.get(), size}, first);
    reader({bytes.get(), size}, second);
    fuzz::Require(std::memcmp(&first, &second, sizeof first) == 0, "the same bytes give the same sizes");
    // Everything but TInfo1-TInfo3 as it was.
    first.TInfo1 = first.TInfo2 = first.TInfo3 = before.TInfo1;
    fuzz::Require(std::memcmp(&first, &before, sizeof first) == 0, "only TInfo1-TInfo3 change");
  }
  return 0;
}
