/*
 * Runs a body on a given headless presenter and snapshots video page 0.
 */
#include "tests/support/run_helpers.h"

#include <cstring>

namespace testing_support {

int RunHeadless(const std::function<void()>& body, console::HeadlessPresenter& presenter) {
  return console::RunProgram(body, presenter);
}

PageCopy PageNow() {
  PageCopy page;
  // Copies the array's PageBytes bytes from the start of VideoPages().
  std::memcpy(page.data(), VideoPages(), page.size());
  return page;
}

}  // namespace testing_support
