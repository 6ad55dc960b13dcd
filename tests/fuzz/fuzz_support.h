// What the fuzz targets share: the input read as a stream of choices, and
// the check that turns a broken property into a finding.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// The input, read a byte at a time; zeros once it is used up.
struct Reader {
  const uint8_t* data;
  size_t size, at = 0;
  bool More() const { return at < size; }
  uint8_t Next() { return at < size ? data[at++] : 0; }
  // A number from 0 to below `bound` (at most 256).
  int Below(int bound) { return Next() % bound; }
  // Up to `most` bytes.
  std::string Bytes(size_t most) {
    size_t n = std::min<size_t>(Next() % (most + 1), size - at);
    std::string s(reinterpret_cast<const char*>(data + at), n);
    at += n;
    return s;
  }
};

// A broken property: says which, then aborts so that libFuzzer keeps the input.
inline void Require(bool ok, const char* property) {
  if (ok) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

}  // namespace fuzz
