// What the toolkit's tests share: a toolkit body run on the headless console,
// page 0 read by (column, row) through the shared test toolkit, and key lists.
#pragma once

#include <functional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/headless_presenter.h"
#include "console/machine.h"
#include "formkit/startup_state.h"
#include "tests/support/headless.h"
#include "tests/support/screen.h"

namespace formkit_test {

// Runs `body` to its end on `presenter` after a fresh toolkit start;
// `setup` may change the fresh machine first (no mouse, little memory...).
// Returns the exit code.
inline int RunToolkit(const std::function<void()>& body, console::HeadlessPresenter& presenter,
                      const std::function<void(console::Machine&)>& setup = {}) {
  return testing_support::RunHeadless(
      [&] {
        if (setup) setup(console::TheMachine);
        formkit::StartToolkit();
        body();
      },
      presenter);
}

// The same with a presenter of its own, for bodies that need no script.
inline int RunToolkit(const std::function<void()>& body,
                      const std::function<void(console::Machine&)>& setup = {}) {
  console::HeadlessPresenter presenter;
  return RunToolkit(body, presenter, setup);
}

// Page 0 by (column, row), and scripts, from the shared test toolkit.
using testing_support::AttrAt;
using testing_support::Spaced;
using testing_support::TextAt;
inline char CharAt(int column, int row) { return char(testing_support::CharAt(column, row)); }


// The keys of a text, as ProcessKey takes them.
inline std::vector<uint16_t> Keys(std::string_view text) {
  std::vector<uint16_t> keys;
  for (char ch : text) keys.push_back(uint8_t(ch));
  return keys;
}

// One list of keys or inputs after another.
template <typename T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A left button press and release on a cell.
inline std::vector<console::ScriptedInput> LeftClick(int column, int row) {
  return {console::MouseAt(column, row, 1), console::MouseAt(column, row, 0)};
}

}  // namespace formkit_test
