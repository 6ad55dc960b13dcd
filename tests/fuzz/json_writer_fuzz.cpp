// Any record, any comment lines, any path and any measure of the art
// through the JSON writer: the line is valid UTF-8, one line, parses, and
// parses back to the values the record holds (the texts as the code page
// 437 fields give them, the path exactly, through "path_bytes" when it is
// not UTF-8) and to the art's facts (--art).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "console/cp437.h"
#include "art/formats.h"
#include "prism/cli/art_facts.h"
#include "prism/cli/json_writer.h"
#include "prism/core/text_encoding.h"
#include "tests/fuzz/fuzz_support.h"

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Reader in{data, size};
  // Both persist between inputs, but each run rewrites every byte of the record here and of the
  // block below, so no earlier input shows through.
  static sauce::Record record;
  static sauce::CommentBlock block;
  // The record's bytes come straight from the input, with zeros once it runs out, so its ID, texts
  // and numbers can hold anything.
  for (size_t i = 0; i < sizeof record; ++i) reinterpret_cast<uint8_t*>(&record)[i] = in.Next();
  const std::string lines = in.Bytes(5 + 3 * sauce::CommentLineLength);
  // The block is blanked to spaces first, so lines the input does not reach read as blank.
  std::memset(&block, ' ', sizeof block);
  std::memcpy(&block, lines.data(), lines.size());
  FileReport report;
  report.path = in.Bytes(4096);
  // Only the top and bottom bytes are set: bits 8 to 23 of the size are always zero.
  report.size = uint64_t(in.Next()) << 24 | in.Next();
  report.place.recordPos = int32_t(in.Next()) * 7;
  // Half the time the comments sit just before the record, using the count before it is capped
  // below; for example a record byte of 10 gives position 70, and two comments give 70 - 5 - 128 =
  // -63, which becomes -1 a few lines down.
  report.place.commentPos = in.Below(2) ? report.place.recordPos - 5 - 64 * record.Comments : -1;
  const bool hasRecord = in.Below(2);
  report.record = hasRecord ? &record : nullptr;
  report.comments = &block;
  if (report.place.commentPos < 0) report.place.commentPos = -1;
  // Only lines the block holds are shown.
  if (record.Comments > 3) record.Comments = 3;
  static ArtFacts art;
  const bool withArt = in.Below(2);
  if (withArt) {
    const auto formats = art::Formats();
    // The extra choice past the last format leaves the art with no format, which the writer must
    // show as null.
    const int row = in.Below(int(formats.size()) + 1);
    // Resetting the measure empties the font and colour lists that the previous input left in the
    // static facts.
    art.measure = {};
    art.measure.format = row < int(formats.size()) ? &formats[size_t(row)] : nullptr;
    art.measure.drawn = in.Below(2);
    art.measure.damaged = in.Below(2);
    art.measure.columns = in.Below(1025);
    art.measure.rows = in.Below(8193);
    art.measure.bit7 = in.Below(2);
    for (int n = in.Below(4); n > 0; --n) art.measure.fonts.push_back({uint16_t(in.Next()), uint16_t(in.Next())});
    art.measure.rgbColors.resize(size_t(in.Below(300)));
    art.bytes = uint64_t(in.Next()) << 40 | in.Next();
    for (uint8_t& b : art.sha256) b = in.Next();
    report.art = &art;
  }

  std::string out;
  AppendFileJson(out, report);
  Require(console::IsValidUtf8(out), "the line is valid UTF-8");
  // A single line means one newline, and it must be the last character.
  Require(!out.empty() && out.back() == '\n' && out.find('\n') == out.size() - 1, "exactly one line");
  nlohmann::json line;
  // A parse failure throws, so the catch turns it into a reported finding instead of an uncaught
  // exception.
  try {
    line = nlohmann::json::parse(out);
  } catch (...) {
    Require(false, "the line parses");
  }

  if (console::IsValidUtf8(report.path)) {
    Require(line["path"] == report.path && !line.contains("path_bytes"), "a UTF-8 path as it is");
  } else {
    std::string bytes;
    // Each array entry is one byte of the path, so joining them must rebuild the path exactly.
    for (const auto& b : line["path_bytes"]) bytes += char(b.get<int>());
    Require(bytes == report.path, "path_bytes keeps the path exactly");
  }
  Require(line["size"] == report.size, "the size");
  Require(line.contains("art") == withArt, "the art's facts only when asked");
  if (withArt) {
    const auto& a = line["art"];
    const art::ArtMeasure& m = art.measure;
    Require(m.format ? a["format"] == m.format->name : a["format"].is_null(), "the format");
    // Columns, rows and iCE are null unless the art was drawn.
    Require(m.drawn ? a["columns"] == m.columns && a["rows"] == m.rows && a["ice"] == m.bit7
                    : a["columns"].is_null() && a["rows"].is_null() && a["ice"].is_null(),
            "the size in cells and iCE, when drawn");
    // `rgb_colors` is a count, not a list of the colours.
    Require(a["fonts"].size() == m.fonts.size() && a["rgb_colors"] == m.rgbColors.size() &&
                a["damaged"] == m.damaged && a["bytes"] == art.bytes,
            "fonts, colours, damage, bytes");
    for (size_t i = 0; i < m.fonts.size(); ++i)
      Require(a["fonts"][i]["slot"] == m.fonts[i].slot && a["fonts"][i]["font"] == m.fonts[i].font, "each font");
    std::string hex;
    // Each byte becomes two lowercase hex digits, high nibble first: 0x3c gives "3c".
    for (uint8_t b : art.sha256) {
      static constexpr char Hex[] = "0123456789abcdef";
      hex += Hex[b >> 4];
      hex += Hex[b & 15];
    }
    Require(a["sha256"] == hex, "the digest in hex");
  }
  if (!hasRecord) {
    Require(line["sauce"].is_null() && line["problems"].empty(), "no record, no problems");
    return 0;
  }
  const auto& s = line["sauce"];
  // The texts are compared through the same code page 437 conversion, so the record's raw bytes
  // need not be valid UTF-8.
  Require(s["title"] == FieldToUtf8(record.Title, sizeof record.Title), "the title");
  Require(s["author"] == FieldToUtf8(record.Author, sizeof record.Author), "the author");
  Require(s["group"] == FieldToUtf8(record.Group, sizeof record.Group), "the group");
  // Copies: the packed record's fields are not aligned for a reference.
  const uint32_t fileSize = record.FileSize;
  const unsigned tinfo[] = {record.TInfo1, record.TInfo2, record.TInfo3, record.TInfo4};
  Require(s["filesize"] == fileSize && s["datatype"] == unsigned(record.DataType) &&
              s["filetype"] == unsigned(record.FileType) && s["tinfo1"] == tinfo[0] &&
              s["tinfo2"] == tinfo[1] && s["tinfo3"] == tinfo[2] && s["tinfo4"] == tinfo[3] &&
              s["flags"] == unsigned(record.Flags),
          "the numbers");
  // Comment lines appear only when the file places them, and then as many as the capped count,
  // from zero to three.
  const size_t shown = report.place.commentPos >= 0 ? record.Comments : 0;
  Require(s["comments"].size() == shown, "the comment lines the file holds");
  for (size_t n = 0; n < shown; ++n)
    Require(s["comments"][n] == FieldToUtf8(block.Lines[n], sauce::CommentLineLength), "each comment line");
  return 0;
}
