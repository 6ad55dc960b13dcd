// Small helpers for tests that run a piece of a program on the headless
// presenter without the threaded HeadlessRun.
#pragma once

#include <functional>

#include "console/headless_presenter.h"

namespace testing_support {

// Runs `body` to its end on `presenter`; returns the exit code.
int RunHeadless(const std::function<void()>& body, console::HeadlessPresenter& presenter);

}  // namespace testing_support
