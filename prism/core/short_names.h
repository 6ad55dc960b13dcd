// File names as a DOS listing shows them: 8.3 names as they are, longer
// ones in a unique shortened 8.3 form.
//
// What is shown: a name that fits 8.3 (a base of 1-8 characters, at most
// one ".", then an extension of 1-3 characters, no blank, every character
// one that code page 437 has at 32 or above) is shown as it is, in its own
// case, converted from UTF-8 to code page 437. Any other name gets a
// shortened 8.3 form: the base is the name before its last "." (the whole
// name without one), the extension the first three characters after it;
// spaces and dots are dropped from the base, and a character that cannot be
// shown (not in code page 437, a control character, a byte that is not
// UTF-8) becomes "_"; then "~n" ends the base, cut to fit 8 characters,
// with the smallest n that no other shown name of the listing has:
// "Sunset over the bay.ans" is shown as "Sunset~1.ans". Every file
// operation uses the real name, which the table keeps beside the shown one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the list shows for `names` (real names in listing order): each
// name's DisplayName, unique over the list.
std::vector<std::string> DisplayNames(const std::vector<std::string>& names);

// A name or path as code page 437 text, "_" for what cannot be shown (not
// in code page 437, a control character, a byte that is not UTF-8). Never
// raw bytes of the name.
std::string ShownText(std::string_view text);
