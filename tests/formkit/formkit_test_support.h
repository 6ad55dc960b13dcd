// What the toolkit's tests share: a toolkit body run on the headless console,
// and page 0 read by (column, row). Kept in one file so that moving to the
// shared test toolkit later touches only this file.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless_presenter.h"
#include "console/machine.h"
#include "formkit/startup_state.h"
#include "tests/support/run_helpers.h"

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

// Page 0, 1-based column and row.
inline char CharAt(int column, int row) {
  return char(VideoPages()[(row - 1) * 160 + (column - 1) * 2]);
}
inline uint8_t AttrAt(int column, int row) {
  return VideoPages()[(row - 1) * 160 + (column - 1) * 2 + 1];
}
inline std::string TextAt(int column, int row, int length) {
  std::string s;
  for (int i = 0; i < length; ++i) s += CharAt(column + i, row);
  return s;
}

// Inputs a millisecond apart, so that each arrives once the program waits.
inline std::deque<console::ScriptedInput> Spaced(const std::vector<console::ScriptedInput>& inputs) {
  std::deque<console::ScriptedInput> script;
  uint64_t at = 0;
  for (console::ScriptedInput in : inputs) {
    in.atNs = at += 1'000'000;
    script.push_back(in);
  }
  return script;
}

// A left button press and release on a cell.
inline std::vector<console::ScriptedInput> LeftClick(int column, int row) {
  return {console::MouseAt(column, row, 1), console::MouseAt(column, row, 0)};
}

}  // namespace formkit_test
