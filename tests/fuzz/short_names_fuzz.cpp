// The names prism's file list shows for a directory's entries: lists of
// distinct names made to collide (long names sharing their first
// characters, names that differ only after the eighth, spaces, dots,
// characters code page 437 lacks, bytes that are not UTF-8), given to
// DisplayNames in two orders.
//   - Every shown name is 12 characters laid out as 8.3: a base of 1-8
//     characters, then "." and an extension of 1-3, or blanks; no blank or
//     dot inside either part, no control character.
//   - The shown names of a listing are all different.
//   - A name that fits 8.3 is shown as it is; the others never take its
//     place, whichever comes first.
//   - Reordering the listing shows the same set of names, and every name
//     that fits 8.3 the same way.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "prism/core/short_names.h"
#include "prism/screen/file_list.h"
#include "tests/fuzz/fuzz_support.h"

using fuzz::Require;

namespace {

// The pieces names are made of: a few letters so that names meet, the
// characters the shortening treats apart, and some that cannot be shown.
const char* const Pieces[] = {"a", "b", "A", ".", " ", "~", "1", "_", "\xc3\xa9", "\xe2\x82\xac",
                              "\xff", "\x01", "txt", "ans", "Sunset", "LongName"};

std::string MakeName(fuzz::Reader& in) {
  std::string name;
  const int pieces = 1 + in.Below(10);
  for (int i = 0; i < pieces; ++i) name += Pieces[in.Below(std::size(Pieces))];
  return name;
}

// Only printable ASCII other than blank, and at most one dot, between a
// base of 1-8 and an extension of 1-3 characters.
bool FitsAsIs(const std::string& name, std::string& shown) {
  for (char c : name)
    if (c <= ' ' || c > '~') return false;
  const size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3 || extension.find('.') != std::string::npos)
    return false;
  if (dot != std::string::npos && extension.empty()) return false;
  shown = base + std::string(8 - base.size(), ' ') +
          (extension.empty() ? "    " : "." + extension + std::string(3 - extension.size(), ' '));
  return true;
}

bool Plain(char c) { return uint8_t(c) >= 0x20 && c != ' ' && c != '.'; }

void CheckLayout(const std::string& shown) {
  Require(shown.size() == 12, "a shown name is 12 characters");
  const std::string base = shown.substr(0, 8), rest = shown.substr(8);
  const size_t baseLength = base.find_last_not_of(' ') + 1;
  Require(baseLength >= 1 && baseLength <= 8, "a base of 1-8 characters");
  for (size_t i = 0; i < baseLength; ++i) Require(Plain(base[i]), "no blank, dot or control in the base");
  if (rest == "    ") return;
  Require(rest[0] == '.', "the extension after a dot");
  const size_t extensionLength = rest.find_last_not_of(' ');
  Require(extensionLength >= 1, "an extension of 1-3 characters");
  for (size_t i = 1; i <= extensionLength; ++i) Require(Plain(rest[i]), "no blank, dot or control in the extension");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Reader in{data, size};
  std::vector<std::string> names;
  std::set<std::string> distinct;
  auto add = [&](const std::string& name) {
    if (names.size() < 128 && distinct.insert(name).second) names.push_back(name);
  };
  while (in.More()) {
    if (in.Next() & 1) {
      add(MakeName(in));
    } else {
      // A family: one start and many ends, so that the short forms run past ~9.
      const std::string start = MakeName(in), end = MakeName(in);
      const int count = in.Below(40);
      for (int i = 0; i < count; ++i) add(start + std::to_string(i) + end);
    }
  }

  const std::vector<std::string> shown = DisplayNames(names);
  Require(shown.size() == names.size(), "a shown name for every name");
  std::set<std::string> shownSet;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == "." || names[i] == "..")
      Require(shown[i] == names[i] + std::string(12 - names[i].size(), ' '), "\".\" and \"..\" as they are");
    else
      CheckLayout(shown[i]);
    Require(shownSet.insert(shown[i]).second, "shown names are unique");
    std::string asIs;
    if (FitsAsIs(names[i], asIs)) Require(shown[i] == asIs, "a name that fits 8.3 is shown as it is");
  }

  // Another order: reversed, then turned by a number the input gives.
  std::vector<std::string> reordered(names.rbegin(), names.rend());
  if (!reordered.empty())
    std::rotate(reordered.begin(), reordered.begin() + size % reordered.size(), reordered.end());
  const std::vector<std::string> shownAgain = DisplayNames(reordered);
  Require(std::set<std::string>(shownAgain.begin(), shownAgain.end()) == shownSet,
          "another order shows the same names");
  for (size_t i = 0; i < reordered.size(); ++i) {
    std::string asIs;
    if (FitsAsIs(reordered[i], asIs)) Require(shownAgain[i] == asIs, "a name that fits 8.3 whatever the order");
  }
  return 0;
}
