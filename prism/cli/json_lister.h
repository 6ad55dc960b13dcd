// prism --json: one line of JSON for every file named, or found in a
// directory named.
#pragma once

#include <string>
#include <vector>

// Lists `paths` on standard output: a file as its line, a directory as the
// lines of its regular files in name order (by bytes), its subdirectories
// too when `recursive`; links and other kinds inside a directory are passed
// over. A path that cannot be read is reported as "prism: PATH: reason" on
// standard error after the lines before it. False when any was.
// With `art`, each line also says what the art is (ArtFacts).
bool ListJson(const std::vector<std::string>& paths, bool recursive, bool art = false);
