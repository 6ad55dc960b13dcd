// One line of JSON for a file and its SAUCE record: what `prism --json`
// prints.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sauce/sauce_record.h"

// `text` as a JSON string. Bytes that are not valid UTF-8 are written as
// U+FFFD; the caller says whether that lost anything.
void AppendJsonString(std::string& out, std::string_view text);

struct FileReport {
  std::string path;
  uint64_t size = 0;
  const sauce::Record* record = nullptr;  // null: no record
  const sauce::CommentBlock* comments = nullptr;
  sauce::Place place;
  const struct ArtFacts* art = nullptr;  // --art: what the art is; null: not asked
};

// What a reader of the record should know: "filesize" when FileSize is not
// where the SAUCE data begins, "comments" when the announced block is not
// there or does not start with "COMNT", "date" when the date is neither
// eight digits nor blank.
std::vector<std::string_view> RecordProblems(const FileReport& report);

// {"path": ..., "size": ..., "sauce": null | {...}, "problems": [...]}
// (and "art": {...} when asked, AppendArtJson) and a newline. A path that is not valid UTF-8 gets "path_bytes" too: its
// exact bytes as numbers.
void AppendFileJson(std::string& out, const FileReport& report);
