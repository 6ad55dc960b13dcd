#include "prism/core/short_names.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "console/cp437.h"

namespace {

// The characters of a UTF-8 name in code page 437; -1 for one that cannot
// be shown: not in code page 437, a control character, below 32 (codes
// prism has redefined) or a byte that is not UTF-8.
std::vector<int> ShownCharacters(std::string_view name) {
  std::vector<int> out;
  for (size_t at = 0; at < name.size();) {
    const std::optional<char32_t> c = console::DecodeUtf8(name, at);
    const int code = !c || *c < 0x20 || *c == 0x7F ? -1 : console::UnicodeToCp437(*c);
    out.push_back(code >= 0x20 ? code : -1);
  }
  return out;
}

std::string PadTo(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string LayOut(const std::string& base, const std::string& extension) {
  return PadTo(base, 8) + (extension.empty() ? "    " : "." + PadTo(extension, 3));
}

// The name as it is, when it fits 8.3 and every character can be shown.
bool FitsAsItIs(const std::vector<int>& chars, std::string& displayName) {
  if (std::count(chars.begin(), chars.end(), -1) || std::count(chars.begin(), chars.end(), ' '))
    return false;
  const auto dot = std::find(chars.begin(), chars.end(), '.');
  const long baseLength = dot - chars.begin();
  const long extensionLength = dot == chars.end() ? 0 : chars.end() - dot - 1;
  if (baseLength < 1 || baseLength > 8 || extensionLength > 3) return false;
  // "NAME." would show as "NAME"; a second dot does not fit.
  if (dot != chars.end() &&
      (extensionLength == 0 || std::find(dot + 1, chars.end(), '.') != chars.end()))
    return false;
  displayName = LayOut(std::string(chars.begin(), dot),
                       dot == chars.end() ? std::string() : std::string(dot + 1, chars.end()));
  return true;
}

// The characters from..to of a name, without blanks and dots, each one
// that cannot be shown as "_".
std::string Shortened(const std::vector<int>& chars, size_t from, size_t to, size_t most) {
  std::string out;
  for (size_t i = from; i < to && out.size() < most; ++i)
    if (chars[i] != ' ' && chars[i] != '.') out += chars[i] < 0 ? '_' : char(chars[i]);
  return out;
}

}  // namespace

std::string ShownText(std::string_view text) {
  std::string out;
  for (int c : ShownCharacters(text)) out += c < 0 ? '_' : char(c);
  return out;
}

std::vector<std::string> DisplayNames(const std::vector<std::string>& names) {
  std::vector<std::string> shown(names.size());
  std::vector<std::vector<int>> characters(names.size());
  std::unordered_set<std::string> taken;
  std::unordered_map<std::string, int> nextNumber;
  // Names shown as they are come first, so that no shortened form takes
  // the place of a real 8.3 name that comes later.
  for (size_t i = 0; i < names.size(); ++i) {
    std::string displayName;
    if (names[i] == "." || names[i] == "..")
      displayName = PadTo(names[i], 12);
    else if (characters[i] = ShownCharacters(names[i]); !FitsAsItIs(characters[i], displayName))
      continue;
    if (taken.insert(displayName).second) shown[i] = std::move(displayName);
  }
  for (size_t i = 0; i < names.size(); ++i) {
    if (!shown[i].empty()) continue;
    const std::vector<int>& chars = characters[i];
    size_t dot = chars.size();
    for (size_t k = chars.size(); k > 1; --k)
      if (chars[k - 1] == '.') {
        dot = k - 1;
        break;
      }
    const std::string extension =
        dot < chars.size() ? Shortened(chars, dot + 1, chars.size(), 3) : std::string();
    const std::string base = Shortened(chars, 0, dot, 8);
    // The forms "~n" with d digits share the base cut to 7 - d characters.
    // Each such family remembers the first n not yet known taken, so names
    // sharing a prefix cost one step each rather than one per earlier name.
    for (int digits = 1, first = 1; shown[i].empty(); ++digits, first *= 10) {
      const std::string prefix = base.substr(0, size_t(7 - std::min(digits, 7)));
      int& n = nextNumber.try_emplace(prefix + '\0' + extension + '\0' + char('0' + digits), first)
                   .first->second;
      for (; n < first * 10; ++n) {
        std::string displayName = LayOut(prefix + "~" + std::to_string(n), extension);
        if (taken.insert(displayName).second) {
          shown[i] = std::move(displayName);
          ++n;
          break;
        }
      }
    }
  }
  return shown;
}
