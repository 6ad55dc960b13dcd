// A table of cases and one loop:
//
//   struct Case { std::string name; int input; int expected; };
//   ForEachCase(std::vector<Case>{{"zero", 0, 1}, ...},
//               [](const Case& c) { EXPECT_EQ(F(c.input), c.expected); });
//
// Every failure inside `check` names its case: by the case's `name` member
// where it has one (a string or anything streamable), else by its place in the
// table ("case 3", counted from 1).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

namespace testing_support {

template <typename Case>
std::string CaseName(const Case& c, int number) {
  std::ostringstream name;
  if constexpr (requires(std::ostream& out) { out << c.name; })
    name << c.name;
  else
    name << "case " << number;
  return name.str();
}

template <typename Cases, typename Check>
void ForEachCase(const Cases& cases, Check&& check) {
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(CaseName(c, ++number));
    check(c);
  }
}

template <typename Case, typename Check>
void ForEachCase(std::initializer_list<Case> cases, Check&& check) {
  ForEachCase<std::initializer_list<Case>>(cases, check);
}

}  // namespace testing_support
