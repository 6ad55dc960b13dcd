/*
 * Runs program bodies on a headless presenter through console::RunProgram, and builds scripted
 * input whose times step by one millisecond.
 */
#include "tests/support/headless.h"

namespace testing_support {

int RunHeadless(const std::function<void()>& body, console::HeadlessPresenter& presenter) {
  return console::RunProgram(body, presenter);
}

int RunHeadless(const std::function<void()>& body) {
  console::HeadlessPresenter presenter;
  return RunHeadless(body, presenter);
}

std::deque<console::ScriptedInput> Spaced(const std::vector<console::ScriptedInput>& inputs) {
  std::deque<console::ScriptedInput> script;
  uint64_t at = 0;
  for (console::ScriptedInput in : inputs) {
    // Times add up: the first input gets 1,000,000 ns, the second 2,000,000, and so on.
    in.atNs = at += 1'000'000;
    script.push_back(in);
  }
  return script;
}

}  // namespace testing_support
