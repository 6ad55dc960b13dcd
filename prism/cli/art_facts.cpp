#include "prism/cli/art_facts.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <future>
#include <vector>

#include "prism/cli/json_writer.h"
#include "prism/core/art_file.h"
#include "sauce/regular_file.h"

namespace {

// Files are read in pieces of this size; the reader keeps the first
// MaxArtFileBytes, as the viewer does, while every byte is hashed.
constexpr size_t Piece = 1 << 20;

// Files from this size on are hashed on a thread of their own.
constexpr int64_t ThreadedFrom = 64 << 10;

// One digest context for the run: fetching the algorithm costs more than
// hashing a small file.
class Sha256 {
 public:
  Sha256() : md_(EVP_MD_fetch(nullptr, "SHA256", nullptr)), ctx_(EVP_MD_CTX_new()) {}
  ~Sha256() {
    EVP_MD_CTX_free(ctx_);
    EVP_MD_free(md_);
  }
  void Start() { EVP_DigestInit_ex(ctx_, md_, nullptr); }
  void Add(std::span<const uint8_t> bytes) { EVP_DigestUpdate(ctx_, bytes.data(), bytes.size()); }
  void Finish(std::array<uint8_t, 32>& digest) {
    unsigned length = 0;
    EVP_DigestFinal_ex(ctx_, digest.data(), &length);
  }

 private:
  EVP_MD* md_;
  EVP_MD_CTX* ctx_;
};

Sha256& Digest() {
  static Sha256 digest;
  return digest;
}

art::ArtMeasure Measure(std::span<const uint8_t> art, const sauce::Record* record, const sauce::Place& place,
                        std::string_view name) {
  if (!record) return art::MeasureArt(art, nullptr, name);
  // The record as the viewer takes it (LoadArtFile): FileSize ends the art
  // only when it is where the SAUCE data begins.
  art::ArtDescription described;
  described.dataType = record->DataType;
  described.fileType = record->FileType;
  described.tinfo1 = record->TInfo1;
  described.flags = record->Flags;
  if (sauce::FileSizeConsistent(record->FileSize, place)) described.fileSize = uint32_t(record->FileSize);
  return art::MeasureArt(art, &described, name);
}

void AppendHex(std::string& out, std::span<const uint8_t> bytes) {
  static constexpr char Hex[] = "0123456789abcdef";
  for (uint8_t b : bytes) {
    out += Hex[b >> 4];
    out += Hex[b & 15];
  }
}

}  // namespace

int64_t ArtEnd(const sauce::Record* record, const sauce::Place& place, int64_t length) {
  if (!record) return length;
  if (sauce::FileSizeConsistent(record->FileSize, place)) return int64_t(record->FileSize);
  return sauce::DataStart(place);
}

void MeasureArtBytes(std::span<const uint8_t> bytes, const sauce::Record* record, const sauce::Place& place,
                     std::string_view name, ArtFacts& facts) {
  const size_t end = size_t(std::clamp<int64_t>(ArtEnd(record, place, int64_t(bytes.size())), 0, int64_t(bytes.size())));
  Sha256& digest = Digest();
  digest.Start();
  digest.Add(bytes.first(end));
  digest.Finish(facts.sha256);
  facts.bytes = end;
  facts.measure = Measure(bytes, record, place, name);
}

bool ReadArtFacts(int fd, int64_t length, const sauce::Record* record, const sauce::Place& place,
                  std::string_view name, ArtFacts& facts) {
  const int64_t end = std::max<int64_t>(ArtEnd(record, place, length), 0);
  // The reader gets the bytes before the SAUCE data, at most as many as the
  // viewer reads; the digest every byte of the art.
  const int64_t kept = std::min<int64_t>(record ? sauce::DataStart(place) : length, MaxArtFileBytes);
  static std::vector<uint8_t> bytes, piece;
  bytes.resize(size_t(kept));
  // A file cut meanwhile reads short: errno 0, the caller's "changed".
  const auto read = [&](uint8_t* into, size_t count, int64_t at) {
    errno = 0;
    return sauce::ReadAt(fd, into, count, long(at)) == long(count);
  };
  if (!read(bytes.data(), bytes.size(), 0)) return false;
  int hashError = 0;  // errno is the thread's own
  const auto hash = [&] {
    Sha256& digest = Digest();
    digest.Start();
    digest.Add(std::span<const uint8_t>(bytes).first(size_t(std::min(end, kept))));
    for (int64_t at = kept; at < end;) {
      piece.resize(Piece);
      const size_t count = size_t(std::min<int64_t>(Piece, end - at));
      if (!read(piece.data(), count, at)) {
        hashError = errno;
        return false;
      }
      digest.Add({piece.data(), count});
      at += int64_t(count);
    }
    digest.Finish(facts.sha256);
    return true;
  };
  // The digest and the reader take about as long as each other: on a
  // second core they take half the time, where a file is big enough to pay
  // for the thread.
  if (end < ThreadedFrom) {
    if (!hash()) return false;
    facts.measure = Measure(bytes, record, place, name);
  } else {
    std::future<bool> hashed = std::async(std::launch::async, hash);
    facts.measure = Measure(bytes, record, place, name);
    if (!hashed.get()) {
      errno = hashError;
      return false;
    }
  }
  facts.bytes = uint64_t(end);
  return true;
}

void AppendArtJson(std::string& out, const ArtFacts& facts) {
  const art::ArtMeasure& m = facts.measure;
  out += ",\"art\":{\"format\":";
  if (m.format)
    AppendJsonString(out, m.format->name);
  else
    out += "null";
  const auto number = [&](std::string_view key, int value) {
    out += ",\"";
    out += key;
    out += "\":";
    out += m.drawn ? std::to_string(value) : "null";
  };
  number("columns", m.columns);
  number("rows", m.rows);
  out += ",\"ice\":";
  out += !m.drawn ? "null" : m.bit7 ? "true" : "false";
  out += ",\"fonts\":[";
  for (size_t i = 0; i < m.fonts.size(); ++i) {
    if (i) out += ',';
    out += "{\"slot\":" + std::to_string(m.fonts[i].slot) + ",\"font\":" + std::to_string(m.fonts[i].font) + "}";
  }
  out += "],\"rgb_colors\":" + std::to_string(m.rgbColors.size());
  out += ",\"damaged\":";
  out += m.damaged ? "true" : "false";
  out += ",\"bytes\":" + std::to_string(facts.bytes);
  out += ",\"sha256\":\"";
  AppendHex(out, facts.sha256);
  out += "\"}";
}
