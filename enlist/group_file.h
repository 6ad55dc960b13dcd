// A group pack in a folder: GROUP.TXT, a plain text file any editor opens,
// and the screens as .BIN files by the names enlist/images uses. Reading
// checks the whole pack before anything is drawn; writing puts a pack in a
// new folder for a group to start from. The format is in docs/enlist.md.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "enlist/group_pack.h"

constexpr const char* GroupFileName = "GROUP.TXT";

struct GroupLoad {
  std::shared_ptr<GroupPack> pack;    // null when the pack has a mistake
  std::vector<std::string> problems;  // "DIR/GROUP.TXT:12: what is wrong", in line order
  std::vector<std::string> notes;     // "DIR/LOGO.BIN is missing: Kelp's is shown"
};

GroupLoad LoadGroupPack(const std::string& dir);

// GROUP.TXT of `pack`, in UTF-8, commented.
std::string GroupText(const GroupPack& pack);

// Writes GROUP.TXT and the pictures of `pack` into `dir`, which is made
// when missing; a file of those names already there is never replaced.
// Answers "" when all is written, else what went wrong.
std::string ExportGroupPack(const GroupPack& pack, const std::string& dir);

// The picture of a screen file: 4000 cell bytes, maybe followed by the
// SAUCE record an art editor adds. Empty when it is not one; `why` says.
std::string ScreenCells(const std::string& bytes, std::string& why);
