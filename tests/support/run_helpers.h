// Small helpers for tests that run a piece of a program on the headless
// presenter without the threaded HeadlessRun.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "console/headless_presenter.h"

namespace testing_support {

// Runs `body` to its end on `presenter`; returns the exit code.
int RunHeadless(const std::function<void()>& body, console::HeadlessPresenter& presenter);

// A copy of page 0 as it stands, to compare screens before and after.
using PageCopy = std::array<uint8_t, PageBytes>;
PageCopy PageNow();

}  // namespace testing_support
