// The sizes readers of the art formats (what a first record takes from a
// file's start) over any bytes, each given a buffer of exactly the input's
// size (so a read past it is caught): the same bytes give the same sizes,
// and only binary text touches the file type (with its fixed width).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "art/binary_text_reader.h"
#include "art/formats.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
  std::memcpy(bytes.get(), data, size);
  for (const art::Format& format : art::Formats()) {
    if (!format.sizes) continue;
    const art::ContentSizes before{0xA5, 0xA5A5, 0xA5A5, 0xA5A5};
    art::ContentSizes first = before, second = before;
    format.sizes({bytes.get(), size}, first);
    format.sizes({bytes.get(), size}, second);
    fuzz::Require(first.fileType == second.fileType && first.tinfo1 == second.tinfo1 &&
                      first.tinfo2 == second.tinfo2 && first.tinfo3 == second.tinfo3,
                  "the same bytes give the same sizes");
    const bool binaryText = format.read == art::ReadBinaryText;
    fuzz::Require(first.fileType == (binaryText ? art::BinaryTextColumns / 2 : before.fileType),
                  "only binary text sets the file type, to its fixed width");
  }
  return 0;
}
