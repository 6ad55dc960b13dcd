#include "tests/support/run_helpers.h"

namespace testing_support {

int RunHeadless(const std::function<void()>& body, console::HeadlessPresenter& presenter) {
  return console::RunProgram(body, presenter);
}

}  // namespace testing_support
