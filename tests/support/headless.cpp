#include "tests/support/headless.h"

namespace testing_support {

int RunHeadless(const std::function<void()>& body, console::HeadlessPresenter& presenter) {
  return console::RunProgram(body, presenter);
}

int RunHeadless(const std::function<void()>& body) {
  console::HeadlessPresenter presenter;
  return RunHeadless(body, presenter);
}

}  // namespace testing_support
